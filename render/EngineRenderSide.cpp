/*
 * Owns the OGRE engine, the scene registry, the render thread, the three scenes and the main frame
 * listener, and carries the program's requests over to them. createView makes the window, the
 * scenes and the listener, startRendering then starts the thread, and requests that need a scene
 * return without effect until the scenes exist. Requests take one of two routes. Work given to
 * exclusive is finished when the call returns, while a call pushed to the main frame listener's
 * queue runs in a later frame, in the order of the pushes. Teardown joins the thread first and
 * then works back from the listener to the engine.
 */
#include "render/EngineRenderSide.h"

#include "base/ConfigStore.h"
#include "base/SensorPlugin.h"
#include "model/MessageBoxSink.h"
#include "model/RobotBody.h"
#include "physics/PhysicsScene.h"
#include "render/LogoScene.h"
#include "render/MainFrameListener.h"
#include "render/RenderConfiguration.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderSystemSetup.h"
#include "render/RenderThread.h"
#include "render/RenderWindowSetup.h"
#include "render/RobotConfScene.h"
#include "render/SceneFrameListener.h"
#include "render/SceneRegistry.h"
#include "render/SimulationScene.h"
#include "render/WorldCommands.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <utility>

namespace vandu {

namespace {

// Without an overlay manager, or without an overlay of that name, nothing happens, so a scene
// switch goes on without its overlays.
void showOverlay(const char* name, bool visible) {
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::Overlay* overlay = overlays != nullptr ? overlays->getByName(name) : nullptr;
    if (overlay == nullptr) return;
    if (visible)
        overlay->show();
    else
        overlay->hide();
}

}  // namespace

std::string EngineRenderSide::configFolder() {
    std::string media;
    if (!ConfigStore::read(ConfigStore::kMedia, media)) {
        MessageBoxSink boxes;
        boxes.showMessage("No media folder in registry defined!", "Message");
    }
    return media + "/config/";
}

// The thread is built on *engine_, so engine_ must be declared before thread_ in the class:
// members are initialised in the order of their declaration, not of this list. When the engine is
// not ok, overlays_ stays null, which is why later uses test it.
EngineRenderSide::EngineRenderSide(const std::string& configFolder, ControllerCore& controller)
    : controller_(controller),
      engine_(std::make_unique<RenderEngine>(configFolder)),
      registry_(std::make_unique<SceneRegistry>()),
      thread_(std::make_unique<RenderThread>(*engine_)) {
    // Before the resource groups are initialised, so that the overlay
    // scripts and fonts are parsed with them.
    if (engine_->ok()) overlays_ = std::make_unique<Ogre::OverlaySystem>();
}

EngineRenderSide::~EngineRenderSide() {
    thread_->join();  // OGRE is this thread's from here on
    // OGRE's root keeps a plain pointer to the listener, so it is taken off the list before it is
    // deleted. root() asks engine_, which therefore has to live until the end.
    if (Ogre::Root* engineRoot = root(); engineRoot != nullptr && mainListener_)
        engineRoot->removeFrameListener(mainListener_.get());
    mainListener_.reset();
    // The scenes go after the listener, which holds pointers to them, and before the registry they
    // were built on.
    if (simulationScene_) simulationScene_->destroyScene();
    simulationScene_.reset();
    robotConfScene_.reset();
    logoScene_.reset();
    for (int scene : {1, 0}) {
        registry_->clearScene(scene);
        // createView gave both managers a pointer to the overlay system; it is withdrawn here
        // because overlays_ is deleted below.
        if (overlays_ && registry_->sceneManager(scene) != nullptr)
            registry_->sceneManager(scene)->removeRenderQueueListener(overlays_.get());
    }
    registry_.reset();
    overlays_.reset();
    // The thread was given a reference to the engine, so it is deleted first.
    thread_.reset();
    engine_.reset();
}

Ogre::Root* EngineRenderSide::root() { return engine_->ok() ? &engine_->root() : nullptr; }

void EngineRenderSide::setFrameRateLimit(double framesPerSecond) { thread_->setFrameRateLimit(framesPerSecond); }

RunTime EngineRenderSide::runTime() const {
    return simulationScene_ ? simulationScene_->runClock().read() : RunTime{};
}

// Read from the engine on the first call only. Later calls return the same object, so changes a
// caller makes through the reference stay in it. With no engine root the default values are kept
// and not read again.
RenderConfiguration& EngineRenderSide::renderConfiguration() {
    if (!renderConfiguration_) {
        renderConfiguration_ = std::make_unique<RenderConfiguration>();
        if (Ogre::Root* engineRoot = root())
            exclusive([&] { *renderConfiguration_ = vandu::readRenderConfiguration(*engineRoot); });
    }
    return *renderConfiguration_;
}

bool EngineRenderSide::setRenderSystem(const RenderConfiguration& configuration) {
    Ogre::Root* engineRoot = root();
    if (engineRoot == nullptr) return false;
    bool applied = false;
    const bool windowExists = hasRenderWindow();
    // The work writes its result into a local variable, which relies on exclusive returning only
    // after the work has run. Without an engine root the answer is false.
    exclusive([&] { applied = vandu::applyRenderConfiguration(*engineRoot, configuration, windowExists); });
    return applied;
}

void EngineRenderSide::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    SimulationScene* scene = simulationScene_.get();
    PhysicsScene* physics = scene != nullptr ? scene->physics() : nullptr;
    // Whatever does not exist is passed to the sensor as null: without a scene there is no physics
    // world either, and without a body no vehicle.
    sensor.attach(root(), physics != nullptr ? physics->world() : nullptr, body != nullptr ? body->vehicle() : nullptr,
                  scene, port);
}

void EngineRenderSide::saveEngineConfiguration() {
    if (!engine_->ok()) return;
    // The exception is caught inside the work, because that may run on the render thread, where
    // this function's caller could not catch it. A failed save is logged and otherwise ignored.
    exclusive([this] {
        try {
            engine_->root().saveConfig();
        } catch (const Ogre::Exception& error) {
            RenderEngine::log("Cannot save the engine configuration: " + error.getDescription());
        }
    });
}

bool EngineRenderSide::createView() {
    if (panel_ == nullptr || !engine_->ok()) {
        RenderEngine::log("No render panel: the 3D view is not made");
        return false;
    }
    // The window comes first because the scenes are built on it. When it fails, no scene or
    // listener is made, and the calls that test for them go on doing nothing.
    window_ = createRenderWindow(*engine_, *thread_, *registry_, *panel_);
    if (window_ == nullptr) return false;
    InputState& input = panel_->input();
    thread_->invoke([this, &input] {
        Ogre::Root& engineRoot = engine_->root();
        // OGRE draws overlays through a render queue listener on the scene manager, so each of the
        // two managers needs the overlay system; one that does not exist is skipped.
        if (overlays_)
            for (int scene : {0, 1})
                if (Ogre::SceneManager* manager = registry_->sceneManager(scene))
                    manager->addRenderQueueListener(overlays_.get());
        simulationScene_ = std::make_unique<SimulationScene>(engineRoot, window_, *registry_, controller_, input);
        // A plan set before the scene existed was only kept in runPlan_, so it is handed over
        // here.
        simulationScene_->setRunPlan(runPlan_);
        robotConfScene_ = std::make_unique<RobotConfScene>(engineRoot, window_, *registry_, controller_, input);
        logoScene_ = std::make_unique<LogoScene>(engineRoot, window_, *registry_);
        MainFrameListener::Parts parts;
        parts.root = &engineRoot;
        parts.renderWindow = window_;
        parts.registry = registry_.get();
        parts.input = &input;
        parts.simulationScene = simulationScene_.get();
        parts.robotConfScene = robotConfScene_.get();
        parts.logoScene = logoScene_.get();
        parts.controller = &controller_;
        mainListener_ = std::make_unique<MainFrameListener>(parts);
        // Added last, when all the parts it points to exist, so that no frame can reach it
        // half-made.
        engineRoot.addFrameListener(mainListener_.get());
    });
    return mainListener_ != nullptr;
}

void EngineRenderSide::showSimulationScene() {
    if (!simulationScene_) return;
    // One piece of work on the render thread, so that no frame falls between the change of view
    // and the change of overlays.
    thread_->invoke([this] {
        simulationScene_->activate();
        // A close from the robot configuration view left the view index at
        // the studio; the new simulation starts in the simulation view.
        if (mainListener_->viewIndex() != kSimulationScene) mainListener_->toggleView();
        showOverlay(LogoScene::statisticsOverlayName, true);
        showOverlay(LogoScene::logoOverlayName, false);
        registry_->switchTo(kSimulationScene);
    });
}

void EngineRenderSide::startRendering() {
    // Needs a successful createView; while the thread is running, a second call does nothing.
    if (mainListener_ && !thread_->isRunning()) thread_->start();
}

bool EngineRenderSide::rendering() const { return thread_->isRunning(); }

void EngineRenderSide::waitForRenderEnd() {
    // Only a thread that is serving or rendering is joined. In another phase, such as Created, the
    // call returns at once.
    const RenderThread::Phase phase = thread_->phase();
    if (phase == RenderThread::Phase::Serving || phase == RenderThread::Phase::Rendering) thread_->join();
}

void EngineRenderSide::clearSceneManagers() {
    if (!mainListener_) return;
    exclusive([this] {
        // The scene's own objects go through it before its manager is cleared.
        if (simulationScene_) simulationScene_->destroyScene();
        // The studio scene drops its robot node before the manager that holds it is cleared, or it
        // would be left with a pointer to a deleted node.
        if (robotConfScene_) robotConfScene_->forgetRobotNode();
        registry_->clearScene(1);
        registry_->clearScene(0);
    });
}

// Runs the work on the caller's thread while the render thread is still in its Created phase, and
// through invoke in any other. Callers pass lambdas that refer to their own parameters and locals,
// so the work must be over when this returns; something that runs later has to go to a queue with
// copies instead.
void EngineRenderSide::exclusive(const std::function<void()>& work) {
    if (thread_->phase() == RenderThread::Phase::Created)
        work();  // nothing else uses OGRE yet
    else
        thread_->invoke([&work] { work(); });
}

// True means that the call was queued, not that it has run; false means that there is no view.
// clearScene passes this answer on to its caller.
bool EngineRenderSide::queueOnView(void (MainFrameListener::*call)()) {
    MainFrameListener* listener = mainListener_.get();
    if (listener == nullptr) return false;
    listener->queue().push([listener, call] { (listener->*call)(); });
    return true;
}

void EngineRenderSide::toggleView() { queueOnView(&MainFrameListener::toggleView); }
void EngineRenderSide::toggleRun() { queueOnView(&MainFrameListener::toggleRun); }
void EngineRenderSide::switchToManualDrive() { queueOnView(&MainFrameListener::switchToManualDrive); }
void EngineRenderSide::requestStop() { queueOnView(&MainFrameListener::requestStop); }
bool EngineRenderSide::clearScene() { return queueOnView(&MainFrameListener::clearScene); }
void EngineRenderSide::resizeView() { queueOnView(&MainFrameListener::resizeView); }

// The scene makes and replaces its listeners on the render thread, so the
// listener is looked up there, between two frames.
void EngineRenderSide::queueOnWorld(std::function<void(SimulationScene&)> call) {
    if (!simulationScene_) return;
    exclusive([this, &call] { queueWorldCall(*simulationScene_, std::move(call)); });
}

// The caller names the robot by its id, and the call receives the Robot itself, so no pointer to a
// robot has to be held on the caller's side.
void EngineRenderSide::queueOnRobot(const std::string& robotId, std::function<void(SimulationScene&, Robot&)> call) {
    if (!simulationScene_) return;
    exclusive([this, &robotId, &call] { queueRobotCall(*simulationScene_, robotId, std::move(call)); });
}

void EngineRenderSide::placeRobot(const std::string& robotId) {
    queueOnRobot(robotId, [](SimulationScene& scene, Robot& robot) { scene.placeRobot(robot); });
}

void EngineRenderSide::removeRobot(const std::string& robotId) {
    queueOnRobot(robotId, [](SimulationScene& scene, Robot& robot) { scene.removeRobot(robot); });
}

void EngineRenderSide::updateRobotPhysics(const std::string& robotId) {
    queueOnRobot(robotId, [](SimulationScene& scene, Robot& robot) { scene.updateRobotPhysicsAction(robot); });
}

void EngineRenderSide::placeObstacle(const std::string& obstacleId) {
    if (!simulationScene_) return;
    exclusive([this, &obstacleId] {
        queueObstacleCall(*simulationScene_, obstacleId,
                          [](SimulationScene& scene, Obstacle& obstacle) { scene.placeObstacle(obstacle); });
    });
}

void EngineRenderSide::setGravity(double x, double y, double z) {
    // Captured by value, since the queued call can run after this function has returned.
    queueOnWorld([x, y, z](SimulationScene& scene) { scene.setGravity(x, y, z); });
}

void EngineRenderSide::buildRobots() {
    queueOnWorld([](SimulationScene& scene) { scene.buildRobots(); });
}

void EngineRenderSide::buildObstacles() {
    queueOnWorld([](SimulationScene& scene) { scene.buildObstacles(); });
}

void EngineRenderSide::showRobot(const std::string& robotId) {
    // Shown in every mode, so through the main frame listener: after the
    // mode switches queued before it. The robot goes by its id, looked up
    // when the call runs.
    if (!simulationScene_ || !mainListener_ || robotId.empty()) return;
    // The id is copied because the command outlives this call. The plain scene pointer holds
    // because the destructor deletes the listener before the scene.
    mainListener_->queue().push([scene = simulationScene_.get(), robotId] {
        // The active listener shows it, so that its camera keys move the
        // camera the view is seen through afterwards.
        if (SceneFrameListener* listener = scene->activeListener())
            listener->showRobot(robotId);
        else
            scene->showRobot(robotId);
    });
}

void EngineRenderSide::queueRobotColour(const std::string& robotId, float r, float g, float b) {
    // Each scene is tested inside the work, so either one is coloured without the other.
    exclusive([this, &robotId, r, g, b] {
        if (robotConfScene_) robotConfScene_->queueRobotColour(robotId, r, g, b);
        // Chosen on the robot's page, the colour shows in the world at once.
        if (simulationScene_) simulationScene_->paintRobots();
    });
}

void EngineRenderSide::showInStudio(const std::string& robotId) {
    if (!robotConfScene_) return;
    // Here a reference to the id is enough, because exclusive finishes before the caller's string
    // can go.
    exclusive([this, &robotId] { robotConfScene_->queueShowRobot(robotId); });
}

void EngineRenderSide::selectRobot(const std::string& robotId) {
    if (!simulationScene_) return;
    exclusive([this, &robotId] { queueRobotSelection(*simulationScene_, robotId); });
}

void EngineRenderSide::setRunPlan(const RunPlan& plan) {
    // Kept even without a scene, for createView to hand over.
    runPlan_ = plan;
    if (!simulationScene_) return;
    // Through the main frame listener: a start queued after it finds it.
    if (mainListener_)
        mainListener_->queue().push([scene = simulationScene_.get(), plan] { scene->setRunPlan(plan); });
}

// Uses the same queue as toggleRun and setRunPlan, so it takes effect in the order of the calls.
// Unlike the plan, a speed is not kept when there is no view.
void EngineRenderSide::setRunSpeed(RunSpeed speed) {
    if (mainListener_ && simulationScene_)
        mainListener_->queue().push([scene = simulationScene_.get(), speed] { scene->pace().setSpeed(speed); });
}

// Queued like the speed: setting a speed and then stepping reaches the scene's pace in that order.
void EngineRenderSide::stepOnce() {
    if (mainListener_ && simulationScene_)
        mainListener_->queue().push([scene = simulationScene_.get()] { scene->pace().requestStep(); });
}

void EngineRenderSide::log(const std::string& line) { RenderEngine::log(line); }

}  // namespace vandu
