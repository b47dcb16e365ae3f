#pragma once

#include "model/ControllerState.h"
#include "model/SensorAttacher.h"
#include "model/StateListener.h"
#include "render/RenderFocusHandler.h"
#include "render/SceneController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
class Root;
}  // namespace Ogre

namespace vandu {

class MessageSink;
class Obstacle;
class RenderPanel;
class Robot;
class RobotBody;
class Sensor;
class Simulation;
class WorldSettings;
struct RenderConfiguration;

// The one object between the windows and the 3D, physics and emulation
// side: owns the open simulation, the engine, the render thread and the
// scenes, keeps the state that tells the windows which commands make sense,
// and turns every request that touches the 3D world into a command for the
// render thread. GUI thread, except the SceneController operations the
// render thread calls from its commands.
class SimulationController : public SceneController, public SensorAttacher, public RenderFocusListener {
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

    void addListener(StateListener* listener);
    void removeListener(StateListener* listener);
    void notifyListeners();

    // The panel the render window is made in, on the first New or Open.
    void setRenderPanel(RenderPanel* panel);
    // Whether the render window has been made (the render system is fixed then).
    bool hasRenderWindow() const;
    // Where the messages of opening and saving go; null shows message boxes.
    void setMessageSink(MessageSink* sink);

    bool newSimulation(std::unique_ptr<WorldSettings> world);
    bool openSimulation(const std::string& path);
    // False (after telling the user) when the file could not be written.
    bool saveSimulation(const std::string& path);
    void closeSimulation();

    Robot* addRobot();
    void placeRobot(Robot& robot);
    void removeRobot(Robot& robot);
    bool startSimulation();
    void configureWorld();
    void configureRobot();
    void manualDrive();
    void selectRobot(Robot* robot);
    void showRobot(Robot& robot);
    void robotSettingsChanged(Robot& robot);
    void setRobotColour(float r, float g, float b);
    void setGravity(double x, double y, double z);
    void setSelectedObstacle(const Obstacle* obstacleTemplate);
    const Obstacle* selectedObstacle() const;
    Obstacle* addObstacle();

    void setRenderFocus(bool focused) override;
    void resizeRenderWindow() override;
    // Asks the render loop to end and waits until the render thread ended.
    void requestRenderStop();
    // Runs work where no frame overlaps it: on the render thread while it
    // runs (the caller waits), else here. For reading the 3D side's state
    // and for changing what frames read.
    void runExclusive(const std::function<void()>& work);

    ControllerState state() const;
    Simulation* simulation() override;
    WorldSettings* world();
    std::vector<Robot*> robots() const;
    std::vector<Obstacle*> obstacles() const;
    Robot* selectedRobot() override;
    void setSelectedRobot(Robot* robot) override;

    // Sensor plug-ins attach to the world of the simulation scene (robots
    // call it through Robot::setSensorAttacher).
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override;

    RenderConfiguration& renderConfiguration();
    bool setRenderSystem(const RenderConfiguration& configuration);

    // Render thread, from the scenes' commands.
    void robotRemoved(Robot* robot) override;
    void removeAllRobots() override;

private:
    SimulationController();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vandu
