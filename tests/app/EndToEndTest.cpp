#include <OgreVector3.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "gui/RobotPanel.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "physics/RigidBody.h"
#include "physics/RobotVehicle.h"
#include "rcx/Emulator.h"
#include "render/KeyCode.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/gui/ScriptedPrompts.h"
#include "tests/support/MediaCopy.h"

// The whole application as a user drives it, in-process on an X server:
// first start with an empty configuration, New, two robots placed apart
// with programs loaded, a run in which both drive, show their numbers and
// log, stop, Save as, Close, Open, Remove, Configure robot and back, Exit.
// Screenshots of the steps are kept in app-artifacts/ of the build folder.
namespace vandu {
namespace {

using testing::DialogScript;
using testing::pumpEvents;
using testing::pumpUntil;
using testing::ScriptedPrompts;
using testing::sendCommand;

VanduApp& app() { return static_cast<VanduApp&>(*wxTheApp); }
ControllerCore& controller() { return app().controller()->core(); }

void screenshot(const char* name) { testing::keepScreenshot(std::string(VANDU_APP_ARTIFACTS "/") + name); }

// Where a placed robot's chassis is now. The render thread steps it; read
// it while no program drives the robot, or between frames.
Ogre::Vector3 chassisPosition(Robot& robot) {
    RobotBody* body = robot.body();
    return body != nullptr && body->vehicle() != nullptr ? body->vehicle()->chassis().position()
                                                         : Ogre::Vector3(1e9, 1e9, 1e9);
}

// The panel's log as it shows (a page that is not selected shows it once
// it is).
std::string logText(RobotPanel& panel) { return panel.logText(); }

// Sends a mouse event of the given type to the window, left button as given.
void sendMouse(wxWindow& window, wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent mouse(type);
    mouse.m_x = x;
    mouse.m_y = y;
    mouse.m_leftDown = leftDown;
    mouse.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(mouse);
}

void sendKey(wxWindow& window, wxEventType type, int key) {
    wxKeyEvent press(type);
    press.m_keyCode = key;
    press.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(press);
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigStore::setLocation(temp.file("VANDU.conf"));
        UserPrompts::install(&prompts);
    }
    // Whatever step failed, the application ends as on Exit.
    void TearDown() override {
        if (started) {
            if (VanduMainFrame* frame = app().mainFrame(); frame != nullptr && alive) frame->Close(true);
            pumpEvents(300);
            app().OnExit();
        }
        UserPrompts::install(nullptr);
        ConfigStore::setLocation("");
    }

    testing::TempFolder temp;
    DialogScript script;
    ScriptedPrompts prompts;
    bool started = false;
    wxWeakRef<wxWindow> alive;
};

TEST_F(EndToEnd, FirstStartToExitThroughTheWindows) {
    const std::string media = temp.file("media");
    ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, media));
    const std::string programOne = VANDU_TEST_PROGRAMS "/DriveShowOne.emu";
    const std::string programTwo = VANDU_TEST_PROGRAMS "/DriveShowTwo.emu";
    ASSERT_TRUE(std::filesystem::exists(programOne));

    // First start: the media folder, then the preferences (OK).
    script.expect(DialogScript::chooseFolder(media));
    script.expect(DialogScript::pressLater("buttonOK"));
    app().setCommandLine({"vandu"});
    started = app().OnInit();
    ASSERT_TRUE(started);
    VanduMainFrame* frame = app().mainFrame();
    ASSERT_NE(frame, nullptr);
    alive = frame;
    pumpEvents(500);
    screenshot("e2e-01-started.png");

    // New, with the world settings dialog's Done.
    script.expect(DialogScript::pressLater("BUTTON_WORLD_SETTINGS_DONE"));
    sendCommand(*frame, "MENU_FILE_NEW_SIMULATION");
    ASSERT_EQ(controller().state(), ControllerState::Ready);
    pumpEvents(1000);

    // Two robots; the second is placed again after the camera (and the
    // marker with it) moved to the side.
    sendCommand(*frame, "TOOLBAR_ADD_ROBOT");
    sendCommand(*frame, "TOOLBAR_ADD_ROBOT");
    const std::vector<Robot*> robots = controller().robots();
    ASSERT_EQ(robots.size(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return robots[0]->body() != nullptr && robots[1]->body() != nullptr; }, 10000));
    ASSERT_EQ(frame->robotPanels().size(), 2u);

    wxWindow* view = wxWindow::FindWindowByName("PANEL_RENDER_WINDOW", frame);
    ASSERT_NE(view, nullptr);
    wxFocusEvent focus(wxEVT_SET_FOCUS, view->GetId());
    focus.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(focus);
    // Look down at the ground (left button held, mouse down), then slide
    // to the right: the marker follows the camera's look point.
    const int x = view->GetClientSize().GetWidth() / 2, y = view->GetClientSize().GetHeight() / 4;
    sendMouse(*view, wxEVT_LEFT_DOWN, x, y, true);
    for (int step = 1; step <= 12; ++step) {
        sendMouse(*view, wxEVT_MOTION, x, y + 25 * step, true);
        pumpEvents(40);
    }
    sendMouse(*view, wxEVT_LEFT_UP, x, y + 300, false);
    sendKey(*view, wxEVT_KEY_DOWN, WXK_RIGHT);
    pumpEvents(1500);
    sendKey(*view, wxEVT_KEY_UP, WXK_RIGHT);
    pumpEvents(300);
    frame->robotNotebook()->SetSelection(1);
    ASSERT_TRUE(testing::clickButton(*frame->robotPanels()[1], "BUTTON_PLACE_ROBOT"));
    pumpEvents(1500);
    const Vector3f first = robots[0]->settings().position, second = robots[1]->settings().position;
    EXPECT_GT(std::abs(first.x - second.x) + std::abs(first.z - second.z), 20.0f) << "placed apart";

    // A program for each robot.
    prompts.files = {programOne, programTwo};
    for (std::size_t i = 0; i < 2; ++i) {
        frame->robotNotebook()->SetSelection(i);
        ASSERT_TRUE(testing::clickButton(*frame->robotPanels()[i], "BUTTON_LOAD_BINARY"));
        EXPECT_EQ(robots[i]->emulator().state(), EmulatorState::ProgramLoaded) << i;
    }
    EXPECT_EQ(robots[0]->settings().programBinary, programOne);
    EXPECT_EQ(robots[1]->settings().programBinary, programTwo);
    EXPECT_TRUE(prompts.messages.empty());
    pumpEvents(500);
    const Ogre::Vector3 startOne = chassisPosition(*robots[0]), startTwo = chassisPosition(*robots[1]);
    screenshot("e2e-02-placed.png");

    // Run: both drive, show their numbers and log.
    sendCommand(*frame, "TOOLBAR_SIMULATION_MODE");
    ASSERT_EQ(controller().state(), ControllerState::Running);
    RobotPanel& panelOne = *frame->robotPanels()[0];
    RobotPanel& panelTwo = *frame->robotPanels()[1];
    EXPECT_TRUE(pumpUntil(
        [&] {
            return logText(panelOne).find("program 101 second 3") != std::string::npos &&
                   logText(panelTwo).find("program 202 second 3") != std::string::npos;
        },
        15000))
        << "logs: [" << logText(panelOne) << "] [" << logText(panelTwo) << "]";
    EXPECT_EQ(robots[0]->emulator().copyDisplay().number, 101);
    EXPECT_EQ(robots[1]->emulator().copyDisplay().number, 202);
    // How far they get in a given time depends on how fast this machine
    // draws: wait for the distance itself, read between frames.
    double droveOne = 0, droveTwo = 0;
    EXPECT_TRUE(pumpUntil(
        [&] {
            controller().runExclusive([&] {
                droveOne = chassisPosition(*robots[0]).distance(startOne);
                droveTwo = chassisPosition(*robots[1]).distance(startTwo);
            });
            return droveOne > 5.0 && droveTwo > 5.0;
        },
        30000))
        << "the robots drove " << droveOne << " and " << droveTwo;
    screenshot("e2e-03-running.png");

    // Stop: back to configuring the world; the programs end.
    sendCommand(*frame, "TOOLBAR_CONFIGURE_WORLD");
    EXPECT_EQ(controller().state(), ControllerState::Ready);
    pumpEvents(500);
    for (Robot* robot : robots) EXPECT_NE(robot->emulator().state(), EmulatorState::ProgramRunning);
    EXPECT_GT(chassisPosition(*robots[0]).distance(startOne), 5.0) << "the first robot drove";
    EXPECT_GT(chassisPosition(*robots[1]).distance(startTwo), 5.0) << "the second robot drove";

    // Save as, Close, Open.
    const std::string saved = temp.file("saved.vandu");
    script.expect(DialogScript::choosePath(saved));
    sendCommand(*frame, "MENU_FILE_SAVE_SIMULATION_AS");
    EXPECT_EQ(script.seen().back(), "Save file|Vandu Simulation Files|*.vandu|All Files|*.*");
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string document = testing::readFile(saved);
    EXPECT_NE(document.find(programOne), std::string::npos);
    EXPECT_NE(document.find(programTwo), std::string::npos);

    sendCommand(*frame, "MENU_FILE_CLOSE_SIMULATION");
    EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 10000));
    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
    EXPECT_EQ(frame->robotNotebook()->GetPageCount(), 0u);
    pumpEvents(500);
    screenshot("e2e-04-closed.png");

    script.expect(DialogScript::choosePath(saved));
    sendCommand(*frame, "MENU_FILE_OPEN_SIMULATION");
    EXPECT_EQ(script.seen().back(), "Open file|Vandu Simulation Files|*.vandu|All Files|*.*");
    ASSERT_EQ(controller().state(), ControllerState::Ready);
    std::vector<Robot*> opened = controller().robots();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]->settings().programBinary, programOne);
    EXPECT_EQ(opened[1]->emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_EQ(frame->robotNotebook()->GetPageCount(), 2u);
    EXPECT_TRUE(pumpUntil([&] { return opened[0]->body() != nullptr && opened[1]->body() != nullptr; }, 10000));
    pumpEvents(500);
    screenshot("e2e-05-opened.png");

    // Remove the first robot.
    frame->robotNotebook()->SetSelection(0);
    const std::string keptId = opened[1]->id();
    sendCommand(*frame, "TOOLBAR_REMOVE_ROBOT");
    EXPECT_TRUE(pumpUntil([&] { return controller().robots().size() == 1; }, 10000));
    pumpEvents(300);
    ASSERT_EQ(controller().robots().size(), 1u);
    EXPECT_EQ(controller().robots()[0]->id(), keptId);
    EXPECT_EQ(frame->robotNotebook()->GetPageCount(), 1u);

    // Configure robot and back.
    sendCommand(*frame, "TOOLBAR_CONFIGURE_ROBOT");
    EXPECT_EQ(controller().state(), ControllerState::Configure);
    pumpEvents(1000);
    screenshot("e2e-06-configure-robot.png");
    sendCommand(*frame, "TOOLBAR_CONFIGURE_WORLD");
    EXPECT_EQ(controller().state(), ControllerState::Ready);
    pumpEvents(500);

    // Exit: the removal changed the simulation, so Exit asks first; No
    // leaves the file as it was saved.
    script.expect(DialogScript::reply(wxID_NO));
    sendCommand(*frame, "MENU_FILE_EXIT");
    EXPECT_EQ(script.seen().back(), std::string("VANDU: ") + VanduMainFrame::kSaveChangesQuestion);
    pumpEvents(300);
    EXPECT_EQ(testing::readFile(saved), document) << "nothing saved";
    EXPECT_FALSE(alive) << "the frame is gone";
    app().OnExit();
    started = false;
    EXPECT_EQ(app().controller(), nullptr);
    EXPECT_EQ(script.unexpected(), 0) << (script.seen().empty() ? "" : script.seen().back());
    EXPECT_TRUE(script.allAnswered());
    const std::vector<std::string> lines = testing::readLines(media + "/config/VanduMain.log");
    EXPECT_EQ(testing::countContaining(lines, "Start Simulatin button has been pressed"), 1);
    EXPECT_EQ(testing::countContaining(lines, "Configure Robot button has been pressed"), 1);
    EXPECT_EQ(testing::countContaining(lines, "Thread destroyed"), 1);
}

}  // namespace
}  // namespace vandu
