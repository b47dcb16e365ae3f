// vandu-emu end to end: the built tool on images made with the builder.
#include "tests/emulator/TestPrograms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vandu {
namespace {

using testing::ImageFolder;
namespace programs = testing::programs;

// What one run of the tool left behind. exitCode stays -1 when the command did not exit normally,
// a value no test expects, so such a run fails its check.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Takes the bytes as they are, without line-end conversion. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so each test has a temporary folder of its own
// and image names can repeat between tests.
class VanduEmu : public ::testing::Test {
protected:
    // The arguments go to the shell unquoted: it splits them at spaces, which lets one string
    // carry several options and paths. Each call overwrites out.txt and err.txt, so the texts are
    // copied into the result before a second run in the same test.
    ToolRun run(const std::string& arguments) {
        const std::string out = folder.path() + "/out.txt";
        const std::string err = folder.path() + "/err.txt";
        // `timeout` turns a tool that hangs into a failed check (status 124).
        const std::string command =
            "timeout 60 " + std::string(VANDU_EMU_PATH) + " " + arguments + " >" + out + " 2>" + err;
        const int status = std::system(command.c_str());
        ToolRun result;
        // std::system returns a wait status, not the exit code: an exit with 3 has to be unpacked
        // by WEXITSTATUS, which has a meaning only if WIFEXITED holds.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = readFile(out);
        result.err = readFile(err);
        return result;
    }
    std::string image(const std::string& name, const testing::ImageBuilder& builder) {
        return folder.write(name, builder);
    }

    ImageFolder folder;
};

// Compares whole lines, so "Init Buttons" does not match "[0] Init Buttons". That is how the tests
// tell prefixed output from plain output.
bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string each; std::getline(in, each);)
        if (each == line) return true;
    return false;
}

TEST_F(VanduEmu, PrintsTheLogOfAProgramThatEnds) {
    const std::string path = image("log.emu", programs::logsAndEnds());
    const ToolRun result = run(path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, "Reading binary: " + path)) << result.out;
    EXPECT_TRUE(hasLine(result.out, "Engine starting.")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "Init Buttons")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "Engine finished.")) << result.out;
    // find gives npos, the largest value, for a missing text, so a missing "Init Buttons" would
    // pass this comparison; the hasLine checks above cover that case.
    EXPECT_LT(result.out.find("Engine starting."), result.out.find("Init Buttons"));
    EXPECT_LT(result.out.find("Init Buttons"), result.out.find("Engine finished."));
    EXPECT_EQ(result.err, "");  // no console without --console
}

TEST_F(VanduEmu, PrefixesEachRobotsLinesWithItsPosition) {
    const std::string first = image("log.emu", programs::logsAndEnds());
    const std::string second = image("motor.emu", programs::setsMotorAndEnds());
    const ToolRun result = run(first + " " + second);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, "[0] Init Buttons")) << result.out;
    // The space at the end belongs to the logged line, and hasLine needs it to match.
    EXPECT_TRUE(hasLine(result.out, "[1] 0 > Set Motor 0 Forward ")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "[0] Engine finished.")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "[1] Engine finished.")) << result.out;
    std::istringstream lines(result.out);
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. Either robot's prefix will do, because the order between the two robots' lines
    // is left open.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("[0] ", 0) == 0 || line.rfind("[1] ", 0) == 0) << line;
}

TEST_F(VanduEmu, SensorOptionSetsAReadingOnEveryRobot) {
    const std::string path = image("sensor.emu", programs::readsSensorAndEnds(2));
    // The same image given twice makes two robots, so one option has to reach both.
    const ToolRun result = run("--sensor 2=517 " + path + " " + path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, "[0] Read Sensor 2 Type=Raw Value=517")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "[1] Read Sensor 2 Type=Raw Value=517")) << result.out;
}

TEST_F(VanduEmu, ConsoleOptionShowsTheEmulatorConsoleOnStandardError) {
    const std::string path = image("motor.emu", programs::setsMotorAndEnds());
    const ToolRun result = run("--console " + path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("Emulator: Motor 0 value changed: 1\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("[DEBUG]: emulator_start(): thread launched... "),
              std::string::npos);
    // The console text must not leak into the program's log on standard output.
    EXPECT_EQ(result.out.find("Emulator: Motor"), std::string::npos);
}

TEST_F(VanduEmu, StopsProgramsThatRunPastTheTimeLimit) {
    const std::string spinning = image("spin.emu", programs::spinsForever());
    const std::string ends = image("log.emu", programs::logsAndEnds());
    // One program needs the limit and the other ends by itself; a single stopped program is enough
    // for exit code 3, and both still log their end.
    const ToolRun result = run("--seconds 0.3 " + spinning + " " + ends);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_TRUE(hasLine(result.out, "[0] Engine finished.")) << result.out;
    EXPECT_TRUE(hasLine(result.out, "[1] Engine finished.")) << result.out;
}

// The output goes to a FIFO whose reader never reads: the tool must still
// stop the program at the limit and end.
TEST_F(VanduEmu, TheTimeLimitHoldsWhenNobodyReadsTheOutput) {
    const std::string chatty = image("chatty.emu", programs::drivesForever());
    const std::string fifo = folder.path() + "/stalled";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, which starts only further down on this
    // same thread. The reader must also exist before the command runs: the shell opens the FIFO
    // for writing before it starts `timeout`, and would wait there for a reader with no time
    // limit.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Built by hand because run() sends the output to a regular file, which does not stall a
    // writer as a full pipe does.
    const std::string command = "timeout 60 " + std::string(VANDU_EMU_PATH) + " --seconds 0.5 " +
                                chatty + " >" + fifo + " 2>" + folder.path() + "/err.txt";
    const int status = std::system(command.c_str());
    ::close(reader);
    ASSERT_TRUE(WIFEXITED(status));
    // 3 is the tool's own stop at the limit; a tool stuck on its output would be ended by
    // `timeout` and give 124.
    EXPECT_EQ(WEXITSTATUS(status), 3) << readFile(folder.path() + "/err.txt");
}

TEST_F(VanduEmu, ImagesThatAreNotRegularFilesAreRefusedAtOnce) {
    const std::string fifo = folder.path() + "/pipe.emu";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block a plain open for reading, and the second path is the
    // folder itself. Code 2 with the message shows that the tool turned both down instead of
    // running into a limit.
    const std::string cases[] = {fifo, folder.path()};
    for (const std::string& path : cases) {
        const ToolRun result = run("--seconds 5 " + path);
        EXPECT_EQ(result.exitCode, 2) << path;
        EXPECT_TRUE(hasLine(result.err, path + " is not a regular file")) << result.err;
    }
}

TEST_F(VanduEmu, ALoadFailureExplainsItselfOnStandardError) {
    const std::string good = image("log.emu", programs::logsAndEnds());
    const std::string broken = folder.writeBytes("broken.emu", "this is no program image");
    // The good image comes first, so the last check proves that one failed load keeps the other
    // robots from starting as well.
    const ToolRun result = run(good + " " + broken);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(hasLine(result.err, "[1] Reading binary: " + broken)) << result.err;
    EXPECT_EQ(result.out.find("Engine starting."), std::string::npos);
}

TEST_F(VanduEmu, BadArgumentsPrintTheUsage) {
    const std::string path = image("log.emu", programs::logsAndEnds());
    // In turn: no image, an option without its value, time limits that are zero or no number, a
    // sensor port past 2, a sensor without a value, a reading over 16 bits (70000 > 65535), then
    // presses with no key, no time, an unknown key, a negative time and a time that is no number,
    // and last an unknown option.
    const std::vector<std::string> cases = {
        "",          "--seconds",           "--seconds 0 " + path,      "--seconds x " + path,
        "--sensor 3=1 " + path, "--sensor 1 " + path, "--sensor 1=70000 " + path,
        "--press " + path, "--press run " + path, "--press stop@1 " + path, "--press run@-1 " + path,
        "--press view@x " + path, "--frobnicate " + path};
    for (const std::string& arguments : cases) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 64) << arguments;
        EXPECT_NE(result.err.find("usage: vandu-emu"), std::string::npos) << arguments;
        // The usage after a mistake belongs on standard error, and an empty standard output shows
        // that no program logged anything.
        EXPECT_EQ(result.out, "") << arguments;
    }
}

TEST_F(VanduEmu, AskingForHelpPrintsTheUsageAndRunsNothing) {
    const std::string path = image("log.emu", programs::logsAndEnds());
    // Help wins wherever it stands, even after an image that could be run.
    for (const std::string& arguments : {std::string("--help"), std::string("-h"), "--help " + path, path + " --help"}) {
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments;
        // Position 0 means the output begins with the usage. Asked-for help goes to standard
        // output with code 0, unlike the usage after bad arguments.
        EXPECT_EQ(result.out.rfind("usage: vandu-emu", 0), 0u) << arguments << "\n" << result.out;
        EXPECT_EQ(result.out.find("Engine starting."), std::string::npos) << arguments;
        EXPECT_EQ(result.err, "") << arguments;
    }
}

}  // namespace
}  // namespace vandu
