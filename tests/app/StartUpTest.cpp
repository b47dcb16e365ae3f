/*
 * Calls the application's OnInit() and OnExit() directly and pumps events by hand wherever work is
 * deferred. A test prepares the configuration store or leaves it empty, queues an answer for each
 * dialog it expects, calls startUp(), and then inspects the frame, the controller and the engine.
 * The script's record of dialogs shows which questions came and in what order, and its count of
 * unexpected ones shows that no others did. The started_ flag links startUp() to
 * exitApplication(), which TearDown() calls as well, so a test that exits by other means has to
 * clear it.
 */
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/splash.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "gui/ObstaclesPanel.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "render/EngineRenderSide.h"
#include "model/SimulationFile.h"
#include "model/WorldSettings.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/support/FileLines.h"
#include "tests/support/MediaCopy.h"

// The application's start-up and exit, run in-process with a configuration
// store of the test's own: the first start's questions, the splash, the
// forced preferences, the obstacles panel, and the command line.
namespace vandu {
namespace {

using testing::DialogScript;
using testing::pumpEvents;

// Nothing checks this cast; the test program's wxTheApp must be a VanduApp.
VanduApp& app() { return static_cast<VanduApp&>(*wxTheApp); }

// Looks through the toolkit's list of top-level windows. A closed window can stay in that list
// until its deferred deletion runs, so being listed is not enough and IsShown() is tested too.
bool splashShown() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxSplashScreen*>(window) != nullptr && window->IsShown()) return true;
    return false;
}

// The store starts without entries, as on a first start. Tests that want no questions call
// configure() before startUp().
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        media_ = temp_.file("media");
        ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, media_));
        ConfigStore::setLocation(temp_.file("VANDU.conf"));
    }

    void TearDown() override {
        // Comes before the store's location is reset, so that the exit still works with this
        // test's own configuration.
        exitApplication();
        ConfigStore::setLocation("");
    }

    // A configuration store that needs no questions.
    void configure() {
        // These assertions only leave this helper when they fail, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, media_));
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, VANDU_LEJOS_HOME));
    }

    // Takes the arguments without the program name and puts it in front, so an empty list becomes
    // just "vandu". When OnInit() refuses, started_ stays false and no exit is run for that start.
    bool startUp(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "vandu");
        // Each start has a media folder of its own: forget the layouts of
        // the one before, whose folder is gone.
        delete wxXmlResource::Set(new wxXmlResource());
        app().setCommandLine(arguments);
        started_ = app().OnInit();
        return started_;
    }

    // As the user's Exit and the toolkit's end of the main loop do.
    void exitApplication() {
        if (!started_) return;
        if (VanduMainFrame* frame = app().mainFrame()) frame->Close(true);
        // The toolkit defers the deletion of a closed frame; pumping lets it happen before
        // OnExit() runs.
        pumpEvents(300);
        app().OnExit();
        started_ = false;
        EXPECT_EQ(app().controller(), nullptr);
    }

    // A project file with two robots.
    std::string writeProject() {
        Simulation simulation(std::make_unique<WorldSettings>());
        simulation.addRobot().settings().name = "first";
        simulation.addRobot().settings().name = "second";
        const std::string path = temp_.file("two.vandu");
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns a string.
        EXPECT_TRUE(saveSimulation(simulation, path));
        return path;
    }

    testing::TempFolder temp_;
    std::string media_;
    DialogScript script_;
    bool started_ = false;
};

TEST_F(StartUpTest, FirstStartAsksForTheMediaFolderAndForcesThePreferences) {
    // Both flags start with the opposite of what is expected, so a callback that never runs fails
    // the test.
    bool splashBeforePreferences = false, frameShownBeforePreferences = true;
    wxRect chooserPlace;
    // The answers are used in the order queued: choose the media folder, cancel the preferences,
    // confirm the message, accept the preferences. The wrapping lambdas note the state while the
    // dialog is up and then pass it on to a ready-made answer.
    script_.expect([&](wxDialog& dialog) {
        chooserPlace = wxRect(dialog.GetPosition(), dialog.GetSize());
        return DialogScript::chooseFolder(media_)(dialog);
    });
    script_.expect([&](wxDialog& dialog) {
        splashBeforePreferences = splashShown();
        frameShownBeforePreferences = app().mainFrame() != nullptr && app().mainFrame()->IsShown();
        return DialogScript::pressLater("buttonCancel")(dialog);
    });
    script_.expect(DialogScript::reply(wxID_OK));
    script_.expect(DialogScript::pressLater("buttonOK"));

    ASSERT_TRUE(startUp({}));
    EXPECT_TRUE(script_.allAnswered());
    EXPECT_EQ(script_.unexpected(), 0);
    ASSERT_EQ(script_.seen().size(), 4u);
    EXPECT_EQ(script_.seen()[0], VanduApp::kMediaChooserTitle);
    EXPECT_EQ(script_.seen()[2], std::string("Message: ") + VanduApp::kSettingsNeeded);
    EXPECT_EQ(script_.seen()[1], script_.seen()[3]) << "the preferences again after the message";
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // The division is whole-numbered: a screen of 1920 by 1080 would expect the chooser at 480,
    // 270.
    EXPECT_EQ(chooserPlace.GetPosition(), wxPoint(screen.GetWidth() / 4, screen.GetHeight() / 4))
        << "a quarter of the screen from the corner";
    EXPECT_TRUE(splashBeforePreferences);
    EXPECT_FALSE(frameShownBeforePreferences) << "the settings check comes before the frame is shown";

    std::string value;
    ASSERT_TRUE(ConfigStore::read(ConfigStore::kMedia, value));
    EXPECT_EQ(value, media_);
    EXPECT_EQ(mediaFolder(), media_);
    EXPECT_TRUE(ConfigStore::read(ConfigStore::kLejosHome, value)) << "written by the preferences' OK";

    VanduMainFrame* frame = app().mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(app().controller()->core().state(), ControllerState::NoSimulation);

    // The obstacles panel sits in a scrolled window "panel" in its host.
    wxWindow* host = wxWindow::FindWindowByName("PANEL_OBSTACLES", frame);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->GetChildren().size(), 1u);
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(host->GetChildren().front());
    ASSERT_NE(scrolled, nullptr);
    EXPECT_EQ(scrolled->GetName(), "panel");
    ASSERT_NE(host->GetSizer(), nullptr);
    // A child window is not laid out just by having a parent; the host's sizer must hold it as an
    // item to give it its size.
    EXPECT_NE(host->GetSizer()->GetItem(scrolled), nullptr);
    ASSERT_EQ(scrolled->GetChildren().size(), 1u);
    auto* obstacles = dynamic_cast<ObstaclesPanel*>(scrolled->GetChildren().front());
    ASSERT_NE(obstacles, nullptr);
    EXPECT_FALSE(obstacles->IsShown()) << "no simulation yet";

    // The splash goes away through events, so they are pumped before it is looked for.
    pumpEvents(200);
    EXPECT_FALSE(splashShown()) << "the splash closed itself";
    testing::keepScreenshot(VANDU_APP_ARTIFACTS "/startup-first.png");
}

TEST_F(StartUpTest, CancelledMediaChooserEndsStartUp) {
    script_.expect(DialogScript::reply(wxID_CANCEL));
    EXPECT_FALSE(startUp({}));
    EXPECT_EQ(app().mainFrame(), nullptr);
    EXPECT_EQ(app().controller(), nullptr);
    std::string value;
    // A cancelled chooser must store nothing, or the next start would not count as a first one.
    EXPECT_FALSE(ConfigStore::read(ConfigStore::kMedia, value));
    EXPECT_EQ(script_.unexpected(), 0);
}

// A media folder that has gone since the last start is asked for again, as
// on a first start; one without layouts ends start-up with a message.
TEST_F(StartUpTest, GoneMediaFolderIsAskedForAgain) {
    ASSERT_NO_FATAL_FAILURE(configure());
    // Overwrites the folder written by configure() with a path that is never created. The other
    // setting stays, which is why a single question is expected.
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, temp_.file("moved-away")));
    script_.expect(DialogScript::chooseFolder(media_));
    ASSERT_TRUE(startUp({}));
    ASSERT_EQ(script_.seen().size(), 1u);
    EXPECT_EQ(script_.seen()[0], VanduApp::kMediaChooserTitle);
    std::string value;
    ASSERT_TRUE(ConfigStore::read(ConfigStore::kMedia, value));
    EXPECT_EQ(value, media_);
    ASSERT_NE(app().mainFrame(), nullptr);
    EXPECT_TRUE(app().mainFrame()->IsShown());
}

TEST_F(StartUpTest, MediaFolderWithoutLayoutsEndsStartUpWithAMessage) {
    ASSERT_NO_FATAL_FAILURE(configure());
    // The folder exists, so the chooser does not come up; start-up gets as far as the layouts and
    // stops there. The one dialog is the message, which ends with the path where they were sought.
    const std::string empty = temp_.file("empty-media");
    ASSERT_TRUE(std::filesystem::create_directories(empty));
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, empty));
    script_.expect(DialogScript::reply(wxID_OK));
    EXPECT_FALSE(startUp({}));
    EXPECT_EQ(app().mainFrame(), nullptr);
    EXPECT_EQ(app().controller(), nullptr) << "no engine is left behind";
    ASSERT_EQ(script_.seen().size(), 1u);
    EXPECT_EQ(script_.seen()[0], std::string("Message: ") + VanduApp::kLayoutsMissing + empty + "/xrc/");
}

// An exit while the main frame is still open (the session ends without a
// close) ends the render loop and deletes the frame with its robot pages
// before the controller they listen to.
TEST_F(StartUpTest, ExitWithTheFrameStillOpenDeletesItBeforeTheController) {
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_TRUE(startUp({"-f", writeProject()}));
    ASSERT_NE(app().mainFrame(), nullptr);
    // The robots' pages are built while events are pumped. Both must be there, and the engine
    // rendering, for the exit to have something to take down.
    ASSERT_TRUE(testing::pumpUntil([&] { return app().mainFrame()->robotPanels().size() == 2; }, 10000));
    ASSERT_TRUE(app().controller()->engine().rendering());
    // A weak reference becomes null when its window is destroyed, which a plain pointer could not
    // show.
    wxWeakRef<VanduMainFrame> frame(app().mainFrame());
    app().OnExit();
    // OnExit() has already run, so TearDown() must not run it again.
    started_ = false;
    EXPECT_FALSE(frame) << "the frame went with the exit";
    EXPECT_EQ(app().controller(), nullptr);
}

// The command line: the project file named by -f or --file is opened after
// the window is shown, and --start starts it once its robots are built;
// anything else starts without a simulation.
TEST_F(StartUpTest, CommandLineOpensTheNamedProjectFile) {
    ASSERT_NO_FATAL_FAILURE(configure());
    const std::string project = writeProject();
    const struct {
        std::vector<std::string> arguments;
        bool opens;
        bool starts;
    } cases[] = {
        {{"-f", project}, true, false},
        {{"--file=" + project}, true, false},
        {{"-f", project, "--start"}, true, true},
        {{"--start"}, false, false},
        {{"-f", temp_.file("missing.vandu"), "--start"}, false, false},
        {{}, false, false},
        {{"--bogus"}, false, false},
        {{"-f"}, false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.arguments.empty() ? std::string("(none)") : entry.arguments[0]);
        // Three arguments that open nothing occur in one row only, the one naming missing.vandu;
        // the other row with three opens the project. That row alone gets a queued answer, so a
        // message from "--bogus" or a bare "-f" counts as unexpected.
        const bool missingFile = entry.arguments.size() == 3 && !entry.opens;
        if (missingFile) script_.expect(DialogScript::reply(wxID_OK));  // the reader's message
        ASSERT_TRUE(startUp(entry.arguments));
        EXPECT_EQ(script_.unexpected(), 0) << (script_.seen().empty() ? "" : script_.seen().back());
        if (missingFile) {
            EXPECT_TRUE(script_.allAnswered()) << "the reader told why nothing opened";
        }
        // Fetched anew in each round, because exitApplication() at the end of the loop removes the
        // controller.
        ControllerCore& controller = app().controller()->core();
        EngineRenderSide& engine = app().controller()->engine();
        if (entry.starts) {
            // The start is still pending when OnInit() returns; the state changes to Running only
            // while events are pumped.
            EXPECT_EQ(controller.state(), ControllerState::Ready) << "not before the robots are built";
            EXPECT_TRUE(testing::pumpUntil([&] { return controller.state() == ControllerState::Running; }, 10000));
            for (Robot* robot : controller.robots()) EXPECT_NE(robot->body(), nullptr);
        } else {
            // Gives a start that should not happen the time to happen before its absence is
            // checked.
            pumpEvents(300);
            EXPECT_NE(controller.state(), ControllerState::Running);
        }
        if (entry.opens) {
            if (!entry.starts) {
                EXPECT_EQ(controller.state(), ControllerState::Ready);
            }
            ASSERT_EQ(controller.robots().size(), 2u);
            EXPECT_EQ(controller.robots()[0]->settings().name, "first");
            EXPECT_TRUE(engine.hasRenderWindow());
            ASSERT_NE(app().mainFrame(), nullptr);
            EXPECT_EQ(app().mainFrame()->robotPanels().size(), 2u);
            pumpEvents(500);
            testing::keepScreenshot(VANDU_APP_ARTIFACTS "/startup-command-line.png");
            wxWindow* view = wxWindow::FindWindowByName("PANEL_RENDER_WINDOW", app().mainFrame());
            ASSERT_NE(view, nullptr);
            EXPECT_GT(view->GetClientSize().GetWidth(), 400) << "the 3D view keeps most of the window";
            EXPECT_GT(view->GetClientSize().GetHeight(), 300);
            std::printf("frame %d x %d, sash %d, view %d x %d\n", app().mainFrame()->GetSize().GetWidth(),
                        app().mainFrame()->GetSize().GetHeight(), app().mainFrame()->splitter()->GetSashPosition(),
                        view->GetClientSize().GetWidth(), view->GetClientSize().GetHeight());
        } else {
            EXPECT_EQ(controller.state(), ControllerState::NoSimulation);
            EXPECT_FALSE(engine.hasRenderWindow());
        }
        pumpEvents(300);
        // Each row needs a complete exit, since the next startUp() calls OnInit() on the same
        // application object.
        exitApplication();
    }
}

// Starting hides the obstacles panel below the 3D view and configuring
// shows it again: each time the view is refitted to the panel's new size,
// with no strip left undrawn.
TEST_F(StartUpTest, TheViewFollowsThePanelWhenTheObstaclesComeAndGo) {
    ASSERT_NO_FATAL_FAILURE(configure());
    ASSERT_TRUE(startUp({"-f", writeProject()}));
    ControllerCore& controller = app().controller()->core();
    EngineRenderSide& engine = app().controller()->engine();
    ASSERT_TRUE(testing::pumpUntil([&] { return engine.hasRenderWindow(); }, 10000));
    wxWindow* panel = wxWindow::FindWindowByName("PANEL_RENDER_WINDOW", app().mainFrame());
    ASSERT_NE(panel, nullptr);
    const std::string log = media_ + "/config/VanduMain.log";
    // Returns the last size in the log, from "width: " to the end of the line, or an empty string
    // while there is none. The file is read again on each call, so the waits below see new lines.
    auto lastFitted = [&] {
        std::string last;
        for (const std::string& line : testing::readLines(log)) {
            const std::size_t at = line.find("width: ");
            if (at != std::string::npos) last = line.substr(at);
        }
        return last;
    };
    // Builds the text as the log has it, with no blank between the number and "height": 800 by 600
    // gives "width: 800height: 600".
    auto panelSize = [&] {
        const wxSize size = panel->GetClientSize();
        return "width: " + std::to_string(size.GetWidth()) + "height: " + std::to_string(size.GetHeight());
    };
    // Compares only the beginning, so the log line may carry more after the height.
    ASSERT_TRUE(testing::pumpUntil([&] { return lastFitted().rfind(panelSize(), 0) == 0; }, 5000))
        << "opened: fitted " << lastFitted() << ", panel " << panelSize();
    // The order matters: starting hides the obstacles panel, and configuring can bring it back
    // only after that.
    const struct {
        const char* step;
        std::function<bool()> act;
    } steps[] = {
        {"start", [&] { return controller.startSimulation(); }},
        {"configure", [&] { controller.configureWorld(); return true; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Taken before the step so that the first wait can see the panel change. Without that wait
        // the fit from before the step would still match the old size, and the second check would
        // pass at once.
        const wxSize before = panel->GetClientSize();
        ASSERT_TRUE(step.act());
        ASSERT_TRUE(testing::pumpUntil([&] { return panel->GetClientSize() != before; }, 5000))
            << "the panel keeps its size";
        EXPECT_TRUE(testing::pumpUntil([&] { return lastFitted().rfind(panelSize(), 0) == 0; }, 5000))
            << "fitted " << lastFitted() << ", panel " << panelSize();
    }
}

}  // namespace
}  // namespace vandu
