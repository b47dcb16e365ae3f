#include "model/SimulationController.h"

#include "render/EngineRenderSide.h"
#include "render/RenderSystemSetup.h"
#include "model/Robot.h"
#include "model/RobotBody.h"
#include "model/WorldSettings.h"
#include "physics/PhysicsScene.h"
#include "render/RenderConfiguration.h"
#include "render/RenderThread.h"
#include "render/SimulationScene.h"

#include "app/SensorPlugin.h"

namespace vandu {

namespace {

std::unique_ptr<SimulationController>& instance() {
    static std::unique_ptr<SimulationController> controller;
    return controller;
}

}  // namespace

ControllerEngine::ControllerEngine(SceneController& controller)
    : engine_(std::make_unique<EngineRenderSide>(EngineRenderSide::configFolder(), controller)) {}

ControllerEngine::~ControllerEngine() = default;

SimulationController& SimulationController::get() {
    if (!instance()) instance().reset(new SimulationController());
    return *instance();
}

bool SimulationController::exists() { return instance() != nullptr; }

void SimulationController::destroy() { instance().reset(); }

SimulationController::SimulationController()
    : ControllerEngine(static_cast<SceneController&>(*this)), ControllerCore(*engine_) {
    Robot::setSensorAttacher(this);
}

SimulationController::~SimulationController() {
    Robot::setSensorAttacher(nullptr);
    // Normally the main frame's close has ended the render loop already;
    // the robots' bodies must not go while frames still step them. The
    // robots and the simulation go next (ControllerCore), the engine last.
    requestRenderStop();
}

void SimulationController::setRenderPanel(RenderPanel* panel) { engine_->setRenderPanel(panel); }
bool SimulationController::hasRenderWindow() const { return engine_->hasRenderWindow(); }
void SimulationController::runExclusive(const std::function<void()>& work) { engine_->exclusive(work); }
void SimulationController::setFrameRateLimit(double framesPerSecond) {
    engine_->thread().setFrameRateLimit(framesPerSecond);
}

void SimulationController::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    SimulationScene* scene = engine_->simulationScene();
    PhysicsScene* physics = scene != nullptr ? scene->physics() : nullptr;
    sensor.attach(engine_->root(), physics != nullptr ? physics->world() : nullptr,
                  body != nullptr ? body->vehicle() : nullptr, scene, port);
}

RenderConfiguration& SimulationController::renderConfiguration() {
    if (!renderConfiguration_) {
        renderConfiguration_ = std::make_unique<RenderConfiguration>();
        if (Ogre::Root* root = engine_->root())
            engine_->exclusive([&] { *renderConfiguration_ = readRenderConfiguration(*root); });
    }
    return *renderConfiguration_;
}

bool SimulationController::setRenderSystem(const RenderConfiguration& configuration) {
    Ogre::Root* root = engine_->root();
    if (root == nullptr) return false;
    bool applied = false;
    const bool windowExists = hasRenderWindow();
    engine_->exclusive([&] { applied = applyRenderConfiguration(*root, configuration, windowExists); });
    return applied;
}

}  // namespace vandu
