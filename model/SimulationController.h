#pragma once

#include "model/ControllerCore.h"
#include "model/SensorAttacher.h"
#include "render/RenderFocusHandler.h"
#include "render/SceneController.h"

#include <functional>
#include <memory>

namespace Ogre {
class RenderWindow;
class Root;
}  // namespace Ogre

namespace vandu {

class EngineRenderSide;
class RenderPanel;
class Robot;
class RobotBody;
class Sensor;
class Simulation;
struct RenderConfiguration;

// Owns the engine side (the engine, the render thread and the scenes) ahead
// of the controller's logic, so that it is made before and deleted after it.
class ControllerEngine {
protected:
    explicit ControllerEngine(SceneController& controller);
    ~ControllerEngine();
    ControllerEngine(const ControllerEngine&) = delete;
    ControllerEngine& operator=(const ControllerEngine&) = delete;

    std::unique_ptr<EngineRenderSide> engine_;
};

// The one object between the windows and the 3D, physics and emulation
// side: owns the open simulation, the engine, the render thread and the
// scenes, keeps the state that tells the windows which commands make sense
// (ControllerCore: its operations are the windows' requests), and turns
// every request that touches the 3D world into a command for the render
// thread. GUI thread, except the SceneController operations the render
// thread calls from its commands.
class SimulationController : public SceneController,
                             public SensorAttacher,
                             public RenderFocusListener,
                             private ControllerEngine,
                             public ControllerCore {
public:
    // The process-wide controller, created on first request.
    static SimulationController& get();
    // Whether it exists (without creating it).
    static bool exists();
    // Deletes it (the application's exit); the render thread has ended.
    static void destroy();

    ~SimulationController() override;
    SimulationController(const SimulationController&) = delete;
    SimulationController& operator=(const SimulationController&) = delete;

    // The panel the render window is made in, on the first New or Open.
    void setRenderPanel(RenderPanel* panel);
    // Whether the render window has been made (the render system is fixed then).
    bool hasRenderWindow() const;

    void setRenderFocus(bool focused) override { ControllerCore::setRenderFocus(focused); }
    void resizeRenderWindow() override { ControllerCore::resizeRenderWindow(); }
    // Runs work where no frame overlaps it: on the render thread while it
    // runs (the caller waits), else here. For reading the 3D side's state
    // and for changing what frames read.
    void runExclusive(const std::function<void()>& work);
    // Frames per second the 3D view draws at most (0: no limit).
    void setFrameRateLimit(double framesPerSecond);

    Simulation* simulation() override { return ControllerCore::simulation(); }
    Robot* selectedRobot() override { return ControllerCore::selectedRobot(); }
    void setSelectedRobot(Robot* robot) override { ControllerCore::setSelectedRobot(robot); }

    // Sensor plug-ins attach to the world of the simulation scene (robots
    // call it through Robot::setSensorAttacher).
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override;

    RenderConfiguration& renderConfiguration();
    bool setRenderSystem(const RenderConfiguration& configuration);

    // Render thread, from the scenes' commands.
    void robotRemoved(Robot* robot) override { ControllerCore::robotRemoved(robot); }
    void removeAllRobots() override { ControllerCore::removeAllRobots(); }

private:
    SimulationController();
    std::unique_ptr<RenderConfiguration> renderConfiguration_;
};

}  // namespace vandu
