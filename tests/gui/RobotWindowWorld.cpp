/*
 * Builds one window, controller and engine view before a program's first test and takes them down
 * after its last, so the tests share a single simulation. GoogleTest runs the environment
 * registered here; the static functions reach into theWorld and may be called only between its
 * SetUp and TearDown. Robots that tests add stay in that simulation until the controller goes.
 * sendCommand depends on none of this and works on any window.
 */
#include "tests/gui/RobotWindowWorld.h"

#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "base/PluginManager.h"
#include "model/Robot.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "model/WorldSettings.h"
#include "render/EngineRenderSide.h"
#include "render/RenderPanel.h"
#include "tests/support/MediaCopy.h"
#include "tests/support/ViewFrame.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace vandu::testing {
namespace {

namespace fs = std::filesystem;


// The frame is a plain pointer deleted by hand, and the notebook is its child and goes with it.
// The others are released by TearDown in a chosen order.
struct World {
    wxFrame* frame = nullptr;
    wxNotebook* notebook = nullptr;
    std::unique_ptr<RenderPanel> renderPanel;
    std::unique_ptr<ControllerOwner> controller;
    ScriptedPrompts prompts;
};

World* theWorld = nullptr;

class WorldEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        theWorld = new World;
        World& world = *theWorld;
        const std::string media = std::string(kRobotWindowWorldPlaces.folder) + "/media";
        // Removes the copy of an earlier run, so files left in it cannot affect this one.
        fs::remove_all(media);
        ASSERT_TRUE(makeMediaCopy(VANDU_MEDIA_DIR, media));
        ASSERT_TRUE(setMediaFolder(media));
        PluginManager::instance().loadPlugins(kRobotWindowWorldPlaces.plugins);
        UserPrompts::install(&world.prompts);

        // The robot notebook on the left, the 3D view beside it.
        const ViewFrame shown = showViewFrame(
            wxSize(1000, 700),
            [&world](wxFrame& frame) {
                // Runs while the frame is being built, so the notebook is stored from in here.
                world.notebook = new wxNotebook(&frame, wxID_ANY, wxDefaultPosition, wxSize(360, -1));
                return world.notebook;
            },
            wxHORIZONTAL);
        world.frame = shown.frame;
        wxPanel* view = shown.view;

        world.controller = std::make_unique<ControllerOwner>();
        world.renderPanel = std::make_unique<RenderPanel>(*view);
        // The engine is handed a plain pointer, so the panel must outlive the controller that owns
        // the engine.
        world.controller->engine().setRenderPanel(world.renderPanel.get());
        ControllerCore& core = world.controller->core();
        ASSERT_TRUE(core.newSimulation(std::make_unique<WorldSettings>()));
        ASSERT_EQ(core.state(), ControllerState::Ready);
    }

    void TearDown() override {
        World& world = *theWorld;
        // Robot panels go before their robots; then the loop stops, the
        // controller goes with the robots and the engine, then the window.
        world.notebook->DeleteAllPages();
        world.controller->core().requestRenderStop();
        world.controller.reset();
        world.renderPanel.reset();
        delete world.frame;
        // The installed prompts are a member of the world and must be uninstalled before it is
        // deleted.
        UserPrompts::install(nullptr);
        delete theWorld;
        theWorld = nullptr;
    }
};

// Runs before main, so the environment is known when the tests start. GoogleTest owns and deletes
// it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

ControllerCore& RobotWindowWorld::controller() { return theWorld->controller->core(); }
wxFrame& RobotWindowWorld::frame() { return *theWorld->frame; }
wxNotebook& RobotWindowWorld::notebook() { return *theWorld->notebook; }
ScriptedPrompts& RobotWindowWorld::prompts() { return theWorld->prompts; }

Robot& RobotWindowWorld::addRobot() {
    Robot* robot = theWorld->controller->core().addRobot();
    EXPECT_NE(robot, nullptr);
    // Placing happens on the render thread; a test that changes the settings
    // before it would see them overwritten by the marker's position.
    EXPECT_TRUE(pumpUntil([robot] { return robot->body() != nullptr; })) << "the robot was placed";
    return *robot;
}

std::string RobotWindowWorld::writeFile(const std::string& name, const std::string& content) {
    const fs::path path = fs::path(kRobotWindowWorldPlaces.folder) / name;
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

bool sendCommand(wxWindow& parent, const char* controlName, int eventType) {
    wxWindow* control = parent.FindWindow(XRCID(controlName));
    if (control == nullptr) return false;
    wxEventType type = wxEVT_BUTTON;
    if (eventType != 0) type = eventType;
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    // Fills in what the real control would send: 1 or 0 for a check box, index and text for a
    // choice.
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) event.SetInt(box->GetValue() ? 1 : 0);
    if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        event.SetInt(choice->GetSelection());
        event.SetString(choice->GetStringSelection());
    }
    control->GetEventHandler()->ProcessEvent(event);
    // Says that the control was found, not that a handler took the event.
    return true;
}

}  // namespace vandu::testing
