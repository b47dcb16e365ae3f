/*
 * Drives a live main window with menu and toolbar commands and reads the outcome from outside:
 * enabled items, page titles, status fields, log lines and simulation files read back from disk.
 * The fixture gives a test its own temporary folder with a media copy and configuration file, then
 * a ControllerOwner and a frame working on it. Commands run directly, while work of the render
 * thread arrives later as events, so the tests alternate sendCommand with pumpEvents or pumpUntil.
 * Dialog answers must be queued in the DialogScript before the command that opens the dialog. At
 * the end the frame has to be gone before the owner it refers to.
 */
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "gui/IconBitmap.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "render/EngineRenderSide.h"
#include "model/SimulationFile.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/model/RecordingSink.h"
#include "tests/support/MediaCopy.h"

// The main frame with the real controller, engine, render window and robot
// panels on an X server: which commands it offers in each state, its robot
// notebook, the resize hand-over at idle time, its menus and messages, and
// its close.
namespace vandu {
namespace {

using testing::DialogScript;
using testing::pumpEvents;
using testing::pumpUntil;
using testing::sendCommand;

// Every command of the frame that can be enabled or disabled.
const std::vector<std::string> kAllCommands = {
    "TOOLBAR_ADD_ROBOT",         "TOOLBAR_REMOVE_ROBOT",     "TOOLBAR_WORLD_SETTINGS",
    "TOOLBAR_CONFIGURE_WORLD",   "TOOLBAR_CONFIGURE_ROBOT",  "TOOLBAR_SIMULATION_MODE",
    "MENU_FILE_NEW_SIMULATION",  "MENU_FILE_OPEN_SIMULATION", "MENU_FILE_SAVE_SIMULATION",
    "MENU_FILE_SAVE_SIMULATION_AS", "MENU_FILE_CLOSE_SIMULATION", "MENU_FILE_OPEN_SETTINGS",
    "MENU_FILE_EXIT",            "MENU_ROBOT_ADD",           "MENU_ROBOT_REMOVE",
    "MENU_ROBOT_VIEW",           "MENU_SIMULATION_SETTINGS", "MENU_SIMULATION_CONFIGURE",
    "MENU_SIMULATION_START",     "MENU_SIMULATION_RESET",    "MENU_HELP_OPEN_DOCUMENTATION",
    "MENU_HELP_ABOUT"};

using Names = std::set<std::string>;

// The commands expected to be usable in every state; the expected sets of the state walk are built
// on top of this one.
const Names kAlways = {"MENU_FILE_EXIT", "MENU_HELP_OPEN_DOCUMENTATION", "MENU_HELP_ABOUT"};

// Takes the first set by value, so the caller's set stays as it was and the results can be
// stacked. A name in both sets counts once: kAlways with two further names gives five.
Names with(Names names, const Names& more) {
    names.insert(more.begin(), more.end());
    return names;
}

// Owns the whole environment of one test. SetUp builds it from the outside in (files,
// configuration, owner, frame) and TearDown takes it down the other way round, so a test that
// closes the frame or replaces the owner has to leave both members in a state TearDown can handle.
class MainFrameTest : public ::testing::Test {
protected:
    // Runs once for a test suite, not for a test, and reads the layouts from the real media folder
    // rather than the copy, which does not exist yet. MainFrameRemovalTest inherits it, so it runs
    // again for that suite.
    static void SetUpTestSuite() { testing::loadMainFrameLayouts(VANDU_MEDIA_DIR); }

    // The configuration and the media folder are set before the owner and the frame are made,
    // because a new frame takes stored choices from the configuration. If an assertion fails here,
    // the test body is skipped but TearDown still runs, possibly without an owner or a frame.
    void SetUp() override {
        ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, temp_.file("media")));
        ConfigStore::setLocation(temp_.file("VANDU.conf"));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, VANDU_LEJOS_HOME));
        setMediaFolder(temp_.file("media"));
        owner_ = std::make_unique<ControllerOwner>();
        frame_ = new testing::TestMainFrame(*owner_);
        ASSERT_TRUE(frame_->isLoaded());
        frame_->SetSize(0, 0, 1280, 800);
        frame_->Show();
        frame_->Layout();
        pumpEvents(300);
        // The render panel is attached only after the frame is shown and its first events are
        // handled. The test that makes a second frame keeps the same order.
        frame_->attachRenderPanel();
    }

    // Closes the frame with a close that cannot be vetoed, then pumps events, since a top-level
    // window is deleted only when the event loop gets to it. The owner goes after that because the
    // frame holds a reference to it. The check for unexpected dialogs comes last, so that a dialog
    // raised by the closing counts too.
    void TearDown() override {
        if (frame_ != nullptr) {
            frame_->Close(true);
            pumpEvents(200);
        }
        owner_.reset();
        ConfigStore::setLocation("");
        EXPECT_EQ(script_.unexpected(), 0) << "a dialog nobody expected";
    }

    // Looks the controller up through owner_ on each call, so it stays right after a test has
    // replaced the owner. It must not be called once owner_ is reset.
    ControllerCore& controller() { return owner_->core(); }

    // Queues the press of the Done button first, because the command returns only after its dialog
    // has ended. The assertion leaves just this helper when it fails; callers therefore wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void newSimulation() {
        script_.expect(DialogScript::pressLater("BUTTON_WORLD_SETTINGS_DONE"));
        sendCommand(*frame_, "MENU_FILE_NEW_SIMULATION");
        ASSERT_EQ(controller().state(), ControllerState::Ready);
        pumpEvents(200);
    }

    // The prefix of the name decides who is asked: names beginning with TOOLBAR_ go to the tool
    // bar, others to the menu bar. The rfind with position 0 is a test for that beginning. A
    // command present in both places has two names and is checked twice.
    bool isEnabled(const std::string& name) const {
        if (name.rfind("TOOLBAR_", 0) == 0) return frame_->commandToolBar()->GetToolEnabled(XRCID(name.c_str()));
        return frame_->GetMenuBar()->IsEnabled(XRCID(name.c_str()));
    }

    // Returns a set, so comparing it with an expected set is exact: one command enabled too many
    // fails just like one too few. Commands outside kAllCommands are not reported; the simulated
    // time item and the run speeds are checked in a test of their own.
    Names enabledCommands() const {
        Names enabled;
        for (const std::string& name : kAllCommands)
            if (isEnabled(name)) enabled.insert(name);
        return enabled;
    }

    // The titles come in tab order, so a comparison with a vector checks the order of the pages as
    // well as their number.
    std::vector<std::string> pageTitles() const {
        std::vector<std::string> titles;
        wxNotebook* book = frame_->robotNotebook();
        for (std::size_t i = 0; i < book->GetPageCount(); ++i) titles.push_back(book->GetPageText(i).utf8_string());
        return titles;
    }

    // The path lies below the media copy made in SetUp, so the counts of log lines concern the
    // frame of the running test.
    std::string log() const { return temp_.file("media/config/VanduMain.log"); }

    // Declared first and therefore destroyed last, after the owner and anything that may still use
    // files in the folder.
    testing::TempFolder temp_;
    DialogScript script_;
    std::unique_ptr<ControllerOwner> owner_;
    // Not owned: the window deletes itself after its close. A test that lets the frame go has to
    // set this to null or to a new frame, or TearDown would call Close on a deleted window.
    VanduMainFrame* frame_ = nullptr;
};

// One walk through the states; after each step the usable commands are
// exactly the expected ones.
TEST_F(MainFrameTest, CommandsFollowTheControllerStateAndRobotCount) {
    // MENU_FILE_OPEN_SETTINGS is left out on purpose, since it is usable only until the first
    // simulation is made. The check at the start adds it; the check after Close uses this set as
    // it is.
    const Names noSimulation = with(kAlways, {"MENU_FILE_NEW_SIMULATION", "MENU_FILE_OPEN_SIMULATION"});
    // Without a robot there is nothing to start, view or remove, so those commands join only in
    // the next set. Saving is offered even for an empty simulation.
    const Names readyEmpty = with(kAlways, {"TOOLBAR_ADD_ROBOT", "MENU_ROBOT_ADD", "TOOLBAR_WORLD_SETTINGS",
                                            "MENU_SIMULATION_SETTINGS", "MENU_FILE_SAVE_SIMULATION_AS",
                                            "MENU_FILE_SAVE_SIMULATION", "MENU_FILE_CLOSE_SIMULATION"});
    const Names readyWithRobot =
        with(readyEmpty, {"TOOLBAR_REMOVE_ROBOT", "MENU_ROBOT_REMOVE", "TOOLBAR_CONFIGURE_ROBOT", "MENU_ROBOT_VIEW",
                          "TOOLBAR_SIMULATION_MODE", "MENU_SIMULATION_START", "MENU_SIMULATION_RESET"});
    // Running and Configure offer the same commands, hence one set for both. Adding and removing
    // robots and the world settings are off, so the robot list cannot be changed by command until
    // the state is Ready again.
    const Names runningOrConfigure =
        with(kAlways, {"TOOLBAR_CONFIGURE_WORLD", "MENU_SIMULATION_CONFIGURE", "MENU_FILE_SAVE_SIMULATION_AS",
                       "MENU_FILE_SAVE_SIMULATION", "MENU_FILE_CLOSE_SIMULATION", "MENU_SIMULATION_RESET"});

    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
    EXPECT_EQ(enabledCommands(), with(noSimulation, {"MENU_FILE_OPEN_SETTINGS"}));
    EXPECT_FALSE(frame_->robotNotebook()->IsShown());
    // The sash rests at 1 while no robot page is shown and moves further only when the first robot
    // brings the notebook up.
    EXPECT_EQ(frame_->splitter()->GetSashPosition(), 1);

    ASSERT_NO_FATAL_FAILURE(newSimulation());
    EXPECT_TRUE(owner_->engine().hasRenderWindow());
    EXPECT_EQ(enabledCommands(), readyEmpty) << "after New without robots; Preferences off for good";
    EXPECT_EQ(frame_->robotNotebook()->GetPageCount(), 0u);

    sendCommand(*frame_, "TOOLBAR_ADD_ROBOT");
    ASSERT_EQ(controller().robots().size(), 1u);
    const std::string id = controller().robots()[0]->id();
    EXPECT_EQ(enabledCommands(), readyWithRobot);
    EXPECT_EQ(pageTitles(), std::vector<std::string>{"Robot: " + id});
    ASSERT_EQ(frame_->robotPanels().size(), 1u);
    // Compares addresses: the page must work on the controller's own robot, not on a copy or on
    // another robot with the same id.
    EXPECT_EQ(&frame_->robotPanels()[0]->robot(), controller().robots()[0]);
    EXPECT_TRUE(frame_->pagesReady());
    EXPECT_TRUE(frame_->robotNotebook()->IsShown());
    EXPECT_GT(frame_->splitter()->GetSashPosition(), 1);

    // Each row starts in the state the row before it left, so rows cannot be reordered or dropped
    // on their own. Together they reach Running and Ready through both the tool bar and the menu,
    // and Ready from Running through Reset as well.
    const struct {
        const char* command;
        ControllerState state;
        Names enabled;
    } steps[] = {
        {"TOOLBAR_SIMULATION_MODE", ControllerState::Running, runningOrConfigure},
        {"TOOLBAR_CONFIGURE_WORLD", ControllerState::Ready, readyWithRobot},
        {"MENU_ROBOT_VIEW", ControllerState::Configure, runningOrConfigure},
        {"MENU_SIMULATION_CONFIGURE", ControllerState::Ready, readyWithRobot},
        {"MENU_SIMULATION_START", ControllerState::Running, runningOrConfigure},
        {"MENU_SIMULATION_RESET", ControllerState::Ready, readyWithRobot},
        {"MENU_SIMULATION_START", ControllerState::Running, runningOrConfigure},
        {"MENU_SIMULATION_CONFIGURE", ControllerState::Ready, readyWithRobot},
    };
    // The same robot and page go through the whole table, so a step that rebuilt the notebook with
    // another title or number of pages would show at once.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        sendCommand(*frame_, step.command);
        pumpEvents(100);
        EXPECT_EQ(controller().state(), step.state);
        EXPECT_EQ(enabledCommands(), step.enabled);
        EXPECT_EQ(pageTitles(), std::vector<std::string>{"Robot: " + id}) << "the notebook stays";
    }
    // The counts follow from the table. Start is sent in rows 1, 5 and 7, once by tool bar and
    // twice by menu, which makes 3. Configure world is sent in rows 2, 4 and 8, again 3, and Reset
    // adds none. The robot view is opened once. Adding a row to the table means adjusting these
    // numbers, and the searched texts must match the log letter for letter.
    const std::vector<std::string> lines = testing::readLines(log());
    EXPECT_EQ(testing::countContaining(lines, "Start Simulatin button has been pressed"), 3);
    EXPECT_EQ(testing::countContaining(lines, "Configure World button has been pressed"), 3);
    EXPECT_EQ(testing::countContaining(lines, "Configure Robot button has been pressed"), 1);

    // Close (the added robot is a change: No discards it): no simulation,
    // no pages; the render system stays fixed.
    script_.expect(DialogScript::reply(wxID_NO));
    sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
    // The simulation is not gone when the command returns, so the test handles events until it is,
    // for up to five seconds, before it looks at the commands and pages.
    EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 5000));
    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
    EXPECT_EQ(enabledCommands(), noSimulation);
    EXPECT_EQ(frame_->robotNotebook()->GetPageCount(), 0u);
    EXPECT_FALSE(frame_->robotNotebook()->IsShown());
    EXPECT_EQ(frame_->splitter()->GetSashPosition(), 1);
}

// Pages follow the robot list; a page change selects its robot, and
// Remove robot takes the selected page's robot.
TEST_F(MainFrameTest, NotebookPagesSelectAndRemoveRobots) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    const std::vector<Robot*> robots = controller().robots();
    ASSERT_EQ(robots.size(), 2u);
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Robot: " + robots[0]->id(), "Robot: " + robots[1]->id()}));
    EXPECT_EQ(frame_->robotNotebook()->GetSelection(), 1) << "the last added page is selected";
    EXPECT_TRUE(pumpUntil([&] { return controller().selectedRobot() == robots[1]; }, 5000));

    // SetSelection sends the page change event as a click on the tab would; ChangeSelection would
    // switch the page silently and the controller would not hear of it.
    frame_->robotNotebook()->SetSelection(0);
    EXPECT_TRUE(pumpUntil([&] { return controller().selectedRobot() == robots[0]; }, 5000))
        << "the page change reaches the controller";

    // The page of robots[0] is selected, so that robot is the one to go. Its pointer must not be
    // followed after the command; only the id of the robot that stays is needed.
    const std::string keptId = robots[1]->id();
    sendCommand(*frame_, "TOOLBAR_REMOVE_ROBOT");
    EXPECT_TRUE(pumpUntil([&] { return controller().robots().size() == 1; }, 5000));
    // The controller's list shrinks before the frame has handled the removal, so the page may
    // still be there when the wait ends. The extra events let the notebook catch up.
    pumpEvents(200);
    ASSERT_EQ(controller().robots().size(), 1u);
    EXPECT_EQ(controller().robots()[0]->id(), keptId);
    EXPECT_EQ(pageTitles(), std::vector<std::string>{"Robot: " + keptId});
    ASSERT_EQ(frame_->robotPanels().size(), 1u);
    EXPECT_EQ(&frame_->robotPanels()[0]->robot(), controller().robots()[0]);
}

// A removed robot takes only its own page: the other pages stay (the same
// panels, their logs kept), in Ready and when the removal reaches the frame
// after the controller went on to Configure (where the notebook is never
// rebuilt, so nothing else would take the page of the deleted robot).
struct RemovalCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // True lets the state change to Configure while the news of the removal still waits in the
    // frame's event queue.
    bool configureBeforeRemovalArrives;
};

// Adds the parameter to the fixture in a class of its own: TEST_P and GetParam need the interface,
// while the plain tests of MainFrameTest do without one.
class MainFrameRemovalTest : public MainFrameTest, public ::testing::WithParamInterface<RemovalCase> {};

// Removes the middle one of three robots, so there is a neighbour on both sides and the last one
// moves from index 2 to index 1. The panels are remembered as pointers and compared afterwards,
// which tells a page that was kept from one built anew with the same title.
TEST_P(MainFrameRemovalTest, RemovedRobotTakesOnlyItsOwnPage) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    for (int i = 0; i < 3; ++i) sendCommand(*frame_, "MENU_ROBOT_ADD");
    const std::vector<Robot*> robots = controller().robots();
    ASSERT_EQ(robots.size(), 3u);
    const std::vector<RobotPanel*> panels = frame_->robotPanels();
    ASSERT_EQ(panels.size(), 3u);
    // Gives each robot a line of its own, so a log that ended up on another robot's page would be
    // noticed.
    for (std::size_t i = 0; i < 3; ++i) robots[i]->emulator().log(0, "line of robot " + std::to_string(i), LogKind::Output);
    const auto logShows = [](RobotPanel* panel, const std::string& text) {
        return panel->logText().find(text) != std::string::npos;
    };
    // Waits only for the two pages that are to stay; the log of the middle robot plays no part in
    // the later checks.
    ASSERT_TRUE(pumpUntil([&] { return logShows(panels[0], "robot 0") && logShows(panels[2], "robot 2"); }, 5000));

    frame_->robotNotebook()->SetSelection(1);
    pumpEvents(100);
    sendCommand(*frame_, "TOOLBAR_REMOVE_ROBOT");
    if (GetParam().configureBeforeRemovalArrives) {
        // The render thread takes the robot out and posts its removal; the
        // removal is handled here only after the state changed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Sleeps instead of pumping events, because handling events here would deliver the removal
        // while the state is still Ready and turn this case into the other one. The render thread
        // works on meanwhile. After 20 seconds the loop gives up and the assertion below reports
        // it.
        while (controller().robots().size() == 3 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(controller().robots().size(), 2u);
        // Called on the controller itself, so that the state changes while the removal is still
        // undelivered.
        controller().configureRobot();
        ASSERT_EQ(controller().state(), ControllerState::Configure);
    }
    EXPECT_TRUE(pumpUntil([&] { return frame_->robotPanels().size() == 2; }, 30000));
    pumpEvents(200);
    ASSERT_EQ(controller().robots().size(), 2u);
    // The same pointers in the same order: the pages of the first and third robot were neither
    // rebuilt nor swapped.
    EXPECT_EQ(frame_->robotPanels(), (std::vector<RobotPanel*>{panels[0], panels[2]}));
    EXPECT_EQ(pageTitles(), (std::vector<std::string>{"Robot: " + controller().robots()[0]->id(),
                                                      "Robot: " + controller().robots()[1]->id()}));
    EXPECT_EQ(&panels[0]->robot(), controller().robots()[0]);
    // The third panel still belongs to the third robot, which the controller now lists at index 1.
    // A panel that found its robot by page number would be wrong here.
    EXPECT_EQ(&panels[2]->robot(), controller().robots()[1]);
    EXPECT_TRUE(logShows(panels[0], "line of robot 0"));
    EXPECT_TRUE(logShows(panels[2], "line of robot 2"));

    frame_->robotNotebook()->SetSelection(0);
    pumpEvents(100);
    // The checks above read the text kept by the panel; this one reads the text control, which
    // must hold the line once its page is selected.
    EXPECT_NE(panels[0]->log()->GetValue().utf8_string().find("line of robot 0"), std::string::npos);

    // The pages keep working in the states that follow.
    controller().configureWorld();
    pumpEvents(100);
    EXPECT_EQ(frame_->robotPanels(), (std::vector<RobotPanel*>{panels[0], panels[2]}));
    // A refresh reads the panel's robot, so a page left over from the deleted robot would show up
    // here at the latest.
    for (RobotPanel* panel : frame_->robotPanels()) panel->refresh();
}

// Yields the tests States/MainFrameRemovalTest.RemovedRobotTakesOnlyItsOwnPage/InReady and the
// same with /ArrivingInConfigure.
INSTANTIATE_TEST_SUITE_P(States, MainFrameRemovalTest,
                         ::testing::Values(RemovalCase{"InReady", false}, RemovalCase{"ArrivingInConfigure", true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

// Robot pages that are not on screen receive log lines, in a simulation made
// after another was closed: nothing reaches a view that is not shown (the
// toolkit's criticals fail the test in its ctest environment), and a page's
// log catches up when the page is selected.
TEST_F(MainFrameTest, LogsOfPagesOffScreenCatchUpWhenShownAcrossCloseAndNew) {
    // The second round is the one that has a closed simulation before it; the first shows that the
    // same steps work in a fresh frame.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(newSimulation());
        sendCommand(*frame_, "MENU_ROBOT_ADD");
        sendCommand(*frame_, "MENU_ROBOT_ADD");
        pumpEvents(300);
        const std::vector<Robot*> robots = controller().robots();
        ASSERT_EQ(robots.size(), 2u);
        for (Robot* robot : robots)
            for (int i = 0; i < 400; ++i) robot->emulator().log(0, "a line long enough to need scrolling " + std::to_string(i), LogKind::Output);
        pumpEvents(1000);
        ASSERT_EQ(frame_->robotPanels().size(), 2u);
        // The page added last is the selected one, so page 0 is off screen while both robots log
        // their 400 lines.
        RobotPanel* hidden = frame_->robotPanels()[0];
        EXPECT_FALSE(hidden->log()->IsShownOnScreen());
        frame_->robotNotebook()->SetSelection(0);
        // A text control counts the empty line after a final newline too, so 400 lines that each
        // end in one give 401. The wait allows the control three seconds to catch up after the
        // page change.
        EXPECT_TRUE(pumpUntil([&] { return hidden->log()->GetNumberOfLines() > 400; }, 3000))
            << hidden->log()->GetNumberOfLines();
        // Full equality, so lines lost, doubled or out of order during the catching up fail, not
        // only a wrong count.
        EXPECT_EQ(hidden->log()->GetValue().utf8_string(), hidden->logText());
        script_.expect(DialogScript::reply(wxID_NO));  // the changes need not be saved
        sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
        EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 5000));
        pumpEvents(500);
    }
}

// With a single robot its page shows the robot's name in the name field, as
// in its tab.
TEST_F(MainFrameTest, SingleRobotPageShowsItsName) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    pumpEvents(100);
    ASSERT_EQ(frame_->robotPanels().size(), 1u);
    // The state walk expects "Robot: " and the id on the tab of a single new robot, while this
    // test expects the robot's name there, so a new robot's name must have that form.
    const std::string name = controller().robots()[0]->settings().name;
    EXPECT_EQ(pageTitles(), std::vector<std::string>{name});
    auto* field = dynamic_cast<wxTextCtrl*>(frame_->robotPanels()[0]->FindWindow(XRCID("TEXT_ROBOT_NAME")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue().utf8_string(), name);
}

// Size events only mark the resize; the next idle event asks the
// controller once, whose command writes the size line twice.
TEST_F(MainFrameTest, ResizesBetweenIdleEventsAskForOneRenderResize) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    pumpEvents(500);
    // Taken after a pause of half a second, so that resizes caused by making the simulation are
    // already in the log and do not count towards the difference.
    const int before = testing::countContaining(testing::readLines(log()), "width: ");

    // The three events have the sizes 1200, 1190 and 1180 by 780. ProcessEvent handles them at
    // once, without the event loop, so no idle event can slip in between.
    for (int i = 0; i < 3; ++i) {
        wxSizeEvent size(wxSize(1200 - 10 * i, 780), frame_->GetId());
        size.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(size);
    }
    EXPECT_TRUE(frame_->resizePending());
    wxIdleEvent idle;
    frame_->GetEventHandler()->ProcessEvent(idle);
    EXPECT_FALSE(frame_->resizePending());
    // A second idle event with nothing pending must not ask again.
    frame_->GetEventHandler()->ProcessEvent(idle);

    EXPECT_TRUE(pumpUntil([&] { return testing::countContaining(testing::readLines(log()), "width: ") > before; },
                          5000));
    pumpEvents(500);
    // One request writes two lines, so the difference is 2. Passing on each size event would give
    // 6, and asking again at the second idle event would give 4. The half second before it leaves
    // time for such surplus lines to appear.
    EXPECT_EQ(testing::countContaining(testing::readLines(log()), "width: "), before + 2);
}

// The status line through a run: the state, the run's simulated time, the
// selected robot, and how far behind real time the run is, only while it
// runs and from its own start.
TEST_F(MainFrameTest, StatusLineTellsTheStateTheRunsTimeAndTheSelectedRobot) {
    wxStatusBar* bar = frame_->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // Fields of the status line by number: 0 the state, 1 the simulated time, 2 the selected
    // robot, 3 the delay behind real time, which is empty when there is nothing to tell.
    auto field = [bar](int i) { return bar->GetStatusText(i).utf8_string(); };
    // Reads the number back from the shown text: "Simulated time: 1.5 s" gives 1.5. When the text
    // does not fit, sscanf leaves the variable alone and the result is -1.
    auto simulated = [&] {
        double seconds = -1;
        std::sscanf(field(1).c_str(), "Simulated time: %lf s", &seconds);
        return seconds;
    };
    EXPECT_EQ(field(0), "No simulation");
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    Robot* robot = controller().addRobot();
    ASSERT_NE(robot, nullptr);
    // The render thread writes the names over the robots: renamed where no
    // frame runs, as the robot page does it.
    controller().runExclusive([robot] { robot->settings().name = "Bumper"; });
    robot->settings().programBinary = VANDU_EXAMPLES_DIR "/BumperCar.emu";
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(pumpUntil([&] { return robot->body() != nullptr && field(2) == "Robot: Bumper"; })) << field(2);
    // The controller's state is Ready here, yet the line says Configure; it does so again after
    // configureWorld below.
    EXPECT_EQ(field(0), "Configure");
    EXPECT_EQ(field(1), "Simulated time: 0.0 s");
    // A long stall of the render thread, as a dialog or a busy host makes.
    auto stall = [&] { controller().runExclusive([] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }); };
    stall();  // while configuring: no run owes it
    pumpEvents(300);
    // The stall happened before a run, so the delay field has to stay empty.
    EXPECT_EQ(field(3), "");

    // The steps build on each other, each starting from the state the last one left. An assertion
    // inside an action leaves only that action; the checks in the loop then report the state that
    // was not reached.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* state;
        bool behind;
    } steps[] = {
        {"start", [&] { ASSERT_TRUE(controller().startSimulation()); }, "Running", false},
        {"pause", [&] { ASSERT_TRUE(robot->pause()); }, "Paused", false},
        {"resume", [&] { ASSERT_TRUE(robot->start()); }, "Running", false},
        {"stall", stall, "Running", true},
        {"configure", [&] { controller().configureWorld(); }, "Configure", false},
        {"start again", [&] { ASSERT_TRUE(controller().startSimulation()); }, "Running", false},
    };
    double before = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_TRUE(pumpUntil([&] { return field(0) == step.state; })) << field(0);
        // Waits until the field is filled or empty as the step demands. Only the stall of 700 ms
        // during a run fills it, and configuring must empty it again.
        EXPECT_TRUE(pumpUntil([&] { return (field(3) != "") == step.behind; })) << field(3);
        if (step.behind) {
            EXPECT_EQ(field(3).rfind("Behind real time: ", 0), 0u) << field(3);
        }
        EXPECT_EQ(field(2), "Robot: Bumper");
        // The text has one decimal, so a gain of more than 0.2 s takes several updates; a single
        // late one does not pass for a running clock.
        if (std::string(step.state) == "Running") {
            const double now = simulated();
            EXPECT_TRUE(pumpUntil([&] { return simulated() > now + 0.2; })) << "the run's time goes on: " << field(1);
        }
        // At this point the variable holds the time read after the configure step. That field must
        // still show the ended run's time, because a value of 0 there could not be undercut. The
        // first run waited for 0.2 s in three steps, so a new run that starts from zero is still
        // well below it.
        if (std::string(step.step) == "start again") {
            EXPECT_LT(simulated(), before) << "a new run counts from zero";
        }
        before = simulated();
    }
}

// Follows the choice of clock from the menu into the configuration, through a new owner and frame,
// into a run and out again. The speed items are usable only during a run on simulated time,
// whereas the choice itself is usable only outside a run.
TEST_F(MainFrameTest, SimulatedTimeIsRememberedAndItsSpeedsServeOnlyARunOnIt) {
    const char* const speedItems[] = {"MENU_SIMULATION_PAUSE",        "MENU_SIMULATION_STEP",
                                      "MENU_SIMULATION_REAL_TIME",    "MENU_SIMULATION_DOUBLE_SPEED",
                                      "MENU_SIMULATION_QUADRUPLE_SPEED", "MENU_SIMULATION_FASTEST"};
    // The six items must be enabled or disabled together; a mixture is reported as a failure and
    // counts as not enabled.
    auto speedsEnabled = [&] {
        int enabled = 0;
        for (const char* name : speedItems) enabled += isEnabled(name) ? 1 : 0;
        EXPECT_TRUE(enabled == 0 || enabled == 6) << enabled << " of the speeds";
        return enabled == 6;
    };
    auto checked = [&] { return frame_->GetMenuBar()->IsChecked(XRCID("MENU_SIMULATION_SIMULATED_TIME")); };
    // Builds the menu event by hand, because the event of a check item carries its new mark as an
    // integer, which must be set to say whether the choice is on or off.
    auto choose = [&](bool on) {
        wxCommandEvent command(wxEVT_MENU, XRCID("MENU_SIMULATION_SIMULATED_TIME"));
        command.SetInt(on ? 1 : 0);
        frame_->GetEventHandler()->ProcessEvent(command);
    };
    // Tells a setting that was not written, "(none)", from one written as "0" when the choice is
    // taken back.
    auto stored = [] {
        std::string text;
        return ConfigStore::read(ConfigStore::kSimulatedTime, text) ? text : std::string("(none)");
    };
    // Rounds to whole milliseconds, so that a floating point value slightly below 0.26 s still
    // gives 260 and times can be compared for equality.
    auto simulatedMs = [&] { return std::lround(owner_->engine().runTime().simulatedSeconds * 1000.0); };

    // The host's clock at first; the choice is kept in the configuration.
    EXPECT_FALSE(checked());
    EXPECT_FALSE(controller().runPlan().simulatedTime);
    choose(true);
    EXPECT_TRUE(controller().runPlan().simulatedTime);
    EXPECT_EQ(stored(), "1");

    // The next start of the program finds it.
    frame_->Close(true);
    pumpEvents(200);
    // The old frame is closed and its deletion pumped through before the owner goes, as in
    // TearDown. The configuration file stays where it is, which is how the new pair finds the
    // choice.
    owner_.reset();
    owner_ = std::make_unique<ControllerOwner>();
    // Replaces the pointer to the deleted frame, so TearDown closes the new one.
    frame_ = new testing::TestMainFrame(*owner_);
    ASSERT_TRUE(frame_->isLoaded());
    frame_->SetSize(0, 0, 1280, 800);
    frame_->Show();
    pumpEvents(300);
    frame_->attachRenderPanel();
    EXPECT_TRUE(frame_->usesSimulatedTime());
    EXPECT_TRUE(controller().runPlan().simulatedTime);
    EXPECT_TRUE(checked());

    ASSERT_NO_FATAL_FAILURE(newSimulation());
    Robot* robot = controller().addRobot();
    ASSERT_NE(robot, nullptr);
    robot->settings().programBinary = VANDU_EXAMPLES_DIR "/BumperCar.emu";
    ASSERT_TRUE(robot->loadProgram());
    ASSERT_TRUE(pumpUntil([&] { return robot->body() != nullptr; }));
    EXPECT_FALSE(speedsEnabled());
    EXPECT_TRUE(isEnabled("MENU_SIMULATION_SIMULATED_TIME"));

    ASSERT_TRUE(controller().startSimulation());
    pumpEvents(100);
    EXPECT_TRUE(speedsEnabled());
    // The clock of a run is chosen before it starts.
    EXPECT_FALSE(isEnabled("MENU_SIMULATION_SIMULATED_TIME"));
    // Waits for the engine rather than the controller: the plan is set at the start, but the run's
    // clock shows only once the engine has advanced it beyond 200 ms.
    ASSERT_TRUE(pumpUntil([&] { return owner_->engine().runTime().simulatedTime && simulatedMs() > 200; }));
    EXPECT_TRUE(robot->emulator().inLockstep());

    wxStatusBar* bar = frame_->GetStatusBar();
    sendCommand(*frame_, "MENU_SIMULATION_DOUBLE_SPEED");
    EXPECT_TRUE(pumpUntil([&] { return bar->GetStatusText(1).EndsWith(" (2x)"); })) << bar->GetStatusText(1);
    EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(XRCID("MENU_SIMULATION_DOUBLE_SPEED")));

    // The engine takes the pause over some time after the command. The held time is read only when
    // it reports Paused, since an earlier reading could still be followed by running steps.
    sendCommand(*frame_, "MENU_SIMULATION_PAUSE");
    ASSERT_TRUE(pumpUntil([&] { return owner_->engine().runTime().speed == RunSpeed::Paused; }));
    const long held = simulatedMs();
    pumpEvents(300);
    EXPECT_EQ(simulatedMs(), held) << "paused";
    sendCommand(*frame_, "MENU_SIMULATION_STEP");
    EXPECT_TRUE(pumpUntil([&] { return simulatedMs() != held; }));
    // Goes on for 300 ms after the first change, so a run that continued instead of stopping after
    // its one step would be caught.
    pumpEvents(300);
    // A step is 10 ms of simulated time: from 250 ms it goes to exactly 260 ms.
    EXPECT_EQ(simulatedMs(), held + 10) << "one step";
    // Stepping leaves the run paused, so Pause keeps the mark.
    EXPECT_TRUE(frame_->GetMenuBar()->IsChecked(XRCID("MENU_SIMULATION_PAUSE")));

    controller().configureWorld();
    pumpEvents(100);
    EXPECT_FALSE(speedsEnabled());
    EXPECT_TRUE(isEnabled("MENU_SIMULATION_SIMULATED_TIME"));
    // The emulator leaves lockstep only some time after configureWorld returns. It then has its
    // program loaded but not running, ready for another start.
    ASSERT_TRUE(pumpUntil([&] { return !robot->emulator().inLockstep(); }));
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);

    choose(false);
    EXPECT_FALSE(controller().runPlan().simulatedTime);
    EXPECT_EQ(stored(), "0");
}

// Compares each menu picture with the catalogue entry of the given number, then the complete item
// order of the four menus. Both belong together because setting the pictures takes the items out
// of the menus and puts them back.
TEST_F(MainFrameTest, MenusCarryTheCatalogueIconsInTheirOrder) {
    const struct {
        const char* item;
        int icon;
    } icons[] = {{"MENU_FILE_NEW_SIMULATION", 0},  {"MENU_FILE_CLOSE_SIMULATION", 1},
                 {"MENU_FILE_OPEN_SIMULATION", 2}, {"MENU_FILE_SAVE_SIMULATION", 3},
                 {"MENU_FILE_SAVE_SIMULATION_AS", 4}, {"MENU_HELP_ABOUT", 5},
                 {"MENU_HELP_OPEN_DOCUMENTATION", 6}, {"MENU_FILE_EXIT", 7},
                 {"MENU_FILE_OPEN_SETTINGS", 8},   {"MENU_ROBOT_ADD", 9},
                 {"MENU_ROBOT_REMOVE", 10},        {"MENU_SIMULATION_SETTINGS", 11},
                 {"MENU_SIMULATION_CONFIGURE", 12}, {"MENU_ROBOT_VIEW", 13},
                 {"MENU_SIMULATION_START", 14}};
    wxMenuBar* menus = frame_->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    for (const auto& entry : icons) {
        SCOPED_TRACE(entry.item);
        wxMenuItem* item = menus->FindItem(XRCID(entry.item));
        ASSERT_NE(item, nullptr);
        const wxBitmap expected = icon(entry.icon);
        // Checked before the pictures are compared, so that an icon file that cannot be read is
        // reported as such.
        ASSERT_TRUE(expected.IsOk());
        ASSERT_TRUE(item->GetBitmap().IsOk());
        EXPECT_EQ(item->GetBitmap().GetSize(), wxSize(16, 16));
        const wxImage shown = item->GetBitmap().ConvertToImage(), file = expected.ConvertToImage();
        ASSERT_EQ(shown.GetSize(), file.GetSize());
        // wxImage keeps three bytes for each pixel, red, green and blue, so 16 by 16 pixels are
        // 768 bytes. Transparency is stored apart and is not compared.
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + 16 * 16 * 3, file.GetData())) << "the picture";
    }
    // Taken out and appended again: same order, separators included.
    const std::vector<std::vector<int>> order = {
        {XRCID("MENU_FILE_NEW_SIMULATION"), XRCID("MENU_FILE_OPEN_SIMULATION"), XRCID("MENU_FILE_SAVE_SIMULATION"),
         XRCID("MENU_FILE_SAVE_SIMULATION_AS"), XRCID("MENU_FILE_CLOSE_SIMULATION"), wxID_SEPARATOR,
         XRCID("MENU_FILE_OPEN_SETTINGS"), wxID_SEPARATOR, XRCID("MENU_FILE_EXIT")},
        {XRCID("MENU_ROBOT_ADD"), XRCID("MENU_ROBOT_REMOVE"), XRCID("MENU_ROBOT_VIEW")},
        {XRCID("MENU_SIMULATION_START"), XRCID("MENU_SIMULATION_CONFIGURE"), XRCID("MENU_SIMULATION_RESET"),
         XRCID("MENU_SIMULATION_SETTINGS"), wxID_SEPARATOR, XRCID("MENU_SIMULATION_SIMULATED_TIME"),
         XRCID("MENU_SIMULATION_PAUSE"), XRCID("MENU_SIMULATION_STEP"), XRCID("MENU_SIMULATION_REAL_TIME"),
         XRCID("MENU_SIMULATION_DOUBLE_SPEED"), XRCID("MENU_SIMULATION_QUADRUPLE_SPEED"),
         XRCID("MENU_SIMULATION_FASTEST")},
        {XRCID("MENU_HELP_OPEN_DOCUMENTATION"), XRCID("MENU_HELP_ABOUT")}};
    // Has to hold before the loop, which uses the menu number as index into both tables.
    ASSERT_EQ(menus->GetMenuCount(), order.size());
    const char* titles[] = {"File", "Robot", "Simulation", "Help"};
    for (std::size_t m = 0; m < order.size(); ++m) {
        EXPECT_EQ(menus->GetMenuLabelText(m), titles[m]);
        std::vector<int> ids;
        for (wxMenuItem* item : menus->GetMenu(m)->GetMenuItems()) ids.push_back(item->GetId());
        EXPECT_EQ(ids, order[m]) << titles[m];
    }
}

// Needs no frame and therefore not the fixture. Numbers 0 to 14 are small pictures and 15 to 18
// larger ones; the ends of both ranges are tried, then numbers outside them, which must give an
// invalid bitmap rather than a crash.
TEST(IconCatalogueBitmaps, SizesAndMissingIcons) {
    testing::TempFolder empty;
    setMediaFolder(VANDU_MEDIA_DIR);
    EXPECT_EQ(icon(0).GetSize(), wxSize(16, 16));
    EXPECT_EQ(icon(14).GetSize(), wxSize(16, 16));
    EXPECT_EQ(icon(15).GetSize(), wxSize(22, 22));
    EXPECT_EQ(icon(18).GetSize(), wxSize(22, 22));
    for (const int number : {19, 20, -1, 1000}) EXPECT_FALSE(icon(number).IsOk()) << number;
    // A media folder without the pictures, and a damaged picture.
    ConfigStore::setLocation(empty.file("VANDU.conf"));
    setMediaFolder(empty.path());
    // The same number gave a picture from the folder before, so a bitmap remembered across the
    // change of folder would fail here.
    EXPECT_FALSE(icon(0).IsOk());
    empty.write("icons/pngs16/block.png", "not a picture");
    EXPECT_FALSE(icon(1).IsOk());
    ConfigStore::setLocation("");
}

TEST_F(MainFrameTest, AboutNamesVanduItsVersionAndLicence) {
    script_.expect(DialogScript::reply(wxID_OK));
    sendCommand(*frame_, "MENU_HELP_ABOUT");
    ASSERT_EQ(script_.seen().size(), 1u);
    const std::string shown = script_.seen().back();
    // The script notes a message as its title, a colon and its text. The line break after the
    // version is part of the comparison, so 1.2 would not pass for 1.23.
    EXPECT_EQ(shown.rfind("About VANDU: VANDU " VANDU_VERSION "\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("Licence: " VANDU_LICENCE), std::string::npos) << shown;
    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
}

// The empty window tells what to do first, with the example simulation when
// there is one beside the media folder; the hint goes once a simulation is
// open and comes back after Close.
TEST_F(MainFrameTest, TheEmptyWindowSaysWhatToDoFirst) {
    auto* hint = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("TEXT_START_HINT", frame_));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    const std::string text = hint->GetLabel().utf8_string();
    EXPECT_NE(text.find("File > New simulation"), std::string::npos) << text;
    EXPECT_NE(text.find("File > Open simulation"), std::string::npos) << text;
    // The media copy lies in the temporary folder, so the example is looked for in the examples
    // folder next to it, which is not there until the next line writes one.
    EXPECT_EQ(text.find("Arena.vandu"), std::string::npos) << "no example beside this media folder";
    temp_.write("examples/Arena.vandu", "<vandusimulation/>");
    // Asks the function that makes the text, not the label, whose text was read before the example
    // existed.
    EXPECT_NE(VanduMainFrame::startHintText().find(temp_.file("examples/Arena.vandu")), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(newSimulation());
    EXPECT_FALSE(hint->IsShown());
    sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
    EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 5000));
    EXPECT_TRUE(hint->IsShown());
}

// A changed simulation is not dropped without asking: Close, New, Open and
// Exit ask to save it first. Yes saves (Save as when it has no file yet),
// No goes on without saving, Cancel stops the action.
TEST_F(MainFrameTest, ChangesAreSavedOrDiscardedOnlyWhenTheUserSaysSo) {
    const std::string question = std::string("VANDU: ") + VanduMainFrame::kSaveChangesQuestion;
    // File dialogs are noted as their title, a bar and their filter, unlike messages, which have a
    // colon.
    const std::string saveDialog = std::string("Save file|") + VanduMainFrame::kProjectFileFilter;
    const struct {
        const char* title;
        int answer;
        bool closed;
        bool saved;
    } cases[] = {
        {"Cancel keeps the simulation open", wxID_CANCEL, false, false},
        {"No closes without saving", wxID_NO, true, false},
        {"Yes saves, then closes", wxID_YES, true, true},
    };
    // One robot is saved to the file and a second is added only in memory. The file must therefore
    // hold one robot after Cancel and No, and two after Yes.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.title);
        // The answer's number is part of the name, so each case has a file to itself.
        const std::string file = temp_.file(std::string("case") + std::to_string(entry.answer) + ".vandu");
        ASSERT_NO_FATAL_FAILURE(newSimulation());
        // Not changed yet: Close would not ask.
        EXPECT_FALSE(controller().modified());
        sendCommand(*frame_, "MENU_ROBOT_ADD");
        EXPECT_TRUE(controller().modified());
        ASSERT_TRUE(controller().saveSimulation(file));
        EXPECT_FALSE(controller().modified()) << "saving clears the mark";
        sendCommand(*frame_, "MENU_ROBOT_ADD");
        script_.expect(DialogScript::reply(entry.answer));
        const std::size_t seenBefore = script_.seen().size();
        sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
        ASSERT_EQ(script_.seen().size(), seenBefore + 1);
        EXPECT_EQ(script_.seen().back(), question);
        // The result of the wait is what is compared: for Cancel it has to run out after three
        // seconds and return false.
        EXPECT_EQ(pumpUntil([&] { return controller().simulation() == nullptr; }, 3000), entry.closed);
        testing::RecordingSink messages;
        const std::unique_ptr<Simulation> onDisk = readSimulation(file, messages);
        ASSERT_NE(onDisk, nullptr);
        EXPECT_EQ(onDisk->robots().size(), entry.saved ? 2u : 1u);
        // After Cancel the changed simulation is still open and has to be discarded, or the New
        // command of the next case would meet the question to save.
        if (!entry.closed) {
            script_.expect(DialogScript::reply(wxID_NO));
            sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
            EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 5000));
        }
    }

    // Exit with changes: Cancel keeps the window, and nothing else is asked.
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    script_.expect(DialogScript::reply(wxID_CANCEL));
    // A weak reference turns null when the window is deleted, so it can be tested without touching
    // a window that may be gone.
    wxWeakRef<wxWindow> alive(frame_);
    sendCommand(*frame_, "MENU_FILE_EXIT");
    pumpEvents(300);
    EXPECT_TRUE(alive) << "the exit was cancelled";
    EXPECT_EQ(script_.seen().back(), question);

    // A new simulation has no file: Yes goes through Save as, whose name
    // gets the project extension when the user typed none.
    auto* testFrame = static_cast<testing::TestMainFrame*>(frame_);
    // The path the file dialog yields when it is answered with OK. The two answers below are used
    // in order: first Yes to the question, then OK to the dialog. The simulation is the one the
    // cancelled exit left open.
    testFrame->pathChoice = temp_.file("typed");
    script_.expect(DialogScript::reply(wxID_YES));
    script_.expect(DialogScript::reply(wxID_OK));
    sendCommand(*frame_, "MENU_FILE_CLOSE_SIMULATION");
    EXPECT_EQ(script_.seen().back(), saveDialog);
    EXPECT_TRUE(pumpUntil([&] { return controller().simulation() == nullptr; }, 5000));
    EXPECT_TRUE(std::filesystem::exists(temp_.file("typed.vandu")));
    EXPECT_FALSE(std::filesystem::exists(temp_.file("typed")));
    EXPECT_TRUE(script_.allAnswered());
}

// File > Save writes to the file the simulation came from; Save as keeps
// an extension the user typed.
TEST_F(MainFrameTest, SaveWritesTheSimulationsOwnFile) {
    // The cast is valid because SetUp makes a TestMainFrame; the chosen path is a member of that
    // class only.
    auto* testFrame = static_cast<testing::TestMainFrame*>(frame_);
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    testFrame->pathChoice = temp_.file("mine.sim");
    script_.expect(DialogScript::reply(wxID_OK));
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION");
    EXPECT_EQ(script_.seen().back(), std::string("Save file|") + VanduMainFrame::kProjectFileFilter)
        << "no file yet: Save asks where";
    ASSERT_TRUE(std::filesystem::exists(temp_.file("mine.sim")));
    // Saving under a name makes it the simulation's own file, which is why the second Save below
    // needs no dialog.
    EXPECT_EQ(controller().filePath(), temp_.file("mine.sim"));

    sendCommand(*frame_, "MENU_ROBOT_ADD");
    const std::size_t seenBefore = script_.seen().size();
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION");
    EXPECT_EQ(script_.seen().size(), seenBefore) << "no dialog";
    EXPECT_FALSE(controller().modified());
    testing::RecordingSink messages;
    const std::unique_ptr<Simulation> onDisk = readSimulation(temp_.file("mine.sim"), messages);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->robots().size(), 2u);
    EXPECT_TRUE(script_.allAnswered());
}

// Save as asks before it writes over a file that exists (also one the
// added extension names); No writes nothing and keeps the changes marked.
TEST_F(MainFrameTest, SaveAsAsksBeforeReplacingAFile) {
    auto* testFrame = static_cast<testing::TestMainFrame*>(frame_);
    temp_.write("taken.vandu", "someone's work");
    // The user types "taken", but the question names taken.vandu. The extension has to be added
    // before the look for an existing file, or the file would be replaced without a question.
    const std::string question =
        std::string("VANDU: ") + VanduMainFrame::kReplaceFileQuestion + temp_.file("taken.vandu");
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "MENU_ROBOT_ADD");
    testFrame->pathChoice = temp_.file("taken");

    // The first answer goes to the file dialog, the second to the question about replacing.
    script_.expect(DialogScript::reply(wxID_OK));
    script_.expect(DialogScript::reply(wxID_NO));
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION_AS");
    EXPECT_EQ(script_.seen().back(), question);
    EXPECT_EQ(testing::readLines(temp_.file("taken.vandu")), std::vector<std::string>{"someone's work"});
    EXPECT_TRUE(controller().modified());
    // A refused Save as must not take over the path either, or the next plain Save would write
    // over the file without asking.
    EXPECT_EQ(controller().filePath(), "");

    script_.expect(DialogScript::reply(wxID_OK));
    script_.expect(DialogScript::reply(wxID_YES));
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION_AS");
    EXPECT_EQ(script_.seen().back(), question);
    testing::RecordingSink messages;
    const std::unique_ptr<Simulation> onDisk = readSimulation(temp_.file("taken.vandu"), messages);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->robots().size(), 1u);
    EXPECT_FALSE(controller().modified());

    // A new name is written without a question.
    const std::size_t seenBefore = script_.seen().size();
    testFrame->pathChoice = temp_.file("fresh.vandu");
    script_.expect(DialogScript::reply(wxID_OK));
    sendCommand(*frame_, "MENU_FILE_SAVE_SIMULATION_AS");
    EXPECT_EQ(script_.seen().size(), seenBefore + 1) << "the file dialog only";
    EXPECT_TRUE(std::filesystem::exists(temp_.file("fresh.vandu")));
    EXPECT_TRUE(script_.allAnswered());
}

// Cancelling the New dialog makes no simulation.
TEST_F(MainFrameTest, CancelledNewMakesNoSimulation) {
    script_.expect(DialogScript::pressLater("wxID_CANCEL"));
    sendCommand(*frame_, "MENU_FILE_NEW_SIMULATION");
    pumpEvents(200);
    EXPECT_TRUE(script_.allAnswered());
    EXPECT_EQ(controller().state(), ControllerState::NoSimulation);
    EXPECT_EQ(controller().simulation(), nullptr);
    // A cancelled dialog must leave nothing behind that hinders the next New.
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    EXPECT_NE(controller().simulation(), nullptr);
}

// Closing the frame ends the render loop and joins its thread before the
// frame goes; the controller lives on until the application's exit.
TEST_F(MainFrameTest, CloseStopsTheRenderThreadFirst) {
    ASSERT_NO_FATAL_FAILURE(newSimulation());
    sendCommand(*frame_, "TOOLBAR_ADD_ROBOT");
    // Makes sure the render thread is running before the exit, so that the line about its end
    // below belongs to a thread that had really started.
    EXPECT_TRUE(pumpUntil([&] { return testing::countContaining(testing::readLines(log()), "Entry thread") == 1; },
                          5000));
    wxWeakRef<wxWindow> alive(frame_);
    // The added robot is a change: No leaves it unsaved.
    script_.expect(DialogScript::reply(wxID_NO));
    sendCommand(*frame_, "MENU_FILE_EXIT");
    // Read directly after the command, with no events pumped in between; a thread joined only
    // later would not have written its line yet.
    EXPECT_EQ(testing::countContaining(testing::readLines(log()), "Thread destroyed"), 1)
        << "joined before the close returned";
    pumpEvents(300);
    EXPECT_FALSE(alive) << "the frame destroyed itself";
    // The frame is deleted, so the pointer is cleared to keep TearDown from closing it a second
    // time.
    frame_ = nullptr;
    EXPECT_FALSE(owner_->engine().rendering());
    EXPECT_NE(controller().simulation(), nullptr) << "the controller keeps its simulation";
}

}  // namespace
}  // namespace vandu
