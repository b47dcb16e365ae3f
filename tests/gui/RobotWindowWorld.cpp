#include "tests/gui/RobotWindowWorld.h"

#include "app/ConfigStore.h"
#include "app/MediaPaths.h"
#include "app/PluginManager.h"
#include "model/Robot.h"
#include "model/SimulationController.h"
#include "model/WorldSettings.h"
#include "render/RenderPanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace vandu::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kFolder = VANDU_ROBOT_WINDOW_TEST_DIR;

// The build's media with a copy of "/config/", where the engine writes its
// configuration and logs.
std::string makeMedia(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(VANDU_MEDIA_DIR)) {
        const fs::path target = fs::path(folder) / entry.path().filename();
        if (entry.path().filename() == "config")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), target);
    }
    return folder;
}

struct World {
    wxFrame* frame = nullptr;
    wxNotebook* notebook = nullptr;
    std::unique_ptr<RenderPanel> renderPanel;
    SimulationController* controller = nullptr;
    ScriptedPrompts prompts;
};

World* theWorld = nullptr;

class WorldEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        theWorld = new World;
        World& world = *theWorld;
        const std::string media = makeMedia(kFolder + "/media");
        ASSERT_TRUE(setMediaFolder(media));
        PluginManager::instance().loadPlugins(VANDU_GUI_TEST_PLUGIN_FOLDER);
        UserPrompts::install(&world.prompts);

        world.frame = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), wxSize(1000, 700));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        world.notebook = new wxNotebook(world.frame, wxID_ANY, wxDefaultPosition, wxSize(360, -1));
        auto* view = new wxPanel(world.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                 RenderPanel::panelName);
        sizer->Add(world.notebook, 0, wxEXPAND);
        sizer->Add(view, 1, wxEXPAND);
        world.frame->SetSizer(sizer);
        world.frame->Show();
        world.frame->Layout();
        pumpEvents(300ms);

        world.controller = &SimulationController::get();
        world.renderPanel = std::make_unique<RenderPanel>(*view, world.controller);
        world.controller->setRenderPanel(world.renderPanel.get());
        ASSERT_TRUE(world.controller->newSimulation(std::make_unique<WorldSettings>()));
        ASSERT_EQ(world.controller->state(), ControllerState::Ready);
    }

    void TearDown() override {
        World& world = *theWorld;
        // Robot panels go before their robots; then the loop stops, the
        // controller goes with the robots and the engine, then the window.
        world.notebook->DeleteAllPages();
        world.controller->requestRenderStop();
        SimulationController::destroy();
        world.renderPanel.reset();
        delete world.frame;
        UserPrompts::install(nullptr);
        delete theWorld;
        theWorld = nullptr;
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

SimulationController& RobotWindowWorld::controller() { return *theWorld->controller; }
wxFrame& RobotWindowWorld::frame() { return *theWorld->frame; }
wxNotebook& RobotWindowWorld::notebook() { return *theWorld->notebook; }
ScriptedPrompts& RobotWindowWorld::prompts() { return theWorld->prompts; }

Robot& RobotWindowWorld::addRobot() {
    Robot* robot = theWorld->controller->addRobot();
    EXPECT_NE(robot, nullptr);
    // Placing happens on the render thread; a test that changes the settings
    // before it would see them overwritten by the marker's position.
    EXPECT_TRUE(pumpUntil([robot] { return robot->body() != nullptr; })) << "the robot was placed";
    return *robot;
}

std::string RobotWindowWorld::writeFile(const std::string& name, const std::string& content) {
    const fs::path path = fs::path(kFolder) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

void pumpEvents(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
}

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pumpEvents(20ms);
    }
    return true;
}

bool sendCommand(wxWindow& parent, const char* controlName, int eventType) {
    wxWindow* control = parent.FindWindow(XRCID(controlName));
    if (control == nullptr) return false;
    wxEventType type = wxEVT_BUTTON;
    if (eventType != 0) type = eventType;
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        event.SetInt(choice->GetSelection());
        event.SetString(choice->GetStringSelection());
    }
    control->GetEventHandler()->ProcessEvent(event);
    return true;
}

}  // namespace vandu::testing
