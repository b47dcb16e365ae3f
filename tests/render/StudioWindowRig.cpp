#include "tests/render/StudioWindowRig.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "render/LogoScene.h"
#include "render/MainFrameListener.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"
#include "render/RenderWindowSetup.h"
#include "render/RobotConfScene.h"
#include "render/SimulationScene.h"
#include "render/TerrainView.h"

// From Xlib, declared here: its header's macros clash with other headers.
extern "C" int XInitThreads(void);

namespace vandu::test {

namespace fs = std::filesystem;

bool startWindowSystem(int& argc, char** argv) {
    XInitThreads();
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new wxApp());
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

void stopWindowSystem() {
    wxTheApp->OnExit();
    wxEntryCleanup();
}

void pumpEvents(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
}

StudioWindowRig::StudioWindowRig() = default;

StudioWindowRig::~StudioWindowRig() { close(); }

InputState& StudioWindowRig::input() { return renderPanel_->input(); }

std::string StudioWindowRig::log() const { return folder_ + "/VanduMain.log"; }

bool StudioWindowRig::open(const std::string& folder, const std::string& renderSystem, std::string& error,
                           bool quiet) {
    folder_ = folder;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy_file(VANDU_MEDIA_DIR "/config/plugins.cfg", folder_ + "/plugins.cfg");
    fs::copy_file(VANDU_MEDIA_DIR "/config/resources.cfg", folder_ + "/resources.cfg");
    std::ifstream media(VANDU_MEDIA_DIR "/config/ogre.cfg");
    std::ofstream config(folder_ + "/ogre.cfg");
    for (std::string line; std::getline(media, line);)
        config << (line.rfind("Render System=", 0) == 0 ? "Render System=" + renderSystem : line) << "\n";
    config.close();

    frame_ = new wxFrame(nullptr, wxID_ANY, "VANDU", wxPoint(0, 0), wxSize(800, 600));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel_ = new wxPanel(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, RenderPanel::panelName);
    sizer->Add(panel_, 1, wxEXPAND);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Layout();
    pumpEvents(300);

    engine_ = std::make_unique<RenderEngine>(folder_);
    if (quiet) {
        Ogre::LogManager& logs = Ogre::LogManager::getSingleton();
        logs.getDefaultLog()->setDebugOutputEnabled(false);
        if (Ogre::Log* engineLog = logs.getLog(folder_ + "/Ogre.log")) engineLog->setDebugOutputEnabled(false);
    }
    if (!engine_->ok() || engine_->renderSystemName() != renderSystem) {
        error = "no engine with " + renderSystem;
        return false;
    }
    thread_ = std::make_unique<RenderThread>(*engine_);
    renderPanel_ = std::make_unique<RenderPanel>(*panel_, nullptr);
    renderPanel_->input().setWindowActive(true);
    renderPanel_->input().setFocused(true);
    window_ = createRenderWindow(*engine_, *thread_, registry_, *renderPanel_);
    if (window_ == nullptr) {
        error = "no render window";
        return false;
    }
    auto world = std::make_unique<WorldSettings>();
    world->terrain = VANDU_MEDIA_DIR "/config/terrain.cfg";
    simulation_ = std::make_unique<Simulation>(std::move(world));
    bool activated = false;
    onRenderThread([&] {
        Ogre::Root& root = engine_->root();
        simulationScene_ = std::make_unique<SimulationScene>(root, window_, registry_, *this, renderPanel_->input());
        robotConfScene_ = std::make_unique<RobotConfScene>(root, window_, registry_, *this, renderPanel_->input());
        logoScene_ = std::make_unique<LogoScene>(root, window_, registry_);
        MainFrameListener::Parts parts;
        parts.root = &root;
        parts.renderWindow = window_;
        parts.registry = &registry_;
        parts.input = &renderPanel_->input();
        parts.simulationScene = simulationScene_.get();
        parts.robotConfScene = robotConfScene_.get();
        parts.logoScene = logoScene_.get();
        parts.controller = this;
        mainListener_ = std::make_unique<MainFrameListener>(parts);
        root.addFrameListener(mainListener_.get());
        registry_.switchTo(1);
        activated = simulationScene_->activate();
    });
    if (!activated || simulationScene_->terrainView() == nullptr || !simulationScene_->terrainView()->isLoaded()) {
        error = "the simulation scene did not come up";
        return false;
    }
    return true;
}

bool StudioWindowRig::start() { return thread_ && thread_->start(); }

bool StudioWindowRig::onRenderThread(RenderCommand work) { return thread_ && thread_->invoke(std::move(work)); }

bool StudioWindowRig::waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!onRenderThread([] {})) return false;
        pumpEvents(10);
    }
    return true;
}

Robot& StudioWindowRig::placeRobot(double x, double z, double lift) {
    Robot& robot = simulation_->addRobot();
    const Ogre::Vector3 at(Ogre::Real(x), Ogre::Real(groundAt(x, z) + lift), Ogre::Real(z));
    simulationScene_->markerNode()->setPosition(at);
    simulationScene_->placeRobot(robot);
    return robot;
}

double StudioWindowRig::groundAt(double x, double z) const {
    return simulationScene_->terrainView()->heights().heightAt(x, z).value_or(0.0);
}

void StudioWindowRig::robotRemoved(Robot* robot) {
    if (selected_ == robot) selected_ = nullptr;
    if (std::unique_ptr<Robot> taken = simulation_->removeRobot(*robot)) removed_.push_back(std::move(taken));
}

void StudioWindowRig::removeAllRobots() {
    if (!simulation_) return;
    for (Robot* robot : simulation_->robots()) robot->takeBody().reset();
}

void StudioWindowRig::close() {
    if (!frame_) return;
    if (thread_) {
        if (mainListener_) mainListener_->queue().push([l = mainListener_.get()] { l->requestStop(); });
        thread_->join();
    }
    // OGRE belongs to this thread again: robots, scenes, views, window, engine.
    removeAllRobots();
    if (engine_ && mainListener_) engine_->root().removeFrameListener(mainListener_.get());
    mainListener_.reset();
    simulationScene_.reset();
    robotConfScene_.reset();
    logoScene_.reset();
    registry_.clear();
    if (engine_) engine_->destroyRenderWindow();
    renderPanel_.reset();
    thread_.reset();
    engine_.reset();
    removed_.clear();
    simulation_.reset();
    frame_->Destroy();
    frame_ = nullptr;
    pumpEvents(100);
}

bool Screenshot::take(const std::string& path) {
    const std::string ppm = path + ".ppm";
    const std::string command = "import -window root " + path + " && convert " + path + " " + ppm;
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream file(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> width >> height >> maxValue;
    file.get();
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    fs::remove(ppm);
    return static_cast<std::size_t>(file.gcount()) == rgb.size();
}

void Screenshot::at(int x, int y, int& r, int& g, int& b) const {
    r = g = b = 0;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + std::size_t(x)) * 3;
    r = rgb[i];
    g = rgb[i + 1];
    b = rgb[i + 2];
}

}  // namespace vandu::test
