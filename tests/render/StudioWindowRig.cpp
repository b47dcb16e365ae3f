/*
 * Brings up the whole 3D view one part at a time and takes it down again in dependency order.
 * open() stops at the first part that fails, sets error and leaves what it has made so far for
 * close(). The scenes and the frame listener are built through onRenderThread(), already before
 * start() sets the loop going. Once the loop runs, waitFrames() uses the same channel to keep step
 * with it, and close() ends it before touching anything the render thread uses.
 */
#include "tests/render/StudioWindowRig.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "render/LogoScene.h"
#include "render/MainFrameListener.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"
#include "render/RenderWindowSetup.h"
#include "render/RobotConfScene.h"
#include "render/SimulationScene.h"
#include "render/TerrainView.h"
#include "tests/support/ViewFrame.h"

namespace vandu::test {

// Defined here, not in the header, because the unique_ptr members point to types the header only
// declares.
StudioWindowRig::StudioWindowRig() = default;

StudioWindowRig::~StudioWindowRig() { close(); }

// Needs the render panel, so call it only after a successful open().
InputState& StudioWindowRig::input() { return renderPanel_->input(); }

std::string StudioWindowRig::log() const { return folder_ + "/VanduMain.log"; }

bool StudioWindowRig::open(const std::string& folder, const std::string& renderSystem, std::string& error,
                           bool quiet) {
    folder_ = folder;
    if (!testing::makeEngineFolder(folder_, VANDU_MEDIA_DIR, renderSystem)) {
        error = "cannot write the engine's configuration in " + folder_;
        return false;
    }
    const testing::ViewFrame shown = testing::showViewFrame(wxSize(800, 600));
    frame_ = shown.frame;
    panel_ = shown.view;

    engine_ = std::make_unique<RenderEngine>(folder_);
    if (quiet) {
        Ogre::LogManager& logs = Ogre::LogManager::getSingleton();
        logs.getDefaultLog()->setDebugOutputEnabled(false);
        if (Ogre::Log* engineLog = logs.getLog(folder_ + "/Ogre.log")) engineLog->setDebugOutputEnabled(false);
    }
    // An engine that came up with another render system counts as a failure, or a test for one GL
    // would pass on the other.
    if (!engine_->ok() || engine_->renderSystemName() != renderSystem) {
        error = "no engine with " + renderSystem;
        return false;
    }
    thread_ = std::make_unique<RenderThread>(*engine_);
    renderPanel_ = std::make_unique<RenderPanel>(*panel_);
    renderPanel_->input().setWindowActive(true);
    renderPanel_->input().setFocused(true);
    window_ = createRenderWindow(*engine_, *thread_, registry_, *renderPanel_);
    if (window_ == nullptr) {
        error = "no render window";
        return false;
    }
    auto world = std::make_unique<WorldSettings>();
    world->terrain = VANDU_MEDIA_DIR "/config/terrain.cfg";
    // Qualified because this class's own open() hides the base's.
    SceneTestController::open(std::make_unique<Simulation>(std::move(world)));
    bool activated = false;
    // The work captures locals by reference, so it must have finished before this returns;
    // activated stays false if it never ran.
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
        // The listener gets plain pointers to the scenes, so they are made before it and outlive
        // it in close().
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

// An empty command serves as the meeting point: waitFrames(12) makes twelve round trips, pumping
// window events after each, and gives up at the first that fails.
bool StudioWindowRig::waitFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!onRenderThread([] {})) return false;
        pumpEvents(10);
    }
    return true;
}

Robot& StudioWindowRig::placeRobot(double x, double z, double lift) {
    Robot& robot = simulation()->addRobot();
    const Ogre::Vector3 at(Ogre::Real(x), Ogre::Real(groundAt(x, z) + lift), Ogre::Real(z));
    // placeRobot() is given no position, so the marker is moved first; it stays there afterwards.
    // With ground at 0 and lift 3, its height is 3.
    simulationScene_->markerNode()->setPosition(at);
    simulationScene_->placeRobot(robot);
    return robot;
}

// A point without a terrain height counts as 0.
double StudioWindowRig::groundAt(double x, double z) const {
    return simulationScene_->terrainView()->heights().heightAt(x, z).value_or(0.0);
}

void StudioWindowRig::close() {
    // The frame is the sign that there is something to take down, so a second call, such as the
    // destructor's, does nothing.
    if (!frame_) return;
    if (thread_) {
        // The raw pointer stays valid because the listener is destroyed only after join().
        if (mainListener_) mainListener_->queue().push([l = mainListener_.get()] { l->requestStop(); });
        thread_->join();
    }
    // OGRE belongs to this thread again: robots, scenes, views, window, engine.
    removeAllRobots();
    // Taken off the root first, so that the engine keeps no pointer to a destroyed listener.
    if (engine_ && mainListener_) engine_->root().removeFrameListener(mainListener_.get());
    mainListener_.reset();
    simulationScene_.reset();
    robotConfScene_.reset();
    logoScene_.reset();
    registry_.clear();
    if (engine_) engine_->destroyRenderWindow();
    renderPanel_.reset();
    // The thread was built on a reference to the engine and so goes before it.
    thread_.reset();
    engine_.reset();
    dropRobots();
    frame_->Destroy();
    frame_ = nullptr;
    // wxWidgets deletes a destroyed frame only later, from its event loop, hence the pumping.
    pumpEvents(100);
}

}  // namespace vandu::test
