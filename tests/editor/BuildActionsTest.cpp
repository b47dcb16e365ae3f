#include "editor/BuildActions.h"

#include "base/ConfigStore.h"
#include "editor/BuildLogPanel.h"
#include "editor/BuildSettings.h"
#include "editor/EditorCommands.h"
#include "editor/SourceEdit.h"
#include "editor/SourceEditorFrame.h"
#include "editor/SourceEditorOpener.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"
#include "tests/editor/BuildTestSupport.h"
#include "tests/gui/RobotWindowWorld.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Compile, Link and Upload with VANDU's own leJOS tools and javac, into a
// robot of the running engine.
namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::LogFrame;
using testing::RobotWindowWorld;
using testing::freshFolder;
using testing::logLines;
using testing::pumpUntil;
using testing::runToEnd;
using testing::writeText;
namespace fs = std::filesystem;

// The build passes these paths in as macros: the leJOS home with its bin and docs folders, the
// Java sources of the examples, and the folder of images that are already linked.
const std::string kLejosHome = VANDU_LEJOS_HOME;
const std::string kExamples = VANDU_EXAMPLES_SOURCE_DIR;
const std::string kImages = VANDU_EXAMPLES_DIR;

class BuildActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RobotWindowWorld::prompts().reset();
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, kLejosHome));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kJavac, ConfigStore::defaultJavac()));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kStrictLink, "0"));
        folder = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        robot = &RobotWindowWorld::addRobot();
        panel = new RobotPanel(&RobotWindowWorld::notebook(), *robot, RobotWindowWorld::controller());
        RobotWindowWorld::notebook().AddPage(panel, "robot", true);
    }

    void TearDown() override {
        RobotWindowWorld::controller().configureWorld();
        wxNotebook& book = RobotWindowWorld::notebook();
        book.DeletePage(static_cast<std::size_t>(book.FindPage(panel)));
        RobotPanel::setSourceEditorOpener(nullptr);
        RobotPanel::setSourceLineOpener(nullptr);
    }

    // A source file in a folder of the test's own, away from the working
    // directory (the media folder).
    wxString sourceFile(const std::string& name, const std::string& content, const std::string& subfolder = "src") {
        // The default argument puts the file in "src"; writeText creates missing folders, so a
        // test may name a new subfolder for each case.
        const fs::path file = folder / subfolder / name;
        writeText(file, content);
        return wxString::FromUTF8(file.string());
    }

    // Reads the image path from the panel's text field, found by its resource name. Without such a
    // field it returns "<missing>", which fails the comparison instead of dereferencing null.
    std::string shownBinary() const {
        auto* field = dynamic_cast<wxTextCtrl*>(panel->FindWindow(XRCID("TEXT_PROGRAM_BINARY")));
        return field != nullptr ? field->GetValue().utf8_string() : "<missing>";
    }

    // A reference to the shared list of prompts, so messages().clear() starts a new step without
    // the texts of the one before.
    std::vector<std::string>& messages() { return RobotWindowWorld::prompts().messages; }

    LogFrame shown;
    fs::path folder;
    Robot* robot = nullptr;
    RobotPanel* panel = nullptr;
};

// Reads the file byte for byte. A file that cannot be opened gives an empty string, which the
// browser check below relies on while it waits for its log file to appear.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole road: compile and link an example program in a folder that is
// not the working directory, upload its image, and the robot runs it.
TEST_F(BuildActionsTest, CompileLinkUploadRunsTheProgramOnTheRobot) {
    const wxString file = sourceFile("LcdCounter.java", readAll(kExamples + "/LcdCounter.java"), "my programs");
    const std::string dir = (folder / "my programs").string();
    BuildLogPanel& log = *shown.log;

    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    EXPECT_EQ(logLines(log).back(), "Compile: no errors");
    EXPECT_EQ(logLines(log).size(), 5u) << "javac said something";
    ASSERT_TRUE(fs::exists(dir + "/LcdCounter.class"));

    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    EXPECT_EQ(logLines(log), (std::vector<std::string>{
                                 "Setting Environmet: JAVAC=" + ConfigStore::defaultJavac(),
                                 "Setting Environmet: LEJOS_HOME=" + kLejosHome,
                                 "Setting Environmet: CLASSPATH=" + dir,
                                 "Link Command: \"" + kLejosHome + "/bin/emu-lejos\" LcdCounter -o LcdCounter.emu",
                                 "--- Done ---",
                                 "Link: done",
                             }));
    const std::string image = dir + "/LcdCounter.emu";
    ASSERT_TRUE(fs::exists(image));
    EXPECT_FALSE(fs::exists(fs::current_path() / "LcdCounter.emu"));

    uploadProgram(log, *panel, file);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(logLines(log), std::vector<std::string>{"Upload Binary(" + image + ") Success"});
    EXPECT_EQ(robot->settings().programBinary, image);
    EXPECT_EQ(shownBinary(), image);
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);

    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    EXPECT_TRUE(pumpUntil([&] { return panel->log()->GetValue().Contains("Counted to 20"); }, 30s))
        << panel->log()->GetValue();
}

// A student's program as written: long timing, a switch on a sensor reading,
// and an exception two calls deep. Compiled, linked and uploaded through the
// window, it runs; the exception's chain of calls ends the robot's log and
// stays on its page, and its lines open the robot's editor at their lines.
TEST_F(BuildActionsTest, AProgramThatThrowsShowsItsCallsAndOpensTheirLines) {
    const wxString file = sourceFile("Crash.java", R"(import josx.platform.rcx.*;

public class Crash {
    static int divide(int a, int b) {
        return a / b;
    }
    static int mode(int reading) {
        switch (reading / 100) {
        case 0: return 1;
        case 1: case 2: return 2;
        default: return divide(reading, 0);
        }
    }
    public static void main(String[] args) {
        long start = System.currentTimeMillis();
        while (System.currentTimeMillis() - start < 50) {
            Thread.yield();
        }
        System.out.println("mode " + mode(150));
        System.out.println("mode " + mode(Sensor.S2.readValue() + 900));
    }
}
)");
    robot->settings().programSources = {file.utf8_string()};
    installSourceEditorOpener();
    BuildLogPanel& log = *shown.log;
    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    uploadProgram(log, *panel, file);
    ASSERT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded) << ::testing::PrintToString(logLines(log));

    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    const std::vector<std::string> chain = {"java.lang.ArithmeticException in Crash.divide (Crash.java:5)",
                                            "    called from Crash.mode (Crash.java:11)",
                                            "    called from Crash.main (Crash.java:20)"};
    std::string expected;
    for (const std::string& line : chain) expected += (expected.empty() ? "" : "\n") + line;
    EXPECT_TRUE(pumpUntil([&] { return panel->shownException() == expected; }, 30s)) << panel->shownException();
    const std::string text = panel->logText();
    EXPECT_NE(text.find("mode 2\n"), std::string::npos) << text;
    std::string ending;
    for (const std::string& line : chain) ending += line + "\n";
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;

    for (const auto& [line, number] : std::vector<std::pair<std::string, int>>{{chain[2], 20}, {chain[0], 5}}) {
        EXPECT_TRUE(panel->openSourceOfLine(line));
        auto* editor = dynamic_cast<SourceEditorFrame*>(panel->editor());
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->currentEdit(), nullptr);
        EXPECT_EQ(editor->currentEdit()->fileName(), file);
        EXPECT_EQ(editor->currentEdit()->GetCurrentLine() + 1, number);
    }
}

// A switch links; with the build settings' strict link the link tool keeps
// to the original instruction set and names the switch's line.
TEST_F(BuildActionsTest, StrictLinkRefusesWhatTheOriginalInstructionsLack) {
    const wxString file = sourceFile("Gear.java", "public class Gear {\n    public static void main(String[] a) {\n"
                                                  "        int k = a == null ? 1 : 2;\n        switch (k) {\n"
                                                  "        case 1: k = 3; break;\n        default: k = 4;\n        }\n"
                                                  "    }\n}\n");
    const wxString image = wxFileName(file).GetPathWithSep() + "Gear.emu";
    BuildLogPanel& log = *shown.log;
    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    EXPECT_TRUE(wxFileName::FileExists(image)) << ::testing::PrintToString(logLines(log));
    ASSERT_TRUE(wxRemoveFile(image));

    ASSERT_TRUE(ConfigStore::write(ConfigStore::kStrictLink, "1"));
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    EXPECT_FALSE(wxFileName::FileExists(image));
    const std::vector<std::string> lines = logLines(log);
    const auto has = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("/bin/emu-lejos\" --strict Gear -o Gear.emu")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("Gear.java:4: in main: a switch statement is not supported")) << ::testing::PrintToString(lines);
    const std::vector<BuildLogPanel::SourceLocation> found = log.sourceLocations();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().line, 4);
}

// Compile and link errors name their source lines; a double-click on such a
// line hands the file and line to the editor.
TEST_F(BuildActionsTest, ToolErrorsNameTheirSourceLines) {
    struct Case {
        const char* name;
        const char* source;
        bool compiles;  // the error comes from the link tool
        int line;
    };
    const Case cases[] = {
        {"compile error", "public class Broken {\n    public static void main(String[] a) {\n\n        int x = ;\n"
                          "    }\n}\n",
         false, 4},
        {"link error", "public class Broken {\n    public static void main(String[] a) {\n"
                       "        int k = a == null ? 1 : 2;\n        Object c = String.class;\n    }\n}\n",
         true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString file = sourceFile("Broken.java", c.source, c.name);
        BuildLogPanel& log = *shown.log;
        std::vector<std::pair<wxString, int>> opened;
        log.setSourceLineHandler([&opened](const wxString& path, int line) { opened.emplace_back(path, line); });

        compileSource(log, file);
        ASSERT_TRUE(runToEnd(log));
        if (c.compiles) {
            linkSource(log, file);
            ASSERT_TRUE(runToEnd(log));
            EXPECT_FALSE(wxFileName::FileExists(wxFileName(file).GetPathWithSep() + "Broken.emu"));
        }
        const std::vector<BuildLogPanel::SourceLocation> found = log.sourceLocations();
        ASSERT_FALSE(found.empty()) << ::testing::PrintToString(logLines(log));
        EXPECT_EQ(found.front().path, file);
        EXPECT_EQ(found.front().line, c.line);

        // The line that names it, double-clicked.
        int index = -1;
        for (unsigned int i = 0; i < log.list()->GetCount() && index < 0; ++i)
            if (log.list()->GetString(i).Contains(":" + std::to_string(c.line) + ":")) index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        log.list()->SetSelection(index);
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, log.list()->GetId());
        click.SetEventObject(log.list());
        click.SetInt(index);
        log.list()->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, file);
        EXPECT_EQ(opened[0].second, c.line);

        // The command line names no location.
        opened.clear();
        log.list()->SetSelection(2);
        click.SetInt(2);
        log.list()->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(opened.empty());
        log.setSourceLineHandler(nullptr);
    }
}

// What Link and Upload check before they act, and what they say.
TEST_F(BuildActionsTest, LinkAndUploadRefuseWhatTheyCannotDo) {
    const wxString file = sourceFile("Program.java", "public class Program {}\n");
    const std::string dir = (folder / "src").string();
    const std::string image = dir + "/Program.emu";
    BuildLogPanel& log = *shown.log;
    log.append("earlier line");

    linkSource(log, file);
    uploadProgram(log, *panel, file);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Error, no Class-File (Program.class) found \nHave you compiled the Source-Code?",
                              "Error, no Binary (" + image + ") found \nHave you linked the class-files?",
                          }));
    EXPECT_TRUE(log.idle());
    EXPECT_EQ(logLines(log), std::vector<std::string>{"earlier line"});

    // An image that does not load: the robot keeps the program it had, and
    // the message says why.
    messages().clear();
    const std::string previous = kImages + "/ThreadDemo.emu";
    robot->settings().programBinary = previous;
    ASSERT_TRUE(robot->loadProgram());
    writeText(image, "not a program image");
    uploadProgram(log, *panel, file);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unknown Error while loading Binary.\n"
                                                   "Fatal: bad magic number: 0x6F6E. Linked for RCX?"});
    EXPECT_EQ(robot->settings().programBinary, previous);
    EXPECT_EQ(shownBinary(), previous);
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_EQ(logLines(log), std::vector<std::string>{"earlier line"});

    // While the robots are configured.
    messages().clear();
    fs::copy_file(kImages + "/LcdCounter.emu", image, fs::copy_options::overwrite_existing);
    robot->settings().programBinary = "/before/Program.emu";
    RobotWindowWorld::controller().configureRobot();
    uploadProgram(log, *panel, file);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Error: The Simulation is running!\n Cannot load binary into a running Robot!"});
    EXPECT_EQ(robot->settings().programBinary, "/before/Program.emu");
    RobotWindowWorld::controller().configureWorld();

    // Nothing to act on.
    messages().clear();
    compileSource(log, "");
    linkSource(log, "");
    uploadProgram(log, *panel, "");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(logLines(log), std::vector<std::string>{"earlier line"});
}

// Outputs older than what they are built from, or left by a run that
// failed, are not taken further: Link refuses a class from before the
// source or from a failed compile, Upload an image from before its class
// files or from a failed link. Each says so in the log.
TEST_F(BuildActionsTest, StaleOutputsAreNotTakenFurther) {
    const std::string dir = (folder / "src").string();
    const std::string image = dir + "/Program.emu";
    const std::string program = "public class Program {\n    public static void main(String[] a) { Helper.help(); }\n}\n";
    const wxString file = sourceFile("Program.java", program);
    sourceFile("Helper.java", "public class Helper {\n    static void help() {}\n}\n");
    BuildLogPanel& log = *shown.log;
    const auto lastLine = [&log] { return logLines(log).back(); };
    // Each write a moment later than the one before, whatever the clock's grain.
    const auto age = [](const std::string& path, int seconds) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };

    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    ASSERT_EQ(lastLine(), "Compile: no errors");
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    ASSERT_EQ(lastLine(), "Link: done");
    age(file.utf8_string(), 30);
    age(dir + "/Program.class", 20);
    age(image, 10);

    // A failed compile leaves the old class: Link refuses it.
    writeText(file.utf8_string(), "public class Program {\n    int x = ;\n}\n");
    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    EXPECT_EQ(lastLine(), "Compile: 1 error");
    const auto imageTime = fs::last_write_time(image);
    linkSource(log, file);
    EXPECT_TRUE(log.idle()) << "no link started";
    EXPECT_EQ(lastLine(), "Link: not started, the last compile of Program.java failed. Mend the errors and compile again.");
    EXPECT_EQ(fs::last_write_time(image), imageTime);

    // The source changed since its class was made, without a compile.
    writeText(file.utf8_string(), program);
    BuildLogPanel::Outcome before = BuildLogPanel::lastCompile(file);
    ASSERT_EQ(before, BuildLogPanel::Outcome::Failed);
    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    ASSERT_EQ(lastLine(), "Compile: no errors");
    age(dir + "/Program.class", 5);
    linkSource(log, file);
    EXPECT_TRUE(log.idle());
    EXPECT_EQ(lastLine(), "Link: not started, Program.class is older than Program.java. Compile it first.");

    // A class newer than the image: Upload refuses the image.
    age(file.utf8_string(), 40);
    robot->settings().programBinary = "/before/Program.emu";
    uploadProgram(log, *panel, file);
    EXPECT_EQ(lastLine(), "Upload: not started, Program.emu is older than Program.class. Link it first.");
    EXPECT_EQ(robot->settings().programBinary, "/before/Program.emu");

    // A link that failed (a class it needs is gone) leaves the old image.
    fs::remove(dir + "/Helper.class");
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    ASSERT_EQ(lastLine(), "Link: failed");
    fs::last_write_time(image, fs::file_time_type::clock::now());
    uploadProgram(log, *panel, file);
    EXPECT_EQ(lastLine(), "Upload: not started, the last link of Program.emu failed. Mend it and link again.");
    EXPECT_EQ(robot->settings().programBinary, "/before/Program.emu");
    EXPECT_TRUE(messages().empty());

    // Built again in order, the image goes in.
    compileSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    linkSource(log, file);
    ASSERT_TRUE(runToEnd(log));
    ASSERT_EQ(lastLine(), "Link: done");
    uploadProgram(log, *panel, file);
    EXPECT_EQ(logLines(log), std::vector<std::string>{"Upload Binary(" + image + ") Success"});
    EXPECT_EQ(robot->settings().programBinary, image);
}

// Compile works on what the page shows: a modified page is saved first, and
// when it cannot be saved nothing is compiled.
TEST_F(BuildActionsTest, CompileSavesThePageFirst) {
    auto* frame = new SourceEditorFrame("Source Code Editor", *panel);
    frame->Show();
    const wxString file = sourceFile("Typed.java", "public class Typed {}\n");
    SourceEdit* edit = frame->openSourceFile(file);
    ASSERT_NE(edit, nullptr);
    const auto compile = [frame] {
        wxCommandEvent event(wxEVT_TOOL, kCmdCompile);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    const auto lines = [frame] { return logLines(*frame->buildLog()); };

    edit->SetText("public class Typed {\n    int x = ;\n}\n");
    compile();
    ASSERT_TRUE(runToEnd(*frame->buildLog()));
    EXPECT_EQ(readAll(file.utf8_string()), "public class Typed {\n    int x = ;\n}\n");
    EXPECT_FALSE(edit->modified());
    EXPECT_EQ(lines().back(), "Compile: 1 error") << ::testing::PrintToString(lines());

    edit->SetText("public class Typed {}\n");
    edit->setFileName(wxString::FromUTF8((folder / "no-folder" / "Typed.java").string()));
    compile();
    EXPECT_TRUE(frame->buildLog()->idle()) << "nothing started";
    EXPECT_EQ(lines(), std::vector<std::string>{"Compile: not started, " + (folder / "no-folder" / "Typed.java").string() +
                                                " could not be saved."});
    ASSERT_EQ(RobotWindowWorld::prompts().notices.size(), 1u);
    EXPECT_EQ(RobotWindowWorld::prompts().notices[0].caption, "Compile");
    EXPECT_TRUE(edit->modified());
    edit->SetSavePoint();
    delete frame;
}

// Upload only into a robot whose program does not run: running or paused
// programs are left alone; a loaded one (as after a stop, or an earlier
// upload) is replaced.
TEST_F(BuildActionsTest, UploadOnlyIntoAStoppedRobot) {
    struct Case {
        const char* name;
        std::function<void(Robot&)> prepare;
        EmulatorState state;
    };
    // A different image from the one to be uploaded, so the path in the settings tells whether a
    // refused upload changed anything.
    const std::string running = kImages + "/BumperCar.emu";
    const std::vector<Case> cases = {
        {"running", [](Robot&) { ASSERT_TRUE(RobotWindowWorld::controller().startSimulation()); },
         EmulatorState::ProgramRunning},
        {"paused",
         [](Robot& r) {
             ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
             // Starting does not mean running yet: the pause is asked for only once the emulator
             // reports ProgramRunning.
             ASSERT_TRUE(pumpUntil([&r] { return r.emulator().state() == EmulatorState::ProgramRunning; }));
             ASSERT_TRUE(r.pause());
         },
         EmulatorState::ProgramPaused},
    };
    // An empty source is enough, since upload uses just its path to find the image beside it.
    // Writing it also creates the "src" folder that the copy below needs.
    const wxString file = sourceFile("LcdCounter.java", "");
    fs::copy_file(kImages + "/LcdCounter.emu", folder / "src" / "LcdCounter.emu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        robot->settings().programBinary = running;
        ASSERT_TRUE(robot->loadProgram());
        c.prepare(*robot);
        ASSERT_TRUE(pumpUntil([&] { return robot->emulator().state() == c.state; }));
        uploadProgram(*shown.log, *panel, file);
        EXPECT_EQ(messages(), std::vector<std::string>{"Cannot upload Binary. Robot is not stopped"});
        EXPECT_EQ(robot->settings().programBinary, running);
        RobotWindowWorld::controller().configureWorld();
        // Waits for a running program to stop before the next case loads another. After the paused
        // case this holds at once, as the state is ProgramPaused.
        ASSERT_TRUE(pumpUntil([&] { return robot->emulator().state() != EmulatorState::ProgramRunning; }));
    }

    // Stopped programs stay loaded: upload replaces them, again and again.
    // (Configure world leaves a paused program paused: a stop reaches it once it resumes.)
    robot->emulator().stop();
    robot->emulator().resume();
    ASSERT_TRUE(pumpUntil([&] { return robot->emulator().state() == EmulatorState::ProgramLoaded; }));
    const std::string image = (folder / "src" / "LcdCounter.emu").string();
    // The first round replaces BumperCar, the second the LcdCounter image just uploaded; both must
    // find the robot in ProgramLoaded.
    for (int upload = 0; upload < 2; ++upload) {
        SCOPED_TRACE(upload);
        messages().clear();
        ASSERT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
        uploadProgram(*shown.log, *panel, file);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(robot->settings().programBinary, image);
        EXPECT_EQ(logLines(*shown.log), std::vector<std::string>{"Upload Binary(" + image + ") Success"});
    }
}

// The API documentation of the class library is part of the leJOS home, and
// "Open LeJos Api" opens it unless another address is configured.
TEST_F(BuildActionsTest, ApiDocumentationOpensInTheBrowser) {
    const std::string index = kLejosHome + "/docs/api/index.html";
    ASSERT_TRUE(fs::exists(index));
    EXPECT_TRUE(fs::exists(kLejosHome + "/docs/api/josx/platform/rcx/Motor.html"));
    EXPECT_EQ(apiDocumentationAddress(), wxFileName::FileNameToURL(wxFileName(index)));
    // An address with a scheme is returned as it stands, while a plain file path, as configured
    // next, is turned into a file URL.
    ASSERT_TRUE(ConfigStore::write(BuildSettings::kLejosApi, "https://example.org/lejos/api/"));
    EXPECT_EQ(apiDocumentationAddress(), "https://example.org/lejos/api/");
    ASSERT_TRUE(ConfigStore::write(BuildSettings::kLejosApi, index));
    EXPECT_EQ(apiDocumentationAddress(), wxFileName::FileNameToURL(wxFileName(index)));

    // The browser (the test's xdg-open, which ctest puts first on PATH) is
    // asked for the page.
    const std::string opened = VANDU_BROWSER_LOG;
    // Without an old log, text in the file can only come from this call. The browser starts on its
    // own time, so the test waits for it; what it logs is the plain path, not the file URL.
    fs::remove(opened);
    ASSERT_TRUE(openApiDocumentation());
    EXPECT_TRUE(pumpUntil([&] { return !readAll(opened).empty(); }));
    EXPECT_EQ(readAll(opened), index + "\n");
}

}  // namespace
}  // namespace vandu
