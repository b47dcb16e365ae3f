// Java programs compiled with lejosc, linked with emu-lejos and run in
// vandu-emu; the same programs run on the host JVM against a stand-in of the
// robot API must print the same lines.

#include "tests/toolchain/JavaWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vandu::test {
namespace {

namespace fs = std::filesystem;

// Runs Java programs on the emulated brick and checks what they print, chiefly against the same
// programs run on a desktop JVM. Suite setup compiles the sources named here once, links an image
// for each and builds a second set of classes for the host, all in one shared workspace. Tests
// with Java source of their own use a private workspace, so changing a debug map there leaves the
// shared images alone. The emulator's output goes through programLines before it is compared. A
// name here serves as source file, entry class and image name, and a program in the differential
// table must be listed here to have an image.
const char* const kPrograms[] = {"Arithmetic", "Strings",        "Objects",  "Threads", "Robot",
                                 "Literals",   "LongMath",       "FloatRemainder", "Switches", "Joins"};

// The static workspace lets the programs be built once for the suite. The tests that use it, the
// differential one and the robot one, run its images and write nothing of their own into it.
class EndToEndTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from this function at once, so each step can rely on the ones before
    // it: linking needs the class files, and the host build is not tried after a link error. ws_
    // is set first, so the teardown still has the workspace to delete after an early return.
    static void SetUpTestSuite() {
        ws_ = new JavaWorkspace();
        std::vector<std::string> files;
        for (const char* p : kPrograms) {
            ws_->copyProgram(std::string(p) + ".java");
            files.push_back(std::string(p) + ".java");
        }
        ProcessResult r = ws_->compile(files);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const char* p : kPrograms) {
            // Linking goes entry class by entry class and leaves NAME.emu in the workspace, the
            // name the tests later pass to the emulator.
            r = ws_->link(p);
            ASSERT_EQ(r.exitCode, 0) << p << ": " << r.err;
        }
        // The host build: the JDK's own library plus the robot API stand-in.
        std::vector<std::string> javac{VANDU_TEST_JAVAC, "-d", ws_->path("host")};
        for (const auto& entry : fs::recursive_directory_iterator(ToolchainPaths::hostApi())) {
            if (entry.path().extension() == ".java") javac.push_back(entry.path().string());
        }
        // Plain constants need no stand-in: the host uses the library's own.
        javac.push_back(VANDU_TEST_SOURCE_DIR "/../../tools/lejos/classes/josx/platform/rcx/SensorConstants.java");
        // Both builds start from the same copied sources. The host classes go to the host
        // subfolder and the brick's to the workspace folder itself, so neither build overwrites
        // the other's class files of the same name.
        for (const std::string& f : files) javac.push_back(ws_->path(f));
        r = runProcess(javac);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // Runs after the suite's last test. Deleting the workspace removes its folder, and a null
    // pointer would be harmless here.
    static void TearDownTestSuite() {
        delete ws_;
        ws_ = nullptr;
    }

    static ProcessResult emulate(const std::vector<std::string>& arguments) { return ws_->emulate(arguments); }

    static JavaWorkspace* ws_;
};

JavaWorkspace* EndToEndTest::ws_ = nullptr;

// Compares whole lines, so the blank that ends a line such as "0 > Set Motor 0 Forward " has to be
// in the expected text too. It tells that a line occurs, not where or how often.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One program with one set of sensor readings, each a pair of port and value. A program may come
// more than once with other readings, as Robot does, to drive it down other paths.
struct DifferentialCase {
    const char* program;
    std::vector<std::pair<int, int>> sensors;
    const char* lastLine;  // anchors the comparison: both runs got to the end
};

// The host run is the reference: both runs get the same readings, and the emulator must then print
// the same lines in the same order. The expected text is therefore not written out here, apart
// from the last line.
TEST_F(EndToEndTest, EmulatorAndHostJvmPrintTheSameLines) {
    const DifferentialCase cases[] = {
        {"Arithmetic", {}, "caught division by zero"},
        {"Strings", {}, "x1y"},
        {"Objects", {}, "runtime caught custom"},
        {"Threads", {}, "main ends; the daemon does not keep the program alive"},
        {"Robot", {{0, 1}, {1, 55}, {2, 700}}, "done"},
        {"Robot", {{0, 0}, {1, 12}, {2, 1023}}, "done"},
        {"Literals", {}, "done with literals"},
        {"LongMath", {}, "long arithmetic done"},
        {"FloatRemainder", {}, "float remainder done"},
        {"Switches", {}, "switches done"},
        {"Joins", {}, "joins done"},
    };
    for (const DifferentialCase& c : cases) {
        SCOPED_TRACE(c.program);
        // The limit ends a program that hangs on the brick; the emulator then exits with 3, as the
        // bumper car below shows, and the exit code check fails. The host run has no such limit.
        std::vector<std::string> emuArgs{"--seconds", "20"};
        std::vector<std::string> javaArgs{VANDU_TEST_JAVA};
        // Each reading is given to both sides in its own form: the pair {1, 55} becomes "--sensor"
        // "1=55" for the emulator and "-Dvandu.sensor.1=55" for the JVM.
        for (const auto& [port, value] : c.sensors) {
            emuArgs.push_back("--sensor");
            emuArgs.push_back(std::to_string(port) + "=" + std::to_string(value));
            javaArgs.push_back("-Dvandu.sensor." + std::to_string(port) + "=" + std::to_string(value));
        }
        emuArgs.push_back(std::string(c.program) + ".emu");
        // The class name must come last: the java launcher takes what follows it as arguments of
        // the program, so a -D option placed after it would not set a property.
        javaArgs.insert(javaArgs.end(), {"-cp", ws_->path("host"), c.program});

        ProcessResult onBrick = emulate(emuArgs);
        ProcessResult onHost = runProcess(javaArgs);
        EXPECT_EQ(onBrick.exitCode, 0) << onBrick.err;
        EXPECT_EQ(onHost.exitCode, 0) << onHost.err;
        std::vector<std::string> brickLines = programLines(onBrick.out);
        std::vector<std::string> hostLines = splitLines(onHost.out);
        // back() on an empty vector is undefined, so a host run that printed nothing must stop the
        // test here.
        ASSERT_FALSE(hostLines.empty());
        EXPECT_EQ(hostLines.back(), c.lastLine);
        EXPECT_EQ(brickLines, hostLines);
    }
}

// Uses the image linked by the suite setup and checks the emulator's log directly, without the
// host. Port 2 gets no reading on the command line and is expected to read as raw 0.
TEST_F(EndToEndTest, RobotApiReachesTheEmulatedBrick) {
    ProcessResult r = emulate({"--sensor", "0=1", "--sensor", "1=55", "Robot.emu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = programLines(r.out);
    for (const char* expected : {"0 > Set Motor 0 Forward ", "0 > Set Motor 2 Backward ", "0 > Set Motor 0 Brake ",
                                 "0 > Set Motor 2 Float ", "Set LCD Number (unsigned) 42", "Refresh LCD Display",
                                 "Set LCD Program-Number=3", "Set Sensor 0 type=Touch",
                                 "Set Sensor 0 mode=Boolean, slope=0", "Read Sensor 0 Type=Boolean Value=True",
                                 "Read Sensor 1 Type=Canonical Value=55", "pressed true light 55 raw 0"}) {
        EXPECT_TRUE(contains(lines, expected)) << expected;
    }
    // Motor B was never started, so reversing it sends nothing.
    EXPECT_FALSE(contains(lines, "0 > Set Motor 1 Forward "));
}

// The brick reports a fresh set of batteries: about 9 V.
TEST_F(EndToEndTest, TheBatteryReadsAFreshNineVolts) {
    // Power.java is not one of the shared programs, so the test builds it in a folder of its own,
    // which goes when the test ends.
    JavaWorkspace ws;
    ws.write("Power.java", R"(import josx.platform.rcx.Battery;
public class Power {
    public static void main(String[] args) {
        int millivolts = Battery.getVoltageMilliVolt();
        float volts = Battery.getVoltage();
        System.out.println("millivolts " + millivolts + " fresh " + (volts > 8.5f && volts < 9.5f));
    }
})");
    ASSERT_EQ(ws.compile({"Power.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("Power").exitCode, 0);
    ProcessResult r = ws.emulate({"Power.emu"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = programLines(r.out);
    // The same figure is checked from two sides: 8994 is what the program got and printed, and as
    // 8.994 V it lies between 8.5 and 9.5, hence "fresh true". The next check finds it in the
    // emulator's own log.
    EXPECT_TRUE(contains(lines, "millivolts 8994 fresh true")) << r.out;
    EXPECT_TRUE(contains(lines, "Get power status 8994 mV")) << "the log says what the program read";
}

// An uncaught exception is an ordinary end for the emulator: the exit code stays 0 and the failure
// shows in the output alone. What was printed before the throw must come ahead of the report.
TEST_F(EndToEndTest, UncaughtExceptionEndsTheProgramWithTheReport) {
    JavaWorkspace ws;
    ws.write("Crash.java", R"(public class Crash {
    static class Oops extends RuntimeException {}
    public static void main(String[] args) {
        System.out.println("before");
        throw new Oops();
    }
})");
    ASSERT_EQ(ws.compile({"Crash.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("Crash").exitCode, 0);
    ProcessResult r = ws.emulate({"Crash.emu"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = programLines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "before");
    EXPECT_EQ(lines[1], "*** UNCAUGHT EXCEPTION/ERROR: ");
    // rfind with position 0 can match only at the start of the line, so a result of 0 means
    // "starts with". The rest of the line is left open.
    EXPECT_EQ(lines[2].rfind("--  Exception class   : ", 0), 0u);
}

// The link tool leaves a debug map beside the image; with it the report of
// an uncaught exception gains a line naming the exception, the method and
// the source line, and the report's own lines stay as they are.
struct ReadableErrorCase {
    // Must equal the public class in the source: the file name, the class to link and the image
    // name are all built from it.
    const char* program;
    const char* source;
    std::vector<std::string> readable;  // the exception's place, then the calls that led there
};

TEST_F(EndToEndTest, UncaughtExceptionIsNamedWithItsMethodAndSourceLine) {
    const ReadableErrorCase cases[] = {
        {"Chatty", R"(public class Chatty {
    public static void main(String[] args) {
        System.out.println("talking");
        int[] small = new int[10];
        int[] big = new int[600];
        System.out.println("never");
    }
})",
         {"java.lang.OutOfMemoryError in Chatty.main (Chatty.java:5)"}},
        {"Nested", R"(public class Nested {
    static class Oops extends RuntimeException {}
    static class Helper {
        int depth;
        void fail() {
            depth++;
            throw new Oops();
        }
    }
    public static void main(String[] args) {
        new Helper().fail();
    }
})",
         {"Nested$Oops in Nested$Helper.fail (Nested.java:7)", "    called from Nested.main (Nested.java:11)"}},
        {"Nothing", R"(public class Nothing {
    static String name;
    public static void main(String[] args) {
        System.out.println("length");
        System.out.println(name.length());
    }
})",
         {"java.lang.NullPointerException in Nothing.main (Nothing.java:5)"}},
        {"Deep", R"(public class Deep {
    int divisor;
    Deep(int d) {
        divisor = d;
        System.out.println(100 / divisor);
    }
    static void build(int d) {
        new Deep(d);
    }
    static void twice(int d) {
        build(d + 1);
        build(d);
    }
    public static void main(String[] args) {
        twice(0);
    }
})",
         {"java.lang.ArithmeticException in Deep.<init> (Deep.java:5)", "    called from Deep.build (Deep.java:8)",
          "    called from Deep.twice (Deep.java:12)", "    called from Deep.main (Deep.java:15)"}},
    };
    for (const ReadableErrorCase& c : cases) {
        SCOPED_TRACE(c.program);
        JavaWorkspace ws;
        const std::string file = std::string(c.program) + ".java";
        ws.write(file, c.source);
        ASSERT_EQ(ws.compile({file}).exitCode, 0);
        ASSERT_EQ(ws.link(c.program).exitCode, 0);
        const std::string image = std::string(c.program) + ".emu";
        ASSERT_TRUE(ws.exists(image + ".map"));

        std::vector<std::string> lines = programLines(ws.emulate({image}).out);
        auto report = std::find(lines.begin(), lines.end(), "*** UNCAUGHT EXCEPTION/ERROR: ");
        ASSERT_NE(report, lines.end());
        // The heading and the five numeric lines fill report[0] to report[5], and the readable
        // lines start at report[6]; fewer than seven lines would make the indexing below run past
        // the end.
        ASSERT_GE(lines.end() - report, 7);
        EXPECT_EQ(report[1].rfind("--  Exception class   : ", 0), 0u);
        EXPECT_EQ(report[5].rfind("--  Bytecode offset   : ", 0), 0u);
        // The chain of calls ends the program's log; running out of memory
        // adds why, after the calls.
        std::vector<std::string> expected = c.readable;
        if (c.readable.front().rfind("java.lang.OutOfMemoryError", 0) == 0) {
            expected.push_back(
                "out of memory: the brick has no garbage collector; build text outside the loop or reuse a StringBuffer");
        }
        // Comparing everything up to the end of the log also catches surplus lines, such as a call
        // listed twice. For Nested that is two lines, for Chatty the place and the memory hint.
        EXPECT_EQ(std::vector<std::string>(report + 6, lines.end()), expected);

        // Without its map the report is the numbers alone.
        fs::remove(ws.path(image + ".map"));
        // Assigning to lines invalidates the old iterator, so the heading is looked up again. If
        // it is missing, the distance to the end is 0 and the next check fails.
        lines = programLines(ws.emulate({image}).out);
        report = std::find(lines.begin(), lines.end(), "*** UNCAUGHT EXCEPTION/ERROR: ");
        ASSERT_GE(lines.end() - report, 6);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), c.readable.front()), lines.end());
    }
}

// A map that does not belong to the image (left from another link) or that
// is damaged is ignored: the program runs and reports as without one.
TEST_F(EndToEndTest, ForeignOrDamagedDebugMapIsIgnored) {
    // One image is run three times, with a different wrong map put in place of its own before each
    // run.
    JavaWorkspace ws;
    ws.write("Fails.java", R"(public class Fails {
    public static void main(String[] args) {
        int[] big = new int[700];
    }
})");
    ws.write("Other.java", R"(public class Other {
    public static void main(String[] args) {
        System.out.println("other");
    }
})");
    ASSERT_EQ(ws.compile({"Fails.java", "Other.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("Fails").exitCode, 0);
    ASSERT_EQ(ws.link("Other").exitCode, 0);
    // Read before the loop overwrites this file; the halved and scrambled maps are both made from
    // this copy.
    const std::vector<std::uint8_t> own = ws.readBytes("Fails.emu.map");
    std::vector<std::uint8_t> truncated(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(own.size() / 2));
    std::vector<std::uint8_t> garbage(own);
    // Every seventh byte is replaced by the low eight bits of i * 31: index 0 becomes 0, index 7
    // becomes 217, index 14 becomes 178. The length stays the same, so this is damage that a check
    // of the size alone would not notice.
    for (std::size_t i = 0; i < garbage.size(); i += 7) garbage[i] = static_cast<std::uint8_t>(i * 31);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> maps = {
        {"another image's map", ws.readBytes("Other.emu.map")},
        {"half a map", truncated},
        {"scrambled", garbage},
    };
    for (const auto& [name, bytes] : maps) {
        SCOPED_TRACE(name);
        ws.writeBytes("Fails.emu.map", bytes);
        ProcessResult r = ws.emulate({"Fails.emu"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> lines = programLines(r.out);
        auto report = std::find(lines.begin(), lines.end(), "*** UNCAUGHT EXCEPTION/ERROR: ");
        ASSERT_GE(lines.end() - report, 6);
        // A readable line would hold the exception, then " in Fails.main"; its absence shows that
        // nothing was taken from the wrong map, while the check above shows that the numeric
        // report still came out.
        for (const std::string& line : lines) EXPECT_EQ(line.find(" in Fails."), std::string::npos) << line;
    }
}

// Runs ready-made images from the examples folder, so nothing is compiled or linked here.
TEST_F(EndToEndTest, ExamplesRunAsTheyShould) {
    const std::string examples = ToolchainPaths::examples();
    ProcessResult r = runProcess({ToolchainPaths::vanduEmu(), examples + "/LcdCounter.emu"});
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> lines = programLines(r.out);
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(contains(lines, "Set LCD Number (unsigned) " + std::to_string(i))) << i;
    EXPECT_EQ(lines.back(), "Counted to 20");

    r = runProcess({ToolchainPaths::vanduEmu(), examples + "/ThreadDemo.emu"});
    EXPECT_EQ(r.exitCode, 0);
    // The whole output is compared, order included: the squares of 1 to 5, then their sum, 1 + 4 +
    // 9 + 16 + 25 = 55.
    EXPECT_EQ(programLines(r.out),
              (std::vector<std::string>{"took 1", "took 4", "took 9", "took 16", "took 25", "sum 55"}));

    // Two robots: the sender's bytes reach the receiver.
    r = runProcess({ToolchainPaths::vanduEmu(), "--seconds", "20", examples + "/IrSender.emu",
                    examples + "/IrReceiver.emu"});
    // With two images the lines carry the robot's number in the order of the command line: [0] is
    // the sender, [1] the receiver.
    EXPECT_EQ(r.exitCode, 0);
    lines = programLines(r.out);
    EXPECT_TRUE(contains(lines, "[0] will send  1 bytes (3,) done"));
    EXPECT_TRUE(contains(lines, "[1] got 3"));
    EXPECT_TRUE(contains(lines, "[1] received 5 numbers, sum 15"));
    EXPECT_TRUE(contains(lines, "[0] sent 5 numbers"));

    // The bumper car drives until stopped; pressing its bumper makes it back off.
    r = runProcess({ToolchainPaths::vanduEmu(), "--seconds", "1", "--sensor", "0=1", examples + "/BumperCar.emu"});
    EXPECT_EQ(r.exitCode, 3);  // timeout: the program never ends by itself
    lines = programLines(r.out);
    EXPECT_TRUE(contains(lines, "Bump!"));
    EXPECT_TRUE(contains(lines, "0 > Set Motor 0 Backward "));
    // The counterpart without a pressed bumper: the car must drive forward and must not report a
    // bump, which shows that the reading on port 0 caused the reaction above.
    r = runProcess({ToolchainPaths::vanduEmu(), "--seconds", "1", examples + "/BumperCar.emu"});
    EXPECT_EQ(r.exitCode, 3);
    lines = programLines(r.out);
    EXPECT_TRUE(contains(lines, "0 > Set Motor 2 Forward "));
    EXPECT_FALSE(contains(lines, "Bump!"));
}

}  // namespace
}  // namespace vandu::test
