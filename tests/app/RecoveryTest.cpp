/*
 * Runs the wxWidgets application in-process on a temporary folder that holds its configuration,
 * media, recovery copies and one project. The fixture fills that folder; runAndKill() spawns this
 * program again with a filter for the disabled test, passes the folder in an environment variable,
 * and kills the child after a file named "ready" appears. The parent then starts the application
 * on the same folder and checks the dialog, the controller and the files for each answer. Two
 * further tests use the fixture without a child, for the close question and the file dialogs.
 * Answers are queued in script_ before the action that opens the dialog.
 */
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "base/RecoveryFolder.h"
#include "editor/SourceEdit.h"
#include "editor/SourceEditorFrame.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "model/SimulationFile.h"
#include "model/WorldSettings.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/support/MediaCopy.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn() so that the child
// inherits the folder variable set just before.
extern char** environ;

// Unsaved work outlives a run that is killed: the application is started
// on a project, a robot is renamed and its source edited, and the run is
// killed with SIGKILL once the recovery copies are written; the next start
// offers the text and the changed simulation back. The killed run is this test program again (running the
// application's start-up, main frame and editor), started as a child.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::DialogScript;
using testing::pumpEvents;
using testing::pumpUntil;

// The folder the killed run works in, handed to it by the environment.
constexpr const char* kFolderVariable = "VANDU_RECOVERY_TEST_FOLDER";
// Ends in a newline and is inserted at the start of a line, so it forms a whole line and leaves
// the lines around it intact.
constexpr const char* kTyped = "        // typed and never saved\n";
constexpr const char* kSource = "public class IrSender {\n    public static void main(String[] a) {\n    }\n}\n";

// The cast is unchecked: it relies on the test program having created its wxTheApp as a VanduApp.
VanduApp& app() { return static_cast<VanduApp&>(*wxTheApp); }

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches depth first and returns the first panel met. A null window gives null, so callers can
// poll with app().mainFrame() while there is no frame yet.
RobotPanel* findRobotPanel(wxWindow* window) {
    if (window == nullptr) return nullptr;
    if (auto* panel = dynamic_cast<RobotPanel*>(window)) return panel;
    for (wxWindow* child : window->GetChildren())
        if (RobotPanel* found = findRobotPanel(child)) return found;
    return nullptr;
}

// The extension includes its dot, as in ".page". With the error code, a folder that does not exist
// yet gives an empty list instead of an exception, which the child needs while it polls. The
// result is a snapshot, so callers may delete the files while looping over it.
std::vector<fs::path> copiesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> copies;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == extension) copies.push_back(entry.path());
    return copies;
}

// The application's files in one folder: configuration, media, recovery
// copies, and a project with the robot "Sender" whose source is IrSender.java.
struct RunFolder {
    explicit RunFolder(const fs::path& root) : root(root) {}
    // Parent and child each build a RunFolder over the same root, which is how they agree on every
    // path.
    fs::path root;
    fs::path config() const { return root / "VANDU.conf"; }
    fs::path media() const { return root / "media"; }
    fs::path recovery() const { return root / "recovery"; }
    fs::path project() const { return root / "robots" / "Arena.vandu"; }
    fs::path source() const { return root / "robots" / "IrSender.java"; }
    // This program uses the folder's configuration and recovery copies.
    void use() const {
        // Both locations are settings of the process, so the child has to call this itself; the
        // parent's call does not reach it.
        ConfigStore::setLocation(config().string());
        RecoveryFolder::setLocation(recovery().string());
    }
};

// startUp() and exitApplication() are paired through started_: TearDown() exits an application
// that a failed assertion left running and does nothing if the test has already exited it.
class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, folder_.media().string()));
        // Must precede the writes below, which go to whatever location the store has at that
        // moment.
        folder_.use();
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, folder_.media().string()));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, VANDU_LEJOS_HOME));
        // An output stream creates no folders, so the "robots" folder, shared by source and
        // project, has to exist first.
        fs::create_directories(folder_.source().parent_path());
        std::ofstream(folder_.source(), std::ios::binary) << kSource;
        Simulation simulation(std::make_unique<WorldSettings>());
        RobotSettings& sender = simulation.addRobot().settings();
        sender.name = "Sender";
        sender.programSources = {folder_.source().string()};
        ASSERT_TRUE(saveSimulation(simulation, folder_.project().string()));
    }

    void TearDown() override {
        // Exits while the store and the recovery folder still point into the temporary folder, so
        // that what the exit writes or removes stays there.
        exitApplication();
        ConfigStore::setLocation("");
        RecoveryFolder::setLocation("");
    }

    bool startUp() {
        // Set() hands back the previous resource object, which the caller then owns. Replacing it
        // drops layouts loaded by an earlier start in this process.
        delete wxXmlResource::Set(new wxXmlResource());
        app().setCommandLine({"vandu", "-f", folder_.project().string()});
        started_ = app().OnInit();
        return started_;
    }

    void exitApplication() {
        if (!started_) return;
        // Close(true) tells the close handler that it may not veto. The frame's deletion is
        // deferred by the toolkit, so events are pumped before OnExit().
        if (VanduMainFrame* frame = app().mainFrame()) frame->Close(true);
        pumpEvents(300);
        app().OnExit();
        started_ = false;
    }

    // Runs the application in a child that edits the robot's source and
    // is killed once its recovery copy is on disk.
    void runAndKill() {
        // A leftover marker would end the wait below at once, before the child has edited
        // anything.
        fs::remove(folder_.root / "ready");
        setenv(kFolderVariable, folder_.root.c_str(), 1);
        // The path /proc/self/exe names the running binary wherever it was started from. The
        // filter alone would not run a test whose name begins with DISABLED_, hence the extra
        // flag.
        std::vector<std::string> words = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=RecoveryTest.DISABLED_EditsUntilKilled"};
        // The pointers refer to the buffers of the strings in words, which must stay unchanged
        // until the spawn. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // posix_spawn() returns the error number itself, with 0 for success, and does not report
        // through errno.
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ), 0);
        unsetenv(kFolderVariable);
        // The child has two waits of up to 30 seconds each, 60 together, so 90 leaves another 30
        // for its start-up.
        const auto until = std::chrono::steady_clock::now() + 90s;
        int status = 0;
        bool ended = false;
        while (!fs::exists(folder_.root / "ready") && std::chrono::steady_clock::now() < until) {
            // With WNOHANG the call gives 0 while the child runs. Getting the child's id means
            // that it has ended and been reaped, so it must be neither killed nor waited for
            // again.
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        if (!ended) {
            // Reached on the marker and on the deadline alike. The blocking wait then reaps the
            // child and puts the way it ended into status.
            kill(child, SIGKILL);
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        fs::remove(folder_.root / "ready");
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended by itself: " << status;
    }

    // Has to be declared before folder_, whose initialiser calls temp_.path(); members are
    // initialised in order of declaration.
    testing::TempFolder temp_;
    RunFolder folder_{temp_.path()};
    DialogScript script_;
    bool started_ = false;
};

// The killed run: renames the robot and edits its source without saving,
// waits for the recovery copies and then for its end.
TEST_F(RecoveryTest, DISABLED_EditsUntilKilled) {
    // The fixture's SetUp() has also run in the child, but on a temporary folder of the child's
    // own. The variable names the parent's folder, and run.use() switches to it. Started without
    // the variable, the test fails here.
    const char* root = std::getenv(kFolderVariable);
    ASSERT_NE(root, nullptr);
    RunFolder run{fs::path(root)};
    run.use();
    delete wxXmlResource::Set(new wxXmlResource());
    app().setCommandLine({"vandu", "-f", run.project().string()});
    // startUp() would open the project in the fixture's folder, so its steps are repeated here for
    // the parent's. Setting started_ keeps TearDown() working if an assertion fails.
    started_ = app().OnInit();
    ASSERT_TRUE(started_);
    RobotPanel* panel = nullptr;
    // The robot's page may appear only after OnInit() has returned, so events are pumped until the
    // search finds it; the condition also stores the panel.
    ASSERT_TRUE(pumpUntil([&] { return (panel = findRobotPanel(app().mainFrame())) != nullptr; }, 30000));
    ASSERT_TRUE(testing::clickButton(*panel, "BUTTON_EDIT_SOURCE_FILES"));
    auto* editor = dynamic_cast<SourceEditorFrame*>(panel->editor());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->currentEdit(), nullptr);
    SourceEdit& edit = *editor->currentEdit();
    // Lines count from zero: 2 is the third line, the one with the inner closing brace. The text
    // goes in before it, at the place editedSource() computes.
    edit.GotoLine(2);
    edit.AddText(kTyped);
    // As typed into the page's name field.
    auto* name = dynamic_cast<wxTextCtrl*>(panel->FindWindow(XRCID("TEXT_ROBOT_NAME")));
    ASSERT_NE(name, nullptr);
    // ChangeValue() sends no text event, unlike SetValue(), so the setting itself is changed
    // through the controller on the next line.
    name->ChangeValue("Renamed");
    panel->controller().editRobotSettings(panel->robot(), [](RobotSettings& settings) { settings.name = "Renamed"; });
    ASSERT_TRUE(panel->controller().modified());
    // Looks into the copies and not just for them, because a copy could have been written before
    // the edit it should contain.
    const auto copied = [&run](const char* kind, const std::string& part) {
        for (const fs::path& copy : copiesIn(run.recovery(), kind))
            if (readAll(copy).find(part) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(pumpUntil([&] { return copied(".page", kTyped) && copied(".project", "Renamed"); }, 30000));
    // Comes only after both copies hold their edits, since the parent may kill at any moment from
    // here on. The parent tests that the file exists and does not read it.
    std::ofstream(run.root / "ready") << "copy written\n";
    // Until the end comes from outside.
    pumpUntil([] { return false; }, 120000);
    // Reached only if 120 seconds pass without a kill, which is longer than the parent's whole
    // wait of 90.
    FAIL() << "not killed";
}

// Finds the start of the third line: the first newline of kSource is at 23, the second at 65, so
// the text goes in at 66. This has to match the GotoLine(2) of the killed run.
std::string editedSource() {
    std::string text = kSource;
    const std::size_t third = text.find('\n', text.find('\n') + 1) + 1;
    return text.insert(third, kTyped);
}

// What the next start does with the killed run's text for each answer to
// "Recover unsaved changes?".
TEST_F(RecoveryTest, TextOfAKilledRunComesBackOnTheNextStart) {
    struct Case {
        const char* name;
        int answer;
        bool textBack;
        bool copyKept;  // for a later start
    };
    for (const Case& c : {Case{"Yes", wxID_YES, true, false}, Case{"No", wxID_NO, false, false},
                          Case{"Cancel", wxID_CANCEL, false, true}}) {
        SCOPED_TRACE(c.name);
        // Copies left by an earlier round would be offered to the child when it starts and would
        // upset the counts of one below.
        for (const char* kind : {".page", ".project"})
            for (const fs::path& copy : copiesIn(folder_.recovery(), kind)) fs::remove(copy);
        const std::string project = readAll(folder_.project());
        // A fatal assertion inside a helper only leaves the helper; this wrapper makes it end the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(runAndKill());
        ASSERT_EQ(copiesIn(folder_.recovery(), ".page").size(), 1u) << "the killed run's copy";
        ASSERT_EQ(copiesIn(folder_.recovery(), ".project").size(), 1u);
        EXPECT_EQ(readAll(folder_.source()), kSource) << "the file itself is untouched";
        EXPECT_EQ(readAll(folder_.project()), project);

        // Queued before the start because the question comes up while OnInit() is still running.
        script_.expect(DialogScript::reply(c.answer));
        ASSERT_TRUE(startUp());
        // The script lives through all three rounds and its record grows, so the last entry is the
        // one that belongs to this round.
        const std::size_t seen = script_.seen().size();
        ASSERT_GE(seen, 1u);
        EXPECT_EQ(script_.seen()[seen - 1].rfind("VANDU: Recover unsaved changes?", 0), 0u) << script_.seen()[seen - 1];
        EXPECT_NE(script_.seen()[seen - 1].find(folder_.source().string()), std::string::npos) << "names the file";
        EXPECT_NE(script_.seen()[seen - 1].find("the simulation " + folder_.project().string()), std::string::npos);
        ControllerCore& controller = app().controller()->core();
        ASSERT_NE(controller.simulation(), nullptr);
        ASSERT_EQ(controller.robots().size(), 1u);
        EXPECT_EQ(controller.robots()[0]->settings().name, c.textBack ? "Renamed" : "Sender");
        EXPECT_EQ(controller.modified(), c.textBack) << "the recovered simulation is not saved yet";
        EXPECT_EQ(controller.filePath(), folder_.project().string()) << "and it belongs to its file";
        EXPECT_EQ(readAll(folder_.project()), project);
        RobotPanel* panel = findRobotPanel(app().mainFrame());
        ASSERT_NE(panel, nullptr);
        // The cast of a null editor stays null, which is what the No and Cancel rounds expect.
        auto* editor = dynamic_cast<SourceEditorFrame*>(panel->editor());
        if (c.textBack) {
            ASSERT_NE(editor, nullptr) << "the robot's editor opens with the text";
            SourceEdit* edit = editor->currentEdit();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetText().utf8_string(), editedSource());
            EXPECT_TRUE(edit->modified());
            EXPECT_EQ(editor->notebook()->GetPageText(0), "*IrSender");
            EXPECT_EQ(readAll(folder_.source()), kSource) << "nothing written until saved";
            ASSERT_TRUE(edit->saveFile());
            EXPECT_EQ(readAll(folder_.source()), editedSource());
            EXPECT_TRUE(copiesIn(folder_.recovery(), ".page").empty()) << "saved: no copy left";
            // Saving the source clears only the page copy. The simulation still has its unsaved
            // name, so its project copy stays until the simulation is saved too.
            EXPECT_EQ(copiesIn(folder_.recovery(), ".project").size(), 1u) << "this run's own copy";
            ASSERT_TRUE(controller.saveSimulation(controller.filePath()));
            app().mainFrame()->updateProjectCopy();
            EXPECT_TRUE(copiesIn(folder_.recovery(), ".project").empty());
            EXPECT_NE(readAll(folder_.project()).find("Renamed"), std::string::npos);
        } else {
            EXPECT_EQ(editor, nullptr);
            EXPECT_EQ(copiesIn(folder_.recovery(), ".page").size(), c.copyKept ? 1u : 0u);
            EXPECT_EQ(copiesIn(folder_.recovery(), ".project").size(), c.copyKept ? 1u : 0u);
        }
        exitApplication();
        EXPECT_EQ(script_.unexpected(), 0);
        // The Yes round saved both files. They are put back after the exit so that the next child
        // starts from the original text and name.
        std::ofstream(folder_.source(), std::ios::binary) << kSource;
        std::ofstream(folder_.project(), std::ios::binary) << project;
    }
}

// Every close of the application that would drop an editor's unsaved text
// asks, with Cancel; Cancel keeps the application, the editor and the text.
TEST_F(RecoveryTest, CancelInAnEditorsQuestionKeepsTheApplicationOpen) {
    ASSERT_TRUE(startUp());
    RobotPanel* panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (panel = findRobotPanel(app().mainFrame())) != nullptr; }, 30000));
    ASSERT_TRUE(testing::clickButton(*panel, "BUTTON_EDIT_SOURCE_FILES"));
    auto* editor = dynamic_cast<SourceEditorFrame*>(panel->editor());
    ASSERT_NE(editor, nullptr);
    // Appended at the end and not on the third line, so the expected text is simply kSource
    // followed by kTyped.
    editor->currentEdit()->AppendText(kTyped);

    script_.expect(DialogScript::reply(wxID_CANCEL));
    // Without the force argument a close can be vetoed, and Close() returns false when it was.
    EXPECT_FALSE(app().mainFrame()->Close());
    pumpEvents(100);
    ASSERT_EQ(script_.seen().size(), 1u);
    EXPECT_EQ(script_.seen()[0].rfind("Close: Text is not saved, save before closing?", 0), 0u) << script_.seen()[0];
    ASSERT_NE(app().mainFrame(), nullptr);
    EXPECT_TRUE(app().mainFrame()->IsShown());
    EXPECT_EQ(panel->editor(), editor);
    EXPECT_EQ(editor->currentEdit()->GetText().utf8_string(), std::string(kSource) + kTyped);

    // Saved from the question, the close goes on.
    script_.expect(DialogScript::reply(wxID_YES));
    EXPECT_TRUE(app().mainFrame()->Close());
    EXPECT_EQ(readAll(folder_.source()), std::string(kSource) + kTyped);
    pumpEvents(300);
    // The frame is already closed, so only the rest of exitApplication() is done here. Clearing
    // started_ keeps TearDown() from calling OnExit() a second time.
    app().OnExit();
    started_ = false;
    EXPECT_EQ(script_.unexpected(), 0);
}

// The simulation's file dialogs start in the open simulation's folder, not
// in the working directory.
TEST_F(RecoveryTest, SimulationFileDialogsStartInTheProjectsFolder) {
    ASSERT_TRUE(startUp());
    std::vector<std::string> folders;
    // Notes the folder and cancels, so nothing is opened or saved. A dialog of another kind adds
    // no entry, and the comparison with two entries below then fails.
    const auto folderOf = [&folders](wxDialog& dialog) {
        if (auto* files = dynamic_cast<wxFileDialog*>(&dialog)) folders.push_back(files->GetDirectory().utf8_string());
        return static_cast<int>(wxID_CANCEL);
    };
    script_.expect(folderOf);
    script_.expect(folderOf);
    testing::sendCommand(*app().mainFrame(), "MENU_FILE_OPEN_SIMULATION");
    testing::sendCommand(*app().mainFrame(), "MENU_FILE_SAVE_SIMULATION_AS");
    EXPECT_EQ(folders, std::vector<std::string>(2, folder_.project().parent_path().string()));
    EXPECT_EQ(script_.unexpected(), 0);
}

}  // namespace
}  // namespace vandu
