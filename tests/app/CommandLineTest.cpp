/*
 * Feeds a table of argument lists to parseRunRequest and compares the verdict, the error text and
 * the fields of the request. Each row starts from a fresh request and an empty error, so no row
 * depends on the one before. Refused rows expect the fields at false, zero and empty, even where a
 * valid --simulated-time stood before the bad option.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandu {
namespace {

using commandline::RunRequest;

TEST(CommandLine, TheRunsOptionsAreReadOrRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> arguments;  // after the program's name
        bool accepted;
        bool simulatedTime;
        // Milliseconds, 0 where no end is given. 1.234 s is 123.4 steps, which become 124 and so
        // 1240 ms; 0.001 s becomes one step, 10 ms.
        std::uint32_t endMs;
        std::string trace;
        std::string error;
    };
    // Covers both spellings, "--seconds 20" and "--seconds=2.5". A --seconds with nothing after it
    // is reported like an empty value, while a bare --trace has a message of its own.
    const Case cases[] = {
        {{"-f", "a.vandu"}, true, false, 0, "", ""},
        {{"-f", "a.vandu", "--simulated-time"}, true, true, 0, "", ""},
        {{"-f", "a.vandu", "--start", "--simulated-time", "--seconds", "20", "--trace", "t.csv"}, true, true, 20000,
         "t.csv", ""},
        {{"--start", "--simulated-time", "--seconds=2.5"}, true, true, 2500, "", ""},
        // Whole steps of 0.01 s, rounded up, as vandu-sim counts them.
        {{"--start", "--simulated-time", "--seconds", "0.001"}, true, true, 10, "", ""},
        {{"--start", "--simulated-time", "--seconds", "1.234"}, true, true, 1240, "", ""},
        {{"--start", "--simulated-time", "--seconds", "0"}, false, false, 0, "",
         "--seconds needs a positive number of seconds, not \"0\""},
        {{"--start", "--simulated-time", "--seconds", "-3"}, false, false, 0, "",
         "--seconds needs a positive number of seconds, not \"-3\""},
        {{"--start", "--simulated-time", "--seconds", "ten"}, false, false, 0, "",
         "--seconds needs a positive number of seconds, not \"ten\""},
        {{"--start", "--simulated-time", "--seconds", "nan"}, false, false, 0, "",
         "--seconds needs a positive number of seconds, not \"nan\""},
        {{"--start", "--simulated-time", "--seconds"}, false, false, 0, "",
         "--seconds needs a positive number of seconds, not \"\""},
        {{"--start", "--seconds", "5"}, false, false, 0, "", "--seconds needs --start and --simulated-time"},
        {{"--simulated-time", "--seconds", "5"}, false, false, 0, "", "--seconds needs --start and --simulated-time"},
        {{"--start", "--simulated-time", "--trace", "t.csv"}, false, false, 0, "", "--trace needs --seconds"},
        {{"--start", "--simulated-time", "--seconds", "5", "--trace"}, false, false, 0, "", "--trace needs a file"},
    };
    for (const Case& c : cases) {
        // The parser expects the program's name first, as in argv.
        std::vector<std::string> arguments{"vandu"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string shown;
        // The joined arguments name the failing row, as the checks below do not stop the loop.
        for (const std::string& argument : c.arguments) shown += argument + " ";
        RunRequest request;
        std::string error;
        EXPECT_EQ(commandline::parseRunRequest(arguments, request, error), c.accepted) << shown;
        EXPECT_EQ(error, c.error) << shown;
        EXPECT_EQ(request.simulatedTime, c.simulatedTime) << shown;
        EXPECT_EQ(request.endMs, c.endMs) << shown;
        EXPECT_EQ(request.tracePath, c.trace) << shown;
    }
}

}  // namespace
}  // namespace vandu
