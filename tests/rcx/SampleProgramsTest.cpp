// The sample programs (benchmarks, fuzz seeds) run to their end cleanly.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/SamplePrograms.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

using namespace samples;

// A bounded run also logs "Engine finished.", so the instruction count must stay below the budget
// to prove that a program ended by itself. mixedFeatures() is not in the list, as its log lines
// would break the check for empty output.
TEST(SamplePrograms, EndByThemselvesWithoutAssertions) {
    const std::pair<const char*, ImageBuilder> programs[] = {
        {"arithmetic", arithmeticLoop(1000)}, {"arrays", arrayWork(1000)},     {"calls", methodCalls(1000)},
        {"allocation", allocation(1500)},     {"pingpong", monitorPingPong(50)}, {"sleepers", sleepers(3, 0)},
    };
    for (const auto& [name, image] : programs) {
        EngineHarness h;
        auto lines = h.run(image, 10'000'000);
        EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished.")) << name;
        // The streamed message is evaluated only on failure, so element 0 is read only when there
        // is one.
        EXPECT_TRUE(EngineHarness::programLines(lines).empty()) << name << ": " << EngineHarness::programLines(lines)[0];
        EXPECT_LT(h.machine().executed(), 10'000'000u) << name << " did not end by itself";
    }
}

// Repeats the loop's arithmetic natively. The instruction bound is 1000 rounds of 11 instructions;
// setup and exit come on top.
TEST(SamplePrograms, ArithmeticLoopComputesItsResult) {
    ImageBuilder image = arithmeticLoop(1000);
    EngineHarness h;
    h.run(image);
    std::int32_t expected = 0;
    for (std::int32_t i = 0; i < 1000; ++i) expected = (expected + i) ^ 3;
    EXPECT_EQ(h.staticInt(image, 0), expected);
    EXPECT_GE(h.machine().executed(), 11'000u);
}

// -1 comes from the handler; a normal return would have left 5, the length of "hello".
TEST(SamplePrograms, MixedFeaturesCatchesTheCalleesException) {
    ImageBuilder image = mixedFeatures();
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(image));
    EXPECT_EQ(h.staticInt(image, 0), -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Init Buttons", "Read Sensor 0 Type=Raw Value=0"}));
}

}  // namespace
}  // namespace vandu::testing
