#include "base/MediaPaths.h"
#include "gui/NumberText.h"
#include "gui/RcxLcdView.h"
#include "gui/RobotPanel.h"
#include "gui/RobotSettingsDialog.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"
#include "tests/gui/RobotWindowWorld.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/xrc/xmlres.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

// The robot panel in the main window's robot notebook, with the real
// controller, the engine rendering and real programs.
namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::RobotWindowWorld;
using testing::pumpEvents;
using testing::pumpUntil;
using testing::sendCommand;

// The image for tests that need a program which loads and runs. The log tests rely on its exact
// output, a count from 0 to 20, so another program here means new expected lines there.
const std::string kCounter = VANDU_EXAMPLES_DIR "/LcdCounter.emu";

// The controls whose enabling the panel manages, in a fixed order.
const std::array<const char*, 10> kButtons = {
    "BUTTON_ROBOT_COLOUR",    "BUTTON_PLACE_ROBOT",  "BUTTON_START_SIMULATION", "BUTTON_STOP_SIMULATION",
    "BUTTON_PAUSE_SIMULATION", "BUTTON_SHOW_ROBOT",  "BUTTON_MANUAL_ROBOT",     "BUTTON_EDIT_SOURCE_FILES",
    "BUTTON_LOAD_BINARY",     "BUTTON_EDIT_SETTINGS"};

class RobotPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops answers and messages left by the test before; a leftover answer would turn a
        // dialog meant to be cancelled into an accepted one.
        RobotWindowWorld::prompts().reset();
        robot = &RobotWindowWorld::addRobot();
        panel = addPanel(*robot);
    }

    void TearDown() override {
        RobotWindowWorld::controller().configureWorld();  // back to Ready
        wxNotebook& book = RobotWindowWorld::notebook();
        for (RobotPanel* each : panels) book.DeletePage(static_cast<std::size_t>(book.FindPage(each)));
        RobotPanel::setSourceEditorOpener(nullptr);
        RobotPanel::setSourceLineOpener(nullptr);
    }

    RobotPanel* addPanel(Robot& shown) {
        auto* made = new RobotPanel(&RobotWindowWorld::notebook(), shown, RobotWindowWorld::controller());
        RobotWindowWorld::notebook().AddPage(made, "robot", true);
        panels.push_back(made);
        pumpEvents(20ms);
        return made;
    }

    // Searches below the given panel, so equal names in several panels don't mix. XRCID hands out
    // a fresh ID for a name no layout has, so a misspelt name ends in a null result here and not
    // in an error.
    static wxWindow* control(RobotPanel& in, const char* name) { return in.FindWindow(XRCID(name)); }
    // A control that is absent or not a text field gives "<missing>", which fails the caller's
    // comparison with a readable value instead of dereferencing null.
    std::string text(const char* name) const {
        auto* field = dynamic_cast<wxTextCtrl*>(control(*panel, name));
        return field != nullptr ? field->GetValue().utf8_string() : "<missing>";
    }
    // Which of kButtons are enabled, as a string of 1 and 0.
    static std::string enabling(RobotPanel& of) {
        // Position i stands for kButtons[i], so tests can compare the whole panel at once or cut
        // out a part with substr.
        std::string flags;
        for (const char* name : kButtons) {
            wxWindow* button = control(of, name);
            // IsThisEnabled reads the button's own flag and ignores a disabled parent. A missing
            // button becomes '?', which matches no expected string.
            flags += button == nullptr ? '?' : button->IsThisEnabled() ? '1' : '0';
        }
        return flags;
    }
    // Looks at the read-only property, not at enabling. A missing field counts as not editable.
    bool nameEditable() const {
        auto* name = dynamic_cast<wxTextCtrl*>(control(*panel, "TEXT_ROBOT_NAME"));
        return name != nullptr && name->IsEditable();
    }

    // Belongs to the shared world; the fixture holds a plain pointer and doesn't delete it.
    Robot* robot = nullptr;
    // The page made by SetUp. It dangles once its page is deleted.
    RobotPanel* panel = nullptr;
    // Every page made through addPanel, the first one included, for TearDown to delete.
    std::vector<RobotPanel*> panels;
};

TEST_F(RobotPanelTest, LayoutHasEveryControlTheCodeUses) {
    for (const char* name : kButtons) EXPECT_NE(control(*panel, name), nullptr) << name;
    for (const char* name : {"TEXT_ROBOT_NAME", "TEXT_ROBOT_COLOUR", "TEXT_PROGRAM_BINARY", "TEXT_POSITION_X",
                             "TEXT_POSITON_Z", "PANEL_RCX_VIEW"})
        EXPECT_NE(control(*panel, name), nullptr) << name;
    // The placeholder is hidden and disabled; the log took its place.
    wxWindow* placeholder = control(*panel, "MultiTextRobotLog");
    // Asserted, not expected, because the following lines dereference the pointer.
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->IsShown());
    EXPECT_FALSE(placeholder->IsThisEnabled());
    ASSERT_NE(panel->log(), nullptr);
    EXPECT_TRUE(panel->log()->IsShown());
    EXPECT_TRUE(panel->log()->IsMultiLine());
    // "text" is the name wxTextCtrl takes by default. The log doesn't carry the placeholder's
    // name, so looking that name up still finds the placeholder.
    EXPECT_EQ(panel->log()->GetName(), "text");
    EXPECT_EQ(panel->log()->GetParent(), placeholder->GetParent());
    // A control that the layout doesn't size would stay a small box; more than 50 pixels shows
    // that the log received room.
    EXPECT_GT(panel->log()->GetSize().GetHeight(), 50);
    ASSERT_NE(panel->lcdView(), nullptr);
    EXPECT_EQ(panel->lcdView()->GetParent(), control(*panel, "PANEL_RCX_VIEW"));
    // The panel fits the main window's left notebook.
    EXPECT_LE(panel->GetBestSize().GetWidth(), 380);
}

// Each controller state, reached through the real controller, which tells
// the panel; "keep" shows as the value the state before left.
TEST_F(RobotPanelTest, EnablingFollowsTheControllerState) {
    struct Step {
        const char* state;
        std::function<void()> reach;
        const char* buttons;  // kButtons order: colour place start stop pause show manual sources load settings
        bool nameEditable;
    };
    ControllerCore& controller = RobotWindowWorld::controller();
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    const std::vector<Step> steps = {
        {"Ready", [] {}, "1100011011", true},
        {"Configure", [&] { controller.configureRobot(); }, "1000000011", true},
        {"Ready again", [&] { controller.configureWorld(); }, "1100011011", true},
        {"Running", [&] { controller.startSimulation(); }, "0001110000", false},
        {"Ready after running", [&] { controller.configureWorld(); }, "1100011011", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        step.reach();
        if (std::string(step.state) == "Running") {
            ASSERT_TRUE(pumpUntil([&] { return enabling(*panel) == step.buttons; })) << enabling(*panel);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return robot->emulator().state() != EmulatorState::ProgramRunning; }));
            pumpEvents(50ms);
            EXPECT_EQ(enabling(*panel), step.buttons);
        }
        EXPECT_EQ(nameEditable(), step.nameEditable);
    }
    // Without a simulation every control keeps what it had.
    const std::string before = enabling(*panel);
    panel->showState(ControllerState::NoSimulation);
    EXPECT_EQ(enabling(*panel), before);
}

TEST_F(RobotPanelTest, ReadyShowsTheProgramImageAndTheStartPosition) {
    robot->settings().programBinary = "/some/where/Program.emu";
    robot->settings().position = Vector3f{12.5f, 1.0f, -3.25f};
    RobotWindowWorld::controller().notifyListeners();
    EXPECT_EQ(text("TEXT_PROGRAM_BINARY"), "/some/where/Program.emu");
    EXPECT_EQ(text("TEXT_POSITION_X"), "12.500000");
    EXPECT_EQ(text("TEXT_POSITON_Z"), "-3.250000");
    // Place sets the start position: the fields take no typing and look it,
    // in the panel's colour and with a tip that says where it comes from.
    for (const char* name : {"TEXT_POSITION_X", "TEXT_POSITON_Z"}) {
        SCOPED_TRACE(name);
        auto* field = dynamic_cast<wxTextCtrl*>(control(*panel, name));
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->IsEditable());
        EXPECT_EQ(field->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        EXPECT_NE(field->GetToolTipText().Find("Place"), wxNOT_FOUND);
    }
}

// While running, Start, Stop and Pause follow the program's own state, told
// by the Emulator's state events; a robot without a program offers none.
TEST_F(RobotPanelTest, ProgramButtonsFollowTheProgramWhileRunning) {
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    Robot& idle = RobotWindowWorld::addRobot();
    RobotPanel* idlePanel = addPanel(idle);
    auto program = [&] { return enabling(*panel).substr(2, 3); };  // start stop pause

    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    EXPECT_TRUE(pumpUntil([&] { return program() == "011"; })) << program();
    EXPECT_EQ(enabling(*idlePanel).substr(2, 3), "000");

    // Paused: Start goes on, Stop ends it.
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_PAUSE_SIMULATION"));
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramPaused);
    EXPECT_TRUE(pumpUntil([&] { return program() == "110"; })) << program();

    ASSERT_TRUE(sendCommand(*panel, "BUTTON_START_SIMULATION"));
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramRunning);
    EXPECT_TRUE(pumpUntil([&] { return program() == "011"; })) << program();

    ASSERT_TRUE(sendCommand(*panel, "BUTTON_STOP_SIMULATION"));
    EXPECT_TRUE(pumpUntil([&] { return robot->emulator().state() == EmulatorState::ProgramLoaded; }));
    EXPECT_TRUE(pumpUntil([&] { return program() == "100"; })) << program();

    ASSERT_TRUE(sendCommand(*panel, "BUTTON_START_SIMULATION"));
    EXPECT_TRUE(pumpUntil([&] { return program() == "011"; })) << program();
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_PAUSE_SIMULATION"));
    EXPECT_TRUE(pumpUntil([&] { return program() == "110"; })) << program();
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_STOP_SIMULATION"));
    EXPECT_TRUE(pumpUntil([&] { return robot->emulator().state() == EmulatorState::ProgramLoaded; }));
    EXPECT_TRUE(pumpUntil([&] { return program() == "100"; })) << program();
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());

    // Start on a robot without a program: its message, nothing else.
    ASSERT_TRUE(sendCommand(*idlePanel, "BUTTON_START_SIMULATION"));
    EXPECT_EQ(RobotWindowWorld::prompts().messages, std::vector<std::string>{"Robot Not Ready"});
    EXPECT_EQ(idle.emulator().state(), EmulatorState::Stopped);
}

// The lines the program logs, in order, each on a line of its own.
TEST_F(RobotPanelTest, LogFillsFromTheRunningProgram) {
    auto* trace = dynamic_cast<wxCheckBox*>(control(*panel, "CHECKBOX_LOG_TRACE"));
    ASSERT_NE(trace, nullptr);
    trace->SetValue(true);
    ASSERT_TRUE(sendCommand(*panel, "CHECKBOX_LOG_TRACE", wxEVT_CHECKBOX));
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    ASSERT_TRUE(pumpUntil([&] { return panel->log()->GetValue().Contains("Engine finished."); }))
        << panel->log()->GetValue();

    const wxString log = panel->log()->GetValue();
    EXPECT_TRUE(log.EndsWith("\n"));
    std::vector<std::string> lines;
    wxStringTokenizer tokens(log, "\n", wxTOKEN_RET_EMPTY);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken().utf8_string());
    std::vector<std::string> expected = {"Engine starting."};
    for (int i = 0; i <= 20; ++i) {
        expected.push_back("Set LCD Number (unsigned) " + std::to_string(i));
        expected.push_back("Refresh LCD Display");
    }
    expected.push_back("Counted to 20");
    expected.push_back("Engine finished.");
    std::size_t next = 0;
    for (const std::string& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    EXPECT_EQ(next, expected.size()) << "missing in order: " << (next < expected.size() ? expected[next] : "");
    EXPECT_TRUE(robot->emulator().takeLogLines().empty());
}

struct LoadCase {
    const char* name;
    std::string path;  // absolute, or the name of a file written with content
    std::string content;
    bool loads;
    std::string reason;  // what the message says after its first line

    // Writes the file when the test asks, not when the cases are built. The path must not be
    // empty, because its first character decides.
    std::string file() const {
        return path.front() == '/' ? path : RobotWindowWorld::writeFile(path, content);
    }
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class RobotPanelLoadTest : public RobotPanelTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RobotPanelLoadTest, LoadBinaryLoadsTheChosenImageOrSaysItCannot) {
    const LoadCase& c = GetParam();
    const std::string path = c.file();
    const std::string previous = VANDU_EXAMPLES_DIR "/ThreadDemo.emu";
    robot->settings().programBinary = previous;
    ASSERT_TRUE(robot->loadProgram());
    RobotWindowWorld::prompts().files = {path};
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_LOAD_BINARY"));

    ASSERT_EQ(RobotWindowWorld::prompts().fileQuestions.size(), 1u);
    EXPECT_EQ(RobotWindowWorld::prompts().fileQuestions[0].title, "Open file");
    EXPECT_EQ(RobotWindowWorld::prompts().fileQuestions[0].filter, "LeJos Binary|*.emu|All Files|*.*");
    if (c.loads) {
        EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
        EXPECT_EQ(robot->settings().programBinary, path);
        EXPECT_EQ(text("TEXT_PROGRAM_BINARY"), path);
        EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
    } else {
        // The robot keeps the program it had, and the message says why.
        ASSERT_EQ(RobotWindowWorld::prompts().messages.size(), 1u);
        const std::string& message = RobotWindowWorld::prompts().messages[0];
        EXPECT_EQ(message.rfind("Error Loading Binary: Is it correctly compiled?\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(robot->settings().programBinary, previous);
        EXPECT_EQ(text("TEXT_PROGRAM_BINARY"), previous);
        EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
        EXPECT_EQ(robot->emulator().programPath(), previous);
    }
    // The panel stays usable: the same buttons as before in Ready.
    EXPECT_EQ(enabling(*panel), "1100011011");
}

INSTANTIATE_TEST_SUITE_P(
    Images, RobotPanelLoadTest,
    ::testing::Values(LoadCase{"ExampleProgram", kCounter, "", true, ""},
                      LoadCase{"TextFile", "notes.emu", "not a program image\n", false, "bad magic number"},
                      LoadCase{"EmptyFile", "empty.emu", "", false, "shorter than its header"},
                      LoadCase{"MissingFile", VANDU_ROBOT_WINDOW_TEST_DIR "/no-such-file.emu", "", false,
                               "No such file: " VANDU_ROBOT_WINDOW_TEST_DIR "/no-such-file.emu"},
                      LoadCase{"Folder", VANDU_ROBOT_WINDOW_TEST_DIR, "", false, "is not a regular file"}),
    [](const ::testing::TestParamInfo<LoadCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Splits like strtok: empty lines vanish, and the newline at the end adds no extra entry. Use it
// where blank lines don't matter.
std::vector<std::string> linesOf(const wxString& text) {
    std::vector<std::string> lines;
    wxStringTokenizer tokens(text, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken().utf8_string());
    return lines;
}

// Binary mode keeps line ends as they are on disk, so the result compares byte for byte. A file
// that can't be opened reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trace choice shows what the program printed (its text and display
// numbers) or everything; the log can be saved and cleared.
TEST_F(RobotPanelTest, LogShowsTheProgramsOutputOrEverythingAndCanBeSavedAndCleared) {
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    ASSERT_TRUE(pumpUntil([&] { return robot->emulator().state() == EmulatorState::ProgramLoaded &&
                                       panel->log()->GetValue().Contains("Counted to 20"); }))
        << panel->log()->GetValue();

    auto* trace = dynamic_cast<wxCheckBox*>(control(*panel, "CHECKBOX_LOG_TRACE"));
    ASSERT_NE(trace, nullptr);
    EXPECT_FALSE(trace->GetValue()) << "the program's output shows at first";
    std::vector<std::string> output;
    for (int i = 0; i <= 20; ++i) output.push_back("Set LCD Number (unsigned) " + std::to_string(i));
    output.push_back("Counted to 20");
    EXPECT_EQ(linesOf(panel->log()->GetValue()), output);
    trace->SetValue(true);
    ASSERT_TRUE(sendCommand(*panel, "CHECKBOX_LOG_TRACE", wxEVT_CHECKBOX));
    ASSERT_TRUE(pumpUntil([&] { return panel->log()->GetValue().Contains("Engine finished."); }))
        << panel->log()->GetValue();
    // The reload after the program's end goes on logging for a moment (and
    // longer on a slow or sanitized build): take the log once it is quiet.
    wxString everything = panel->log()->GetValue();
    for (int quiet = 0, round = 0; quiet < 3 && round < 50; ++round) {
        pumpEvents(300ms);
        const wxString now = panel->log()->GetValue();
        quiet = now == everything ? quiet + 1 : 0;
        everything = now;
    }
    EXPECT_GT(linesOf(everything).size(), output.size());
    trace->SetValue(false);
    ASSERT_TRUE(sendCommand(*panel, "CHECKBOX_LOG_TRACE", wxEVT_CHECKBOX));
    EXPECT_EQ(linesOf(panel->log()->GetValue()), output);

    trace->SetValue(true);
    ASSERT_TRUE(sendCommand(*panel, "CHECKBOX_LOG_TRACE", wxEVT_CHECKBOX));
    EXPECT_EQ(panel->log()->GetValue(), everything);

    // Saved as shown; a file that cannot be written is reported.
    const std::string saved = RobotWindowWorld::writeFile("saved-log.txt", "old content");
    const std::string unwritable = VANDU_ROBOT_WINDOW_TEST_DIR "/no-such-folder/log.txt";
    RobotWindowWorld::prompts().saveFiles = {saved, unwritable};
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_SAVE_LOG"));
    ASSERT_EQ(RobotWindowWorld::prompts().saveQuestions.size(), 1u);
    EXPECT_EQ(RobotWindowWorld::prompts().saveQuestions[0].title, "Save log");
    EXPECT_EQ(fileText(saved), everything.utf8_string());
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_SAVE_LOG"));
    EXPECT_EQ(RobotWindowWorld::prompts().messages,
              std::vector<std::string>{"Could not save the log to " + unwritable});
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_SAVE_LOG"));  // cancelled: nothing happens
    EXPECT_EQ(RobotWindowWorld::prompts().messages.size(), 1u);

    ASSERT_TRUE(sendCommand(*panel, "BUTTON_CLEAR_LOG"));
    EXPECT_EQ(panel->log()->GetValue(), "");
    robot->emulator().log(0, "after clearing");  // the trace shows
    EXPECT_TRUE(pumpUntil([&] { return panel->log()->GetValue() == "after clearing\n"; })) << panel->log()->GetValue();
}

// On simulated time each line starts with the simulated time of the step it
// was logged in, as vandu-sim's log writes it.
TEST_F(RobotPanelTest, OnSimulatedTimeLogLinesStartWithTheirStepsTime) {
    RunPlan plan;
    plan.simulatedTime = true;
    RobotWindowWorld::controller().setRunPlan(plan);
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    const bool counted = pumpUntil([&] { return panel->log()->GetValue().Contains("Counted to 20"); });
    RobotWindowWorld::controller().configureWorld();
    RobotWindowWorld::controller().setRunPlan(RunPlan{});
    ASSERT_TRUE(counted) << panel->log()->GetValue();

    const std::vector<std::string> lines = linesOf(panel->log()->GetValue());
    ASSERT_EQ(lines.size(), 22u);
    unsigned lastMs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned seconds = 0, ms = 0;
        int read = 0;
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%u.%3u %n", &seconds, &ms, &read), 2) << lines[i];
        const std::string said = lines[i].substr(std::size_t(read));
        EXPECT_EQ(said, i < 21 ? "Set LCD Number (unsigned) " + std::to_string(i) : std::string("Counted to 20"));
        const unsigned at = seconds * 1000 + ms;
        // Steps are 10 ms long, and time goes forward.
        EXPECT_EQ(at % 10, 0u) << lines[i];
        EXPECT_GE(at, lastMs) << lines[i];
        lastMs = at;
    }
    EXPECT_GT(lastMs, 0u);
}

// An uncaught exception's chain of calls stays on the robot's page until the
// next start; a line that names a source place opens the editor there.
TEST_F(RobotPanelTest, UncaughtExceptionShowsUntilTheNextStartAndOpensItsSource) {
    std::vector<std::pair<std::string, int>> opened;
    RobotPanel::setSourceLineOpener([&](RobotPanel& asking, const std::string& file, int line) {
        EXPECT_EQ(&asking, panel);
        opened.emplace_back(file, line);
    });
    EXPECT_EQ(panel->shownException(), "");
    const std::string report = "Crash$Oops in Crash.fail (Crash.java:7)\n    called from Crash.main (Crash.java:11)";
    robot->emulator().noteUncaughtException("Crash$Oops", report);
    panel->refresh();
    EXPECT_EQ(panel->shownException(), report);

    EXPECT_TRUE(panel->openSourceOfLine("    called from Crash.main (Crash.java:11)"));
    EXPECT_TRUE(panel->openSourceOfLine("Crash$Oops in Crash.fail (Crash.java:7)"));
    EXPECT_FALSE(panel->openSourceOfLine("Set LCD Number (unsigned) 42"));
    EXPECT_FALSE(panel->openSourceOfLine("Chatty.<init> (Chatty.java)"));
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"Crash.java", 11}, {"Crash.java", 7}}));

    // Without a debug map the page still names the exception.
    robot->emulator().noteUncaughtException("class 10");
    panel->refresh();
    EXPECT_EQ(panel->shownException(), "Uncaught class 10");

    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    EXPECT_TRUE(pumpUntil([&] { return panel->shownException().empty(); })) << panel->shownException();
}

// A program that logs without pause: the panel keeps the newest lines and
// says how many older ones it dropped.
TEST_F(RobotPanelTest, LogKeepsTheNewestLinesAndCountsTheDropped) {
    const std::size_t extra = 1234;
    const std::size_t total = LogBuffer::kCapacity + extra;
    for (std::size_t i = 0; i < total; ++i) robot->emulator().log(0, "line " + std::to_string(i), LogKind::Output);
    const std::string last = "line " + std::to_string(total - 1);
    ASSERT_TRUE(pumpUntil([&] { return panel->log()->GetValue().EndsWith(last + "\n"); }));
    const std::vector<std::string> lines = linesOf(panel->log()->GetValue());
    ASSERT_EQ(lines.size(), LogBuffer::kCapacity + 1);
    EXPECT_EQ(lines[0], "[" + std::to_string(extra) + " older lines dropped]");
    EXPECT_EQ(lines[1], "line " + std::to_string(extra));
    EXPECT_EQ(lines.back(), last);
}

// The panel's name field shows the robot's name from the start, even before
// the notebook selects its page.
TEST_F(RobotPanelTest, NameFieldShowsTheNameFromTheStart) {
    EXPECT_EQ(text("TEXT_ROBOT_NAME"), robot->settings().name);
}

TEST_F(RobotPanelTest, CancelledDialogsChangeNothing) {
    robot->settings().programBinary = kCounter;
    const Colour colour = robot->settings().colour;
    // No answers are queued, so both dialogs count as cancelled.
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_LOAD_BINARY"));
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_ROBOT_COLOUR"));
    EXPECT_EQ(robot->settings().programBinary, kCounter);
    EXPECT_EQ(robot->settings().colour, colour);
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
}

// The material the robot's body shows its colour with in the world.
std::string worldColourMaterial(const Robot& robot) {
    std::string material;
    RobotWindowWorld::controller().runExclusive([&] {
        for (const auto& named : Ogre::Root::getSingleton().getSceneManagers()) {
            Ogre::SceneManager* manager = named.second;
            if (!manager->hasEntity(robot.id() + "_Entity")) continue;
            Ogre::Entity* entity = manager->getEntity(robot.id() + "_Entity");
            if (entity->getNumSubEntities() > 3) material = entity->getSubEntity(3)->getMaterialName();
        }
    });
    return material;
}

// The colour is chosen in the robot studio or right on the page while the
// world is configured; the world shows it at once in the second case.
TEST_F(RobotPanelTest, ChosenColourBecomesTheRobotColourAndTheSwatch) {
    ControllerCore& controller = RobotWindowWorld::controller();
    const struct {
        const char* where;
        std::function<void()> reach;
        wxColour chosen;
        Colour expected;
        const char* worldMaterial;  // null: not looked at (the studio shows it)
    } cases[] = {
        {"the robot studio", [&] { controller.configureRobot(); }, wxColour(255, 0, 0), {1, 0, 0, 1}, nullptr},
        {"the world's configuration", [&] { controller.configureWorld(); }, wxColour(0, 0, 255), {0, 0, 1, 1},
         "roboColour_rgb_001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        c.reach();
        pumpEvents(50ms);
        wxWindow* button = control(*panel, "BUTTON_ROBOT_COLOUR");
        ASSERT_TRUE(button->IsThisEnabled());
        RobotWindowWorld::prompts().colourTitles.clear();
        RobotWindowWorld::prompts().colours = {c.chosen};
        ASSERT_TRUE(sendCommand(*panel, "BUTTON_ROBOT_COLOUR"));
        EXPECT_EQ(RobotWindowWorld::prompts().colourTitles, std::vector<std::string>{"Choose the background colour"});
        EXPECT_EQ(robot->settings().colour, c.expected);
        EXPECT_EQ(control(*panel, "TEXT_ROBOT_COLOUR")->GetBackgroundColour(), c.chosen);
        if (c.worldMaterial != nullptr) {
            EXPECT_EQ(worldColourMaterial(*robot), c.worldMaterial);
        }
    }
    // While running the button is off and its tip says why.
    ASSERT_TRUE(controller.startSimulation());
    pumpEvents(50ms);
    wxWindow* button = control(*panel, "BUTTON_ROBOT_COLOUR");
    EXPECT_FALSE(button->IsThisEnabled());
    ASSERT_NE(button->GetToolTip(), nullptr);
    EXPECT_TRUE(button->GetToolTipText().Contains("Configure world")) << button->GetToolTipText();
}

// A typed name counts once Enter is pressed or the field is left (Tab, a
// click elsewhere); typing alone changes nothing.
TEST_F(RobotPanelTest, NameChangesOnEnterOrLeavingTheFieldAndRenamesTheSelectedPage) {
    wxNotebook& book = RobotWindowWorld::notebook();
    const std::size_t page = static_cast<std::size_t>(book.FindPage(panel));
    ASSERT_EQ(book.GetSelection(), static_cast<int>(page));
    auto* name = dynamic_cast<wxTextCtrl*>(control(*panel, "TEXT_ROBOT_NAME"));
    ASSERT_NE(name, nullptr);
    const struct {
        const char* how;
        std::function<void()> commit;
        const char* typed;
    } cases[] = {
        {"Enter", [&] { ASSERT_TRUE(sendCommand(*panel, "TEXT_ROBOT_NAME", wxEVT_TEXT_ENTER)); }, "Rover"},
        {"leaving the field",
         [&] {
             wxFocusEvent left(wxEVT_KILL_FOCUS, name->GetId());
             left.SetEventObject(name);
             name->GetEventHandler()->ProcessEvent(left);
         },
         "Scout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string before = robot->settings().name;
        name->SetValue(c.typed);  // typing
        pumpEvents(20ms);
        EXPECT_EQ(robot->settings().name, before);
        c.commit();
        EXPECT_EQ(robot->settings().name, c.typed);
        EXPECT_EQ(book.GetPageText(page), c.typed);
        EXPECT_EQ(name->GetValue(), c.typed);
    }
}

// The keys under the display, clicked: while the simulation runs, On-Off
// stops the program and Run starts the loaded one; otherwise they only
// reach the program.
TEST_F(RobotPanelTest, RunAndOnOffKeysStartAndStopTheProgramWhileRunning) {
    robot->settings().programBinary = kCounter;
    ASSERT_TRUE(robot->loadProgram());
    RcxLcdView* view = panel->lcdView();
    ASSERT_NE(view, nullptr);
    auto click = [view](unsigned key) {
        const wxPoint at = view->keyRect(key).GetPosition() + wxPoint(4, 4);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(at);
        view->GetEventHandler()->ProcessEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(at);
        view->GetEventHandler()->ProcessEvent(up);
    };
    auto programIs = [&](EmulatorState state) { return pumpUntil([&] { return robot->emulator().state() == state; }); };

    click(kButtonRun);  // the world is configured: nothing starts
    pumpEvents(100ms);
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);

    ASSERT_TRUE(RobotWindowWorld::controller().startSimulation());
    ASSERT_TRUE(programIs(EmulatorState::ProgramRunning));
    const struct {
        unsigned key;
        EmulatorState after;
    } steps[] = {
        {kButtonOnOff, EmulatorState::ProgramLoaded},
        {kButtonOnOff, EmulatorState::ProgramLoaded},
        {kButtonRun, EmulatorState::ProgramRunning},
        {kButtonOnOff, EmulatorState::ProgramLoaded},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        click(step.key);
        EXPECT_TRUE(programIs(step.after)) << static_cast<int>(robot->emulator().state());
    }
    EXPECT_TRUE(RobotWindowWorld::prompts().messages.empty());
}

// Placing happens on the render thread; a second later the panel reads the
// robot again by itself.
TEST_F(RobotPanelTest, PlaceRefreshesThePanelASecondLater) {
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_PLACE_ROBOT"));
    pumpEvents(300ms);
    auto* x = dynamic_cast<wxTextCtrl*>(control(*panel, "TEXT_POSITION_X"));
    ASSERT_NE(x, nullptr);
    // ChangeValue sends no event. The marker shows whether the panel has rewritten the field
    // since.
    x->ChangeValue("stale");
    pumpEvents(300ms);
    // About 600 ms after the command, still inside the second. The wait below allows 1500 ms more.
    EXPECT_EQ(text("TEXT_POSITION_X"), "stale");
    EXPECT_TRUE(pumpUntil([&] { return text("TEXT_POSITION_X") != "stale"; }, 1500ms));
    EXPECT_EQ(text("TEXT_POSITION_X"), formatFixed(robot->settings().position.x));
}

// The settings dialog runs modally over the panel; what it changed shows
// in the panel when it ends.
TEST_F(RobotPanelTest, EditSettingsRunsTheDialogModallyAndShowsItsChanges) {
    bool answered = false;
    // Has to be queued before the command, because the command doesn't return while the dialog is
    // modal. The lambda then runs in the dialog's own event loop, and its reference to answered
    // stays valid for that time.
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<RobotSettingsDialog*>(window);
            // Skips the main frame and any settings dialog that isn't the one running now.
            if (dialog == nullptr || !dialog->IsModal()) continue;
            auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(XRCID("TEXT_ROBOT_NAME")));
            if (name != nullptr) name->SetValue("Renamed");
            answered = sendCommand(*dialog, "BUTTON_SETTINGS_DONE");
        }
    });
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_EDIT_SETTINGS"));
    // False would mean that the lambda found no modal dialog or that its Done button was missing.
    EXPECT_TRUE(answered);
    EXPECT_EQ(robot->settings().name, "Renamed");
    wxNotebook& book = RobotWindowWorld::notebook();
    EXPECT_EQ(book.GetPageText(static_cast<std::size_t>(book.FindPage(panel))), "Renamed");
    EXPECT_EQ(text("TEXT_ROBOT_NAME"), "Renamed");
}

TEST_F(RobotPanelTest, EditSourcesAsksTheInstalledEditorOpener) {
    EXPECT_FALSE(control(*panel, "BUTTON_EDIT_SOURCE_FILES")->IsThisEnabled());
    std::vector<RobotPanel*> opened;
    RobotPanel::setSourceEditorOpener([&](RobotPanel& asking) { opened.push_back(&asking); });
    // Has the panel work out its buttons again now that there is an opener.
    panel->refresh();
    EXPECT_TRUE(control(*panel, "BUTTON_EDIT_SOURCE_FILES")->IsThisEnabled());
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_EDIT_SOURCE_FILES"));
    EXPECT_EQ(opened, std::vector<RobotPanel*>{panel});
}

// Without their layouts the windows are empty but work: nothing to find,
// nothing crashes.
TEST_F(RobotPanelTest, WindowsWithoutTheirLayoutsStayUsable) {
    // As the test program loaded them at start.
    const std::vector<std::string> layouts = {normalisePath(VANDU_MEDIA_DIR "/xrc/RobotPanel.xrc"),
                                              normalisePath(VANDU_MEDIA_DIR "/xrc/RobotSettingsDialog.xrc")};
    for (const std::string& layout : layouts) ASSERT_TRUE(wxXmlResource::Get()->Unload(layout));
    wxLogNull noLogWindow;  // the toolkit reports each missing layout
    RobotPanel* bare = addPanel(*robot);
    EXPECT_EQ(bare->log(), nullptr);
    EXPECT_EQ(bare->lcdView(), nullptr);
    for (ControllerState state : {ControllerState::Configure, ControllerState::Ready, ControllerState::Running})
        bare->showState(state);
    robot->emulator().log(0, "a line");
    pumpEvents(20ms);
    EXPECT_TRUE(robot->emulator().takeLogLines().empty());
    {
        RobotSettingsDialog dialog(&RobotWindowWorld::frame(), *robot, RobotWindowWorld::controller());
        EXPECT_FALSE(sendCommand(dialog, "BUTTON_SETTINGS_DONE"));
    }
    for (const std::string& layout : layouts) ASSERT_TRUE(wxXmlResource::Get()->Load(layout));
}

TEST_F(RobotPanelTest, EditorFrameRegistersAndGoesWithThePanel) {
    // Has no parent window, so nothing but the panel can take it down here.
    auto* editorFrame = new wxFrame(nullptr, wxID_ANY, "Source Code Editor");
    bool frameGone = false;
    editorFrame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        // Destroy events travel up from child windows too, so the handler must check that it is
        // the frame itself that goes.
        if (event.GetEventObject() == editorFrame) frameGone = true;
        event.Skip();
    });
    panel->setEditor(editorFrame, true);
    EXPECT_EQ(panel->editor(), editorFrame);
    wxNotebook& book = RobotWindowWorld::notebook();
    book.DeletePage(static_cast<std::size_t>(book.FindPage(panel)));
    // The panel is gone already; TearDown must not look for its page.
    panels.clear();
    // No events were pumped since the deletion, so the frame has to go within it and not at some
    // later idle time.
    EXPECT_TRUE(frameGone);
}

}  // namespace
}  // namespace vandu
