#pragma once

#include <functional>
#include <string>

namespace vandu {

// The commands of the main frame listener that the controller sends.
enum class ViewCommand {
    ToggleView,
    ToggleRun,
    SwitchToManualDrive,
    RequestStop,
    FocusOn,
    FocusOff,
    ClearScene,
    ResizeView,
};

// The commands of the simulation scene's configuration listener: robot,
// obstacle and gravity take part only where the kind needs them. Robots and
// obstacles are named by id: the render thread looks the id up in the open
// simulation when the command runs, so a command for a robot that has left
// the simulation meanwhile finds nothing and does nothing.
struct WorldCommand {
    enum Kind {
        PlaceRobot,
        RemoveRobot,
        PlaceObstacle,
        ShowRobot,
        UpdateRobotPhysics,
        SetGravity,
        BuildRobots,
        BuildObstacles,
    };
    Kind kind;
    std::string robotId = std::string();
    std::string obstacleId = std::string();
    double x = 0.0, y = 0.0, z = 0.0;
};

// What the controller's logic asks of the 3D side: the engine, the render
// window with its scenes, the render thread, and the command queues of the
// render side's listeners. Every operation is called on the GUI thread; a
// command whose target does not exist (yet) is dropped.
class RenderSide {
public:
    virtual ~RenderSide() = default;

    // Writes the engine configuration ("ogre.cfg").
    virtual void saveEngineConfiguration() = 0;
    // Makes the render window in the render panel, the scenes and the main
    // frame listener. Called once; false when no 3D view could be made.
    virtual bool createView() = 0;
    // The simulation scene builds its content, the statistics overlay
    // replaces the logo, and the simulation scene becomes the active scene. Waits until
    // it is done.
    virtual void showSimulationScene() = 0;
    // Starts the rendering loop if it is not running.
    virtual void startRendering() = 0;
    // Whether the rendering loop runs, so that queued commands will run.
    virtual bool rendering() const = 0;
    // Waits until the render thread has ended (after RequestStop).
    virtual void waitForRenderEnd() = 0;
    // Removes everything from the scene managers of scenes 1 and 0.
    virtual void clearSceneManagers() = 0;
    // Runs work where no frame can overlap it (on the render thread while
    // the loop runs, waiting for it; else here).
    virtual void exclusive(const std::function<void()>& work) = 0;

    // Queues a command of the main frame listener; false when it does not exist.
    virtual bool queueView(ViewCommand command) = 0;
    virtual void queueWorld(const WorldCommand& command) = 0;
    // To the robot configuration scene: the colour chosen for the robot of
    // that id, and which robot it shows.
    virtual void queueRobotColour(const std::string& robotId, float r, float g, float b) = 0;
    virtual void showInStudio(const std::string& robotId) = 0;
    // Hands the robot (by id; empty for none) to the active view of the
    // simulation scene.
    virtual void selectRobot(const std::string& robotId) = 0;

    // A progress line in the program's log ("VanduMain.log").
    virtual void log(const std::string& line) = 0;
};

}  // namespace vandu
