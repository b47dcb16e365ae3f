/*
 * Runs compiles and links through a BuildLogPanel whose tools are small shell scripts, and
 * compares the log's lines with what each script is known to print. A test first calls useTools to
 * write the scripts and point the configuration at them, then starts the panel and pumps events
 * with runToEnd until the tool's end has been handled. Only then does it read the log, since
 * output and end arrive through the event loop. Configuration and prompts are shared beyond a
 * single test, so SetUp sets them again. The last test needs no tool or window: it feeds single
 * lines to the parser that finds source locations.
 */
#include "editor/BuildLogPanel.h"

#include "base/ConfigStore.h"
#include "tests/editor/BuildTestSupport.h"
#include "tests/gui/RobotWindowWorld.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The build log with stand-in tools: shell scripts in a leJOS home of the
// test's own, so that what a tool prints, when and where is known.
namespace vandu {
namespace {

using testing::CapturedLog;
using testing::LogFrame;
using testing::RobotWindowWorld;
using testing::fakeLejosHome;
using testing::freshFolder;
using testing::logLines;
using testing::pumpUntil;
using testing::runToEnd;
using testing::writeText;
namespace fs = std::filesystem;

// Gives each test a log window, a folder named after the test and a known javac setting. The leJOS
// home is left to the test, which calls useTools or writes the setting itself before it starts a
// tool.
class BuildLogPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded messages are shared by the tests, and some of these compare the whole list,
        // so it must start empty.
        RobotWindowWorld::prompts().reset();
        folder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only the value matters here: it shows up in the log and in the tool's environment, while
        // the scripts stand in for the compiler.
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kJavac, "/usr/bin/javac"));
    }

    // Can be called again within a test to swap the scripts, as the table tests do for each case.
    // A compile that ignores its link tool can leave linkScript at its default, which just
    // succeeds.
    void useTools(const std::string& compileScript, const std::string& linkScript = "exit 0\n") {
        home = fakeLejosHome(folder, compileScript, linkScript).string();
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, home));
    }

    // The content is never really compiled, so the same text serves under whatever name the test
    // asks for.
    std::string source(const std::string& name = "Robot.java") {
        const fs::path file = folder / "src" / name;
        writeText(file, "class Robot {}\n");
        return file.string();
    }

    // The lines after the two environment lines and the command line.
    std::vector<std::string> toolLines() const {
        // Fits a compile, which writes JAVAC, LEJOS_HOME and the command line first. A link also
        // writes CLASSPATH, so its command line would be counted as output here; the link checks
        // read logLines instead.
        std::vector<std::string> lines = logLines(*shown.log);
        // Keeps the iterator arithmetic below in range when the start has not yet written its
        // three lines.
        if (lines.size() < 3) return {};
        return std::vector<std::string>(lines.begin() + 3, lines.end());
    }

    LogFrame shown;
    fs::path folder;
    // Set by useTools and empty until then; expected command and environment lines are built from
    // it.
    std::string home;
};

// Counts from 1, as the scripts do: prefix "err " and count 3 give "err 1", "err 2", "err 3".
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

// The subsequence of lines that begin with prefix.
std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    // The order of the lines is kept, so comparing the result with the expected list checks order
    // as well as content.
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

TEST_F(BuildLogPanelTest, CompileLogsEnvironmentAndCommandAsTyped) {
    useTools("exit 0\n");
    const std::string file = source();
    const std::string dir = (folder / "src").string();
    shown.log->compile(file, dir);
    ASSERT_TRUE(runToEnd(*shown.log));
    EXPECT_EQ(logLines(*shown.log), (std::vector<std::string>{
                                        "Setting Environmet: JAVAC=/usr/bin/javac",
                                        "Setting Environmet: LEJOS_HOME=" + home,
                                        "Compile Command: \"" + home + "/bin/lejosc\" -target 1.1 \"" + file +
                                            "\" -d \"" + dir + "\"",
                                        "--- Done ---",
                                        "Compile: no errors",
                                    }));
}

// Every line either stream carries arrives, each stream in its order, and
// all of them before the end; a last line without its line end too.
TEST_F(BuildLogPanelTest, ToolOutputFillsTheLogBeforeTheEnd) {
    // What the script writes to standard output is expected in output, what it writes to standard
    // error in errors. Each line begins with "out " or "err ", by which the streams are separated
    // again.
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> output;
        std::vector<std::string> errors;
    };
    // The volumes are large so that output is still arriving when the tool ends. The case without
    // a final line end also writes a carriage return before its line feed, which must not show up
    // in the line.
    const std::vector<Case> cases = {
        {"standard error only", "i=1; while [ $i -le 3000 ]; do echo \"err $i\" >&2; i=$((i+1)); done\n", {},
         numbered("err ", 3000)},
        {"both streams", "i=1; while [ $i -le 800 ]; do echo \"out $i\"; echo \"err $i\" >&2; i=$((i+1)); done\n",
         numbered("out ", 800), numbered("err ", 800)},
        {"ten thousand lines", "seq -f 'out %g' 1 10000\n", numbered("out ", 10000), {}},
        {"no line end at the end", "printf 'out 1\\r\\nout 2'; printf 'err 1' >&2\n", numbered("out ", 2),
         numbered("err ", 1)},
        {"blanks and tabs kept", "printf 'out \\t1 \\t\\nout 2\\n'\n", {"out \t1 \t", "out 2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTools(c.script);
        // Each compile has to start the log afresh, or the lines of the case before would spoil
        // the count below.
        shown.log->compile(source(), (folder / "src").string());
        ASSERT_TRUE(runToEnd(*shown.log));
        std::vector<std::string> lines = toolLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), "Compile: no errors");
        lines.pop_back();
        EXPECT_EQ(lines.back(), "--- Done ---");
        lines.pop_back();
        // The streams may interleave in any way, so only each stream's own order is checked; the
        // total catches a line that carries neither prefix.
        EXPECT_EQ(lines.size(), c.output.size() + c.errors.size());
        EXPECT_EQ(withPrefix(lines, "out "), c.output);
        EXPECT_EQ(withPrefix(lines, "err "), c.errors);
    }
}

// A line without end in sight is shown in pieces; the lines after it as
// they were written.
TEST_F(BuildLogPanelTest, EndlessLinesAreShownInPieces) {
    // Writes 40000 x's and then a line end. With pieces of 16384 that makes 16384, 16384 and 7232
    // characters, followed by the ordinary line, which must not be joined to the last piece.
    useTools("head -c 40000 /dev/zero | tr '\\0' x; printf '\\nout after\\n'\n");
    shown.log->compile(source(), (folder / "src").string());
    ASSERT_TRUE(runToEnd(*shown.log));
    const std::vector<std::string> lines = toolLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(16384, 'x'));
    EXPECT_EQ(lines[1], std::string(16384, 'x'));
    EXPECT_EQ(lines[2], std::string(40000 - 2 * 16384, 'x'));
    EXPECT_EQ(lines[3], "out after");
    EXPECT_EQ(lines[4], "--- Done ---");
    EXPECT_EQ(lines[5], "Compile: no errors");
}

// The tool's own environment has the three variables; the application's
// stays as it was. Names with blanks and shell characters arrive as one
// argument each, and the tool runs in the source file's folder.
TEST_F(BuildLogPanelTest, ToolsGetTheirEnvironmentArgumentsAndFolder) {
    const char* names[] = {"JAVAC", "LEJOS_HOME", "CLASSPATH"};
    // An optional tells a variable that is unset from one that is set but empty.
    std::vector<std::optional<std::string>> before;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        before.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    // Prints each argument on a line of its own, then the three variables and the physical folder,
    // so that a split or altered argument shows as extra or different lines.
    const std::string report =
        "for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
        "printf 'JAVAC=%s\\nLEJOS_HOME=%s\\nCLASSPATH=%s\\npwd=%s\\n' \"$JAVAC\" \"$LEJOS_HOME\" \"${CLASSPATH-unset}\" "
        "\"$(pwd -P)\"\n";
    useTools(report, report);
    // Quotes, blanks, a wildcard and two command substitutions: if a shell read this name as code,
    // touch would create a file called HACKED.
    const std::string strange = "Ro bot $(touch HACKED); 'q' \"d\" & `id` *.java";
    const fs::path dir = folder / "a folder; with $HOME & 'quotes'";
    const std::string file = (dir / strange).string();
    writeText(file, "class X {}\n");
    // The script prints its folder with links resolved, so the expected path must be resolved too.
    const std::string realDir = fs::canonical(dir).string();

    shown.log->compile(file, dir.string());
    ASSERT_TRUE(runToEnd(*shown.log));
    std::vector<std::string> expected = {"arg=-target", "arg=1.1", "arg=" + file, "arg=-d", "arg=" + dir.string()};
    expected.insert(expected.end(), {"JAVAC=/usr/bin/javac", "LEJOS_HOME=" + home});
    const std::vector<std::string> compiled = toolLines();
    // Five arguments, four lines of variables and folder, and the two closing lines. Index 7, the
    // CLASSPATH line, is not compared: a compile sets none in the log.
    ASSERT_EQ(compiled.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(compiled.begin(), compiled.begin() + 7), expected);
    EXPECT_EQ(compiled[8], "pwd=" + realDir);

    const std::string className = "Ro bot $(touch HACKED); 'q'";
    shown.log->link(dir.string(), className);
    ASSERT_TRUE(runToEnd(*shown.log));
    const std::vector<std::string> all = logLines(*shown.log);
    // Two environment lines, CLASSPATH and the command, then three arguments, four report lines
    // and the two closing lines: 4 + 3 + 4 + 2 = 13.
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[2], "Setting Environmet: CLASSPATH=" + dir.string());
    EXPECT_EQ(all[3], "Link Command: \"" + home + "/bin/emu-lejos\" " + className + " -o " + className + ".emu");
    const std::vector<std::string> linked(all.begin() + 4, all.end());
    EXPECT_EQ(linked, (std::vector<std::string>{"arg=" + className, "arg=-o", "arg=" + className + ".emu",
                                                "JAVAC=/usr/bin/javac", "LEJOS_HOME=" + home,
                                                "CLASSPATH=" + dir.string(), "pwd=" + realDir, "--- Done ---",
                                                "Link: done"}));

    // The places a stray touch would most likely write to: the tool's folder, the one above it and
    // the test's working directory.
    for (const fs::path& where : {dir, folder, fs::current_path()}) EXPECT_FALSE(fs::exists(where / "HACKED"));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char* now = std::getenv(names[i]);
        EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, before[i]) << names[i];
    }
}

// A Compile while a tool runs is refused with the wait message and leaves
// the running tool and its log alone.
TEST_F(BuildLogPanelTest, SecondStartWaitsForTheRunningTool) {
    // The script loops until this file exists, so the test decides when the tool ends and need not
    // rely on timing.
    const fs::path flag = folder / "go-on";
    useTools("echo first\nwhile [ ! -e '" + flag.string() + "' ]; do sleep 0.05; done\necho second\n");
    const std::string file = source();
    shown.log->compile(file, (folder / "src").string());
    // Waiting for the first line makes sure that the tool is running and that the snapshot below
    // is complete.
    ASSERT_TRUE(pumpUntil([&] { return toolLines() == std::vector<std::string>{"first"}; }));
    const std::vector<std::string> running = logLines(*shown.log);

    shown.log->compile(file, (folder / "src").string());
    // A link is refused like a compile, hence two equal messages.
    shown.log->link((folder / "src").string(), "Robot");
    EXPECT_EQ(RobotWindowWorld::prompts().messages,
              std::vector<std::string>(2, "Please wait until the last process has terminated."));
    EXPECT_EQ(logLines(*shown.log), running);
    EXPECT_FALSE(shown.log->idle());

    writeText(flag, "");
    ASSERT_TRUE(runToEnd(*shown.log));
    EXPECT_EQ(toolLines(), (std::vector<std::string>{"first", "second", "--- Done ---", "Compile: no errors"}));
}

// A tool that cannot be started: the error log names the command line, the
// log keeps what was written before the start, and the panel is idle again.
TEST_F(BuildLogPanelTest, MissingToolFailsToStartAndLeavesThePanelIdle) {
    struct Case {
        const char* name;
        std::string home;
    };
    fs::create_directories(folder / "empty");
    const std::vector<Case> cases = {{"empty leJOS home", (folder / "empty").string()}, {"no leJOS home", ""}};
    const std::string file = source();
    const std::string dir = (folder / "src").string();
    int finished = 0;
    // Set once for all the cases, so the count at the end covers the failed starts as well as the
    // good one.
    shown.log->setFinishedHandler([&finished] { ++finished; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, c.home));
        CapturedLog captured;
        shown.log->compile(file, dir);
        const std::string command = "\"" + c.home + "/bin/lejosc\" -target 1.1 \"" + file + "\" -d \"" + dir + "\"";
        EXPECT_EQ(captured.errors, std::vector<std::string>{"Execution of '" + command + "' failed."});
        EXPECT_TRUE(shown.log->idle());
        const std::vector<std::string> lines = logLines(*shown.log);
        // Two environment lines, the command and the result. There is no "--- Done ---", because
        // no tool ran.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], "Compile Command: " + command);
        EXPECT_EQ(lines[3], "Compile: failed");
        // Leaves time for a late end event, which would raise the count or add lines to the log.
        testing::pumpEvents(150);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(logLines(*shown.log).size(), 4u);
    }
    // Idle means ready: the next start is not refused.
    useTools("echo ran\n");
    shown.log->compile(file, dir);
    ASSERT_TRUE(runToEnd(*shown.log));
    EXPECT_EQ(toolLines(), (std::vector<std::string>{"ran", "--- Done ---", "Compile: no errors"}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
}

// Each run ends with one line that says how it went, from the tool's exit
// status and the errors its lines name; the outcome is kept for the source
// or the image.
TEST_F(BuildLogPanelTest, EachRunEndsWithItsResult) {
    struct Case {
        const char* name;
        bool link;
        std::string script;
        const char* result;
        BuildLogPanel::Outcome outcome;
    };
    // One line that names a source line as an error. The case with two errors prints it twice, and
    // the result then says 2.
    const std::string error = "echo \"Robot.java:3: error: ';' expected\"\n";
    // A warning does not count as an error, and a failing exit status without any error line gives
    // "failed" in place of a number.
    const std::vector<Case> cases = {
        {"clean compile", false, "echo 'Note: something'\nexit 0\n", "Compile: no errors",
         BuildLogPanel::Outcome::Succeeded},
        {"two errors", false, error + error + "echo '2 errors'\nexit 1\n", "Compile: 2 errors",
         BuildLogPanel::Outcome::Failed},
        {"one error", false, error + "echo '1 error'\nexit 1\n", "Compile: 1 error", BuildLogPanel::Outcome::Failed},
        {"warning only", false, "echo \"Robot.java:2: warning: old\"\nexit 0\n", "Compile: no errors",
         BuildLogPanel::Outcome::Succeeded},
        {"failed without error lines", false, "echo 'javac: not found' >&2\nexit 2\n", "Compile: failed",
         BuildLogPanel::Outcome::Failed},
        {"link", true, "exit 0\n", "Link: done", BuildLogPanel::Outcome::Succeeded},
        {"failed link", true, "echo 'Robot.class: bad magic' >&2\nexit 1\n", "Link: failed",
         BuildLogPanel::Outcome::Failed},
    };
    const std::string file = source();
    const std::string dir = (folder / "src").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.link) useTools("exit 0\n", c.script);
        else useTools(c.script);
        if (c.link) shown.log->link(dir, "Robot");
        else shown.log->compile(file, dir);
        ASSERT_TRUE(runToEnd(*shown.log));
        const std::vector<std::string> lines = logLines(*shown.log);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "--- Done ---");
        EXPECT_EQ(lines.back(), c.result);
        // Outcomes are looked up by path without a panel: a link under its image, here Robot.emu
        // in the source folder, a compile under its source file.
        if (c.link) EXPECT_EQ(BuildLogPanel::lastLink(wxString::FromUTF8(dir + "/Robot.emu")), c.outcome);
        else EXPECT_EQ(BuildLogPanel::lastCompile(wxString::FromUTF8(file)), c.outcome);
    }
}

// A tool may end before its start has returned; its end is reported all
// the same, once, and the next start is accepted.
TEST_F(BuildLogPanelTest, ToolsThatEndAtOnceStillEnd) {
    useTools("echo quick\n");
    int finished = 0;
    shown.log->setFinishedHandler([&finished] { ++finished; });
    const std::string file = source();
    // Whether the end comes before the start returns varies from run to run, so the start is
    // repeated to meet both orders.
    for (int run = 1; run <= 60; ++run) {
        shown.log->compile(file, (folder / "src").string());
        ASSERT_TRUE(runToEnd(*shown.log)) << "run " << run;
        ASSERT_EQ(toolLines(), (std::vector<std::string>{"quick", "--- Done ---", "Compile: no errors"}))
            << "run " << run;
        // Checked in every round, so a missed end and one reported twice both show at the run
        // where they happen.
        ASSERT_EQ(finished, run);
    }
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
}

// A log closed while its tool runs ends the tool (nobody would read its
// pipes), and the tool's end reaches no log.
TEST_F(BuildLogPanelTest, ClosingTheLogEndsItsTool) {
    // The script prints its own process id and then loops forever, so it can only go away if it is
    // ended from outside.
    useTools("echo $$\nwhile :; do sleep 0.05; done\n");
    auto closed = std::make_unique<LogFrame>();
    closed->log->compile(source(), (folder / "src").string());
    std::string pid;
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<std::string> lines = logLines(*closed->log);
        // Index 3 is the first line after the two environment lines and the command, which is the
        // process id.
        if (lines.size() > 3) pid = lines[3];
        return !pid.empty();
    }));
    const fs::path process = "/proc/" + pid;
    // Without this check a wrong id would make the wait below succeed at once.
    ASSERT_TRUE(fs::exists(process));
    closed.reset();
    // An ended process keeps its entry under /proc until its parent has collected it, so this
    // waits for both.
    EXPECT_TRUE(pumpUntil([&] { return !fs::exists(process); }, std::chrono::seconds(10)));
}

TEST(SourceLocationTest, LinesNamingASourceLineGiveItsFile) {
    struct Case {
        const char* line;
        bool names;
        const char* path;
        int number;
    };
    // Relative names are resolved against the given folder and tidied, so "sub/../Robot.java"
    // becomes "/tools/run/Robot.java". In the path with two ".java:" the first is followed by a
    // letter, so the later one counts. The number must be above zero, fit an int and be followed
    // by a colon.
    const Case cases[] = {
        {"/home/u/Robot.java:12: error: ';' expected", true, "/home/u/Robot.java", 12},
        {"Robot.java:7: Robot.main([Ljava/lang/String;)V: switch statements are not supported", true,
         "/tools/run/Robot.java", 7},
        {"sub/../Robot.java:5: warning", true, "/tools/run/Robot.java", 5},
        {"/a b/c:d.java:x/Robot.java:3: e", true, "/a b/c:d.java:x/Robot.java", 3},
        {"Note: Robot.java uses unchecked or unsafe operations.", false, "", 0},
        {"Robot.java:0: nothing on line 0", false, "", 0},
        {"Robot.java:12 no colon after the number", false, "", 0},
        {".java:3: no file name", false, "", 0},
        {"Robot.java:-4: negative", false, "", 0},
        {"Robot.java:99999999999999999999: too large", false, "", 0},
        {"1 error", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BuildLogPanel::SourceLocation location{"", 0};
        ASSERT_EQ(BuildLogPanel::parseSourceLocation(c.line, "/tools/run", location), c.names);
        // A refused line promises nothing about the location, so path and number are compared only
        // for accepted ones.
        if (!c.names) continue;
        EXPECT_EQ(location.path, c.path);
        EXPECT_EQ(location.line, c.number);
    }
}

}  // namespace
}  // namespace vandu
