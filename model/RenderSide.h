#pragma once

#include "model/RunPlan.h"
#include "model/RunSpeed.h"

#include <functional>
#include <string>

namespace vandu {

// What the controller's logic asks of the 3D side: the engine, the render
// window with its scenes and the render thread. Every operation is called on
// the GUI thread. A request for the render thread is queued as one call on
// the frame listener that runs it; a request whose listener does not exist
// (yet) is dropped. Robots and obstacles are named by id: the render thread
// looks the id up in the open simulation when the call runs, so a request
// for a robot that has left the simulation meanwhile finds nothing and does
// nothing.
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

    // The 3D view as a whole (the main frame listener).
    // Simulation view <-> robot configuration studio.
    virtual void toggleView() = 0;
    // Configuration mode <-> running mode.
    virtual void toggleRun() = 0;
    // Configuration mode <-> manual drive of the selected robot.
    virtual void switchToManualDrive() = 0;
    // Ends the rendering loop at the start of its next frame.
    virtual void requestStop() = 0;
    // Stops the scenes' listeners, shows the logo and takes every robot out
    // of the scene (ControllerCore::removeAllRobots); false when there is no
    // view to do it.
    virtual bool clearScene() = 0;
    // Fits the render window to the render panel.
    virtual void resizeView() = 0;

    // The world (the simulation scene, through its configuration listener).
    // At the marker.
    virtual void placeRobot(const std::string& robotId) = 0;
    virtual void placeObstacle(const std::string& obstacleId) = 0;
    virtual void removeRobot(const std::string& robotId) = 0;
    // The robot's vehicle follows its changed settings.
    virtual void updateRobotPhysics(const std::string& robotId) = 0;
    virtual void setGravity(double x, double y, double z) = 0;
    // Every robot's vehicle anew at its start position, at rest; every
    // obstacle of the simulation into the world.
    virtual void buildRobots() = 0;
    virtual void buildObstacles() = 0;
    // Brings the free camera to the robot, in every mode.
    virtual void showRobot(const std::string& robotId) = 0;
    // To the robot configuration scene: the colour chosen for the robot of
    // that id, and which robot it shows.
    virtual void queueRobotColour(const std::string& robotId, float r, float g, float b) = 0;
    virtual void showInStudio(const std::string& robotId) = 0;
    // Hands the robot (by id; empty for none) to the active view of the
    // simulation scene.
    virtual void selectRobot(const std::string& robotId) = 0;

    // How the next runs keep time; kept for a simulation scene made later.
    virtual void setRunPlan(const RunPlan& plan) = 0;
    // The speed of a run on simulated time, and one step of it (which
    // holds it there).
    virtual void setRunSpeed(RunSpeed speed) = 0;
    virtual void stepOnce() = 0;

    // A progress line in the program's log ("VanduMain.log").
    virtual void log(const std::string& line) = 0;
};

}  // namespace vandu
