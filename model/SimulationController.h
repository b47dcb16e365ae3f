#pragma once

#include "model/ControllerCore.h"
#include "model/RunTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vandu {

class EngineRenderSide;
class MessageSink;
class Obstacle;
class RenderFocusListener;
class RenderPanel;
class Robot;
class RobotBody;
class Sensor;
class Simulation;
class StateListener;
class WorldSettings;
struct RenderConfiguration;

// The one object between the windows and the 3D, physics and emulation
// side. It is made of two parts it owns:
// - engine_, the engine side (the engine, the render window with its
//   scenes, the render thread): made first and deleted last, and the
//   attacher of every new robot sensor;
// - core_, the controller's logic: the open simulation, the state that
//   tells the windows which commands make sense, and the command each
//   request sends to the engine side.
// The windows' requests below go to core_, the engine's to engine_. GUI
// thread; the scenes call core_ on the render thread through the engine
// side's link.
class SimulationController {
public:
    // The process-wide controller, created on first request.
    static SimulationController& get();
    // Whether it exists (without creating it).
    static bool exists();
    // Deletes it (the application's exit); the render thread has ended.
    static void destroy();

    ~SimulationController();
    SimulationController(const SimulationController&) = delete;
    SimulationController& operator=(const SimulationController&) = delete;

    // State listeners, told after each change in registration order.
    void addListener(StateListener* listener) { core_.addListener(listener); }
    void removeListener(StateListener* listener) { core_.removeListener(listener); }
    void notifyListeners() { core_.notifyListeners(); }
    // Where the readers' and writers' messages go.
    void setMessageSink(MessageSink* sink) { core_.setMessageSink(sink); }

    // The simulation's life.
    bool newSimulation(std::unique_ptr<WorldSettings> world);
    bool openSimulation(const std::string& path) { return core_.openSimulation(path); }
    bool saveSimulation(const std::string& path) { return core_.saveSimulation(path); }
    bool writeSimulationCopy(const std::string& path) { return core_.writeSimulationCopy(path); }
    void takeOverFile(const std::string& originalPath) { core_.takeOverFile(originalPath); }
    void closeSimulation() { core_.closeSimulation(); }
    bool startSimulation() { return core_.startSimulation(); }
    bool resetSimulation() { return core_.resetSimulation(); }
    void configureWorld() { core_.configureWorld(); }
    void configureRobot() { core_.configureRobot(); }
    bool modified() const { return core_.modified(); }
    void markModified() { core_.markModified(); }
    const std::string& filePath() const { return core_.filePath(); }

    // Robots and obstacles.
    Robot* addRobot() { return core_.addRobot(); }
    void placeRobot(Robot& robot) { core_.placeRobot(robot); }
    void removeRobot(Robot& robot) { core_.removeRobot(robot); }
    void manualDrive() { core_.manualDrive(); }
    void selectRobot(Robot* robot) { core_.selectRobot(robot); }
    void showRobot(Robot& robot) { core_.showRobot(robot); }
    void robotSettingsChanged(Robot& robot) { core_.robotSettingsChanged(robot); }
    void setRobotColour(Robot& robot, float r, float g, float b) { core_.setRobotColour(robot, r, g, b); }
    void setGravity(double x, double y, double z) { core_.setGravity(x, y, z); }
    void setRunPlan(const RunPlan& plan) { core_.setRunPlan(plan); }
    const RunPlan& runPlan() const { return core_.runPlan(); }
    void setRunSpeed(RunSpeed speed) { core_.setRunSpeed(speed); }
    void stepOnce() { core_.stepOnce(); }
    void setSelectedObstacle(const Obstacle* obstacleTemplate) { core_.setSelectedObstacle(obstacleTemplate); }
    const Obstacle* selectedObstacle() const { return core_.selectedObstacle(); }
    Obstacle* addObstacle() { return core_.addObstacle(); }

    // Render thread, from the scenes' commands.
    void robotRemoved(Robot* robot) { core_.robotRemoved(robot); }
    void removeAllRobots() { core_.removeAllRobots(); }

    ControllerState state() const { return core_.state(); }
    Simulation* simulation() { return core_.simulation(); }
    WorldSettings* world() { return core_.world(); }
    std::vector<Robot*> robots() const { return core_.robots(); }
    std::vector<Obstacle*> obstacles() const { return core_.obstacles(); }
    Robot* selectedRobot() const { return core_.selectedRobot(); }
    void setSelectedRobot(Robot* robot) { core_.setSelectedRobot(robot); }

    // The 3D view.
    // The panel the render window is made in, on the first New or Open.
    void setRenderPanel(RenderPanel* panel);
    // Whether the render window has been made (the render system is fixed then).
    bool hasRenderWindow() const;
    // Where the render panel reports its focus changes (to setRenderFocus).
    RenderFocusListener& focusListener();
    void setRenderFocus(bool focused) { core_.setRenderFocus(focused); }
    void resizeRenderWindow() { core_.resizeRenderWindow(); }
    void requestRenderStop() { core_.requestRenderStop(); }
    // Runs work where no frame overlaps it: on the render thread while it
    // runs (the caller waits), else here. For reading the 3D side's state
    // and for changing what frames read.
    void runExclusive(const std::function<void()>& work);
    // Frames per second the 3D view draws at most (0: no limit).
    void setFrameRateLimit(double framesPerSecond);
    // The clock of the current (or last) run; zero before the first.
    RunTime runTime() const;

    // Sensor plug-ins attach to the world of the simulation scene.
    void attachSensor(Sensor& sensor, RobotBody* body, int port);

    // The render system choice of the preferences dialog, read from the
    // engine on first request.
    RenderConfiguration& renderConfiguration();
    bool setRenderSystem(const RenderConfiguration& configuration);

private:
    SimulationController();

    std::unique_ptr<EngineRenderSide> engine_;
    ControllerCore core_;
    std::unique_ptr<RenderConfiguration> renderConfiguration_;
};

}  // namespace vandu
