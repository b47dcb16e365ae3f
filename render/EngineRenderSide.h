#pragma once

#include "model/RenderSide.h"
#include "model/RunTime.h"
#include "model/SensorAttacher.h"
#include "render/ControllerLink.h"
#include "render/RenderSystemChoice.h"

#include <memory>
#include <string>

namespace Ogre {
class OverlaySystem;
class RenderWindow;
class Root;
}  // namespace Ogre

namespace vandu {

class LogoScene;
class MainFrameListener;
class RenderEngine;
class RenderPanel;
class RenderThread;
class Robot;
class RobotConfScene;
struct RenderConfiguration;
class ControllerCore;
class SceneRegistry;
class SimulationScene;

// The controller's 3D side with the real engine: the engine start-up from
// the media folder's "/config/" folder, the scene registry, the render
// thread (created, not started), and on the first New or Open the render
// window in the render panel with the three scenes and the main frame
// listener. Every OGRE call once the render thread has been launched runs
// on it; the GUI thread waits for it where it needs the outcome. New sensors
// attach to the simulation scene's world through it.
class EngineRenderSide : public RenderSide, public SensorAttacher, public RenderSystemChoice {
public:
    // configFolder holds "plugins.cfg", "ogre.cfg" and "resources.cfg". The
    // scenes call back into controller, which need not be made yet (it is
    // first called once the render window exists).
    EngineRenderSide(const std::string& configFolder, ControllerCore& controller);
    // The render thread has ended (or ends here); then the scenes, the scene
    // managers, the registry and the engine go, in that order.
    ~EngineRenderSide() override;
    EngineRenderSide(const EngineRenderSide&) = delete;
    EngineRenderSide& operator=(const EngineRenderSide&) = delete;

    // The media folder's "/config/" folder as the configuration store names
    // it; tells the user when the store has no media folder.
    static std::string configFolder();

    void setRenderPanel(RenderPanel* panel) { panel_ = panel; }
    bool hasRenderWindow() const { return window_ != nullptr; }
    // Frames per second the 3D view draws at most (0: no limit).
    void setFrameRateLimit(double framesPerSecond);

    // The clock of the current (or last) run; zero before the first.
    RunTime runTime() const;

    // RenderSystemChoice
    RenderConfiguration& renderConfiguration() override;
    bool setRenderSystem(const RenderConfiguration& configuration) override;

    // SensorAttacher: to the engine root, the simulation scene's physics
    // world and scene, and the robot's vehicle.
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override;

    RenderEngine& engine() { return *engine_; }
    Ogre::Root* root();
    RenderThread& thread() { return *thread_; }
    SceneRegistry& registry() { return *registry_; }
    SimulationScene* simulationScene() { return simulationScene_.get(); }
    MainFrameListener* mainFrameListener() { return mainListener_.get(); }

    // RenderSide
    void saveEngineConfiguration() override;
    bool createView() override;
    void showSimulationScene() override;
    void startRendering() override;
    bool rendering() const override;
    void waitForRenderEnd() override;
    void clearSceneManagers() override;
    void exclusive(const std::function<void()>& work) override;
    void toggleView() override;
    void toggleRun() override;
    void switchToManualDrive() override;
    void requestStop() override;
    bool clearScene() override;
    void resizeView() override;
    void placeRobot(const std::string& robotId) override;
    void placeObstacle(const std::string& obstacleId) override;
    void removeRobot(const std::string& robotId) override;
    void updateRobotPhysics(const std::string& robotId) override;
    void setGravity(double x, double y, double z) override;
    void buildRobots() override;
    void buildObstacles() override;
    void showRobot(const std::string& robotId) override;
    void queueRobotColour(const std::string& robotId, float r, float g, float b) override;
    void showInStudio(const std::string& robotId) override;
    void selectRobot(const std::string& robotId) override;
    void setRunPlan(const RunPlan& plan) override;
    void setRunSpeed(RunSpeed speed) override;
    void stepOnce() override;
    void log(const std::string& line) override;

private:
    // Queues the call on the main frame listener; false without one.
    bool queueOnView(void (MainFrameListener::*call)());
    // Queues the call on the simulation scene's configuration listener (for
    // a robot: named by id, looked up when the call runs); nothing without
    // a scene.
    void queueOnWorld(std::function<void(SimulationScene&)> call);
    void queueOnRobot(const std::string& robotId, std::function<void(SimulationScene&, Robot&)> call);

    ControllerLink controller_;
    RenderPanel* panel_ = nullptr;
    RunPlan runPlan_;  // handed to the simulation scene when it is made
    std::unique_ptr<RenderEngine> engine_;
    std::unique_ptr<Ogre::OverlaySystem> overlays_;
    std::unique_ptr<SceneRegistry> registry_;
    std::unique_ptr<RenderThread> thread_;
    Ogre::RenderWindow* window_ = nullptr;
    std::unique_ptr<SimulationScene> simulationScene_;
    std::unique_ptr<RobotConfScene> robotConfScene_;
    std::unique_ptr<LogoScene> logoScene_;
    std::unique_ptr<MainFrameListener> mainListener_;
    std::unique_ptr<RenderConfiguration> renderConfiguration_;
};

}  // namespace vandu
