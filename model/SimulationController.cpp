#include "model/SimulationController.h"

#include "model/ControllerCore.h"
#include "model/EngineRenderSide.h"
#include "model/RenderSystemSetup.h"
#include "model/Robot.h"
#include "model/RobotBody.h"
#include "model/WorldSettings.h"
#include "physics/PhysicsScene.h"
#include "render/RenderConfiguration.h"
#include "render/SimulationScene.h"

#include "app/SensorPlugin.h"

namespace vandu {

namespace {

std::unique_ptr<SimulationController>& instance() {
    static std::unique_ptr<SimulationController> controller;
    return controller;
}

}  // namespace

struct SimulationController::Impl {
    std::unique_ptr<EngineRenderSide> engine;
    std::unique_ptr<ControllerCore> core;
    std::unique_ptr<RenderConfiguration> renderConfiguration;
};

SimulationController& SimulationController::get() {
    if (!instance()) instance().reset(new SimulationController());
    return *instance();
}

bool SimulationController::exists() { return instance() != nullptr; }

void SimulationController::destroy() { instance().reset(); }

SimulationController::SimulationController() : impl_(std::make_unique<Impl>()) {
    impl_->engine = std::make_unique<EngineRenderSide>(EngineRenderSide::configFolder(), *this);
    impl_->core = std::make_unique<ControllerCore>(*impl_->engine);
    Robot::setSensorAttacher(this);
}

SimulationController::~SimulationController() {
    Robot::setSensorAttacher(nullptr);
    // Normally the main frame's close has ended the render loop already;
    // the robots' bodies must not go while frames still step them.
    impl_->core->requestRenderStop();
    // The robots and the simulation first, then the engine side.
    impl_->core.reset();
    impl_->renderConfiguration.reset();
    impl_->engine.reset();
}

void SimulationController::addListener(StateListener* listener) { impl_->core->addListener(listener); }
void SimulationController::removeListener(StateListener* listener) { impl_->core->removeListener(listener); }
void SimulationController::notifyListeners() { impl_->core->notifyListeners(); }

void SimulationController::setRenderPanel(RenderPanel* panel) { impl_->engine->setRenderPanel(panel); }
bool SimulationController::hasRenderWindow() const { return impl_->engine->hasRenderWindow(); }
void SimulationController::setMessageSink(MessageSink* sink) { impl_->core->setMessageSink(sink); }

bool SimulationController::newSimulation(std::unique_ptr<WorldSettings> world) {
    return impl_->core->newSimulation(std::move(world));
}
bool SimulationController::openSimulation(const std::string& path) { return impl_->core->openSimulation(path); }
bool SimulationController::saveSimulation(const std::string& path) { return impl_->core->saveSimulation(path); }
void SimulationController::closeSimulation() { impl_->core->closeSimulation(); }

Robot* SimulationController::addRobot() { return impl_->core->addRobot(); }
void SimulationController::placeRobot(Robot& robot) { impl_->core->placeRobot(robot); }
void SimulationController::removeRobot(Robot& robot) { impl_->core->removeRobot(robot); }
bool SimulationController::startSimulation() { return impl_->core->startSimulation(); }
void SimulationController::configureWorld() { impl_->core->configureWorld(); }
void SimulationController::configureRobot() { impl_->core->configureRobot(); }
void SimulationController::manualDrive() { impl_->core->manualDrive(); }
void SimulationController::selectRobot(Robot* robot) { impl_->core->selectRobot(robot); }
void SimulationController::showRobot(Robot& robot) { impl_->core->showRobot(robot); }
void SimulationController::robotSettingsChanged(Robot& robot) { impl_->core->robotSettingsChanged(robot); }
void SimulationController::setRobotColour(float r, float g, float b) { impl_->core->setRobotColour(r, g, b); }
void SimulationController::setGravity(double x, double y, double z) { impl_->core->setGravity(x, y, z); }
void SimulationController::setSelectedObstacle(const Obstacle* obstacleTemplate) {
    impl_->core->setSelectedObstacle(obstacleTemplate);
}
const Obstacle* SimulationController::selectedObstacle() const { return impl_->core->selectedObstacle(); }
Obstacle* SimulationController::addObstacle() { return impl_->core->addObstacle(); }

void SimulationController::setRenderFocus(bool focused) { impl_->core->setRenderFocus(focused); }
void SimulationController::resizeRenderWindow() { impl_->core->resizeRenderWindow(); }
void SimulationController::requestRenderStop() { impl_->core->requestRenderStop(); }
void SimulationController::runExclusive(const std::function<void()>& work) { impl_->engine->exclusive(work); }

ControllerState SimulationController::state() const { return impl_->core->state(); }
Simulation* SimulationController::simulation() { return impl_->core->simulation(); }
WorldSettings* SimulationController::world() { return impl_->core->world(); }
std::vector<Robot*> SimulationController::robots() const { return impl_->core->robots(); }
std::vector<Obstacle*> SimulationController::obstacles() const { return impl_->core->obstacles(); }
Robot* SimulationController::selectedRobot() { return impl_->core->selectedRobot(); }
void SimulationController::setSelectedRobot(Robot* robot) { impl_->core->setSelectedRobot(robot); }

void SimulationController::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    SimulationScene* scene = impl_->engine->simulationScene();
    PhysicsScene* physics = scene != nullptr ? scene->physics() : nullptr;
    sensor.attach(impl_->engine->root(), physics != nullptr ? physics->world() : nullptr,
                  body != nullptr ? body->vehicle() : nullptr, scene, port);
}

RenderConfiguration& SimulationController::renderConfiguration() {
    if (!impl_->renderConfiguration) {
        impl_->renderConfiguration = std::make_unique<RenderConfiguration>();
        if (Ogre::Root* root = impl_->engine->root())
            impl_->engine->exclusive([&] { *impl_->renderConfiguration = readRenderConfiguration(*root); });
    }
    return *impl_->renderConfiguration;
}

bool SimulationController::setRenderSystem(const RenderConfiguration& configuration) {
    Ogre::Root* root = impl_->engine->root();
    if (root == nullptr) return false;
    bool applied = false;
    const bool windowExists = hasRenderWindow();
    impl_->engine->exclusive([&] { applied = applyRenderConfiguration(*root, configuration, windowExists); });
    return applied;
}

void SimulationController::robotRemoved(Robot* robot) { impl_->core->robotRemoved(robot); }
void SimulationController::removeAllRobots() { impl_->core->removeAllRobots(); }

}  // namespace vandu
