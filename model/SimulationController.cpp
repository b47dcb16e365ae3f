#include "model/SimulationController.h"

#include "model/Robot.h"
#include "model/WorldSettings.h"
#include "render/EngineRenderSide.h"
#include "render/RenderConfiguration.h"
#include "render/SimulationScene.h"

#include <utility>

namespace vandu {

namespace {

std::unique_ptr<SimulationController>& instance() {
    static std::unique_ptr<SimulationController> controller;
    return controller;
}

}  // namespace

SimulationController& SimulationController::get() {
    if (!instance()) instance().reset(new SimulationController());
    return *instance();
}

bool SimulationController::exists() { return instance() != nullptr; }

void SimulationController::destroy() { instance().reset(); }

// The engine side keeps a reference to core_, made right after it; it calls
// core_ only once a render window exists.
SimulationController::SimulationController()
    : engine_(std::make_unique<EngineRenderSide>(EngineRenderSide::configFolder(), core_)), core_(*engine_) {
    Robot::setSensorAttacher(engine_.get());
}

SimulationController::~SimulationController() {
    Robot::setSensorAttacher(nullptr);
    // Normally the main frame's close has ended the render loop already;
    // the robots' bodies must not go while frames still step them. The
    // robots and the simulation go next (core_), the engine last.
    core_.requestRenderStop();
}

bool SimulationController::newSimulation(std::unique_ptr<WorldSettings> world) {
    return core_.newSimulation(std::move(world));
}

void SimulationController::setRenderPanel(RenderPanel* panel) { engine_->setRenderPanel(panel); }
bool SimulationController::hasRenderWindow() const { return engine_->hasRenderWindow(); }
RenderFocusListener& SimulationController::focusListener() { return engine_->focusListener(); }
void SimulationController::runExclusive(const std::function<void()>& work) { engine_->exclusive(work); }
void SimulationController::setFrameRateLimit(double framesPerSecond) { engine_->setFrameRateLimit(framesPerSecond); }

RunTime SimulationController::runTime() const {
    SimulationScene* scene = engine_->simulationScene();
    return scene != nullptr ? scene->runClock().read() : RunTime{};
}

void SimulationController::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    engine_->attachSensor(sensor, body, port);
}

RenderConfiguration& SimulationController::renderConfiguration() {
    if (!renderConfiguration_)
        renderConfiguration_ = std::make_unique<RenderConfiguration>(engine_->readRenderConfiguration());
    return *renderConfiguration_;
}

bool SimulationController::setRenderSystem(const RenderConfiguration& configuration) {
    return engine_->applyRenderConfiguration(configuration);
}

}  // namespace vandu
