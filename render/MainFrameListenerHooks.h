#pragma once

namespace vandu {

// What the main frame listener asks of the parts it drives. The scenes and
// the simulation controller implement these; every call comes on the render
// thread, from one of the main frame listener's queued calls.

// The simulation scene and its three frame listeners
// (configuration, running, manual drive).
class SimulationSceneHooks {
public:
    virtual ~SimulationSceneHooks() = default;
    // Registers the listener of the current mode with the root.
    virtual void addListeners() = 0;
    // Unregisters the running and the configuration listener, each if it exists.
    virtual void removeListeners() = 0;
    // Configuration mode <-> running mode.
    virtual void toggleRun() = 0;
    // Configuration mode <-> manual drive of the selected robot.
    virtual void switchToManualDrive() = 0;
    // Tells each of the three listeners that exists to stop for good.
    virtual void stopListeners() = 0;
    // Back in the simulation scene: every robot's entity gets its colour's material (the
    // studio may have recoloured any of them).
    virtual void colourRobots() = 0;
};

// The robot configuration studio in the studio scene and its one frame listener.
class RobotConfSceneHooks {
public:
    virtual ~RobotConfSceneHooks() = default;
    // Lights and sky of the studio.
    virtual void create() = 0;
    // Shows the selected robot; false when there is none.
    virtual bool showConfiguredRobot() = 0;
    virtual void addListener() = 0;
    virtual void removeListener() = 0;
    // Forgets the robot node before the studio scene is cleared.
    virtual void forgetRobotNode() = 0;
    // Tells the listener, if it exists, to stop for good.
    virtual void stopListener() = 0;
};

// The logo over an empty view, in the studio scene.
class LogoSceneHooks {
public:
    virtual ~LogoSceneHooks() = default;
    // Switches the registry to the studio scene and shows the logo.
    virtual void show() = 0;
};

// The simulation controller's side.
class RenderControllerHooks {
public:
    virtual ~RenderControllerHooks() = default;
    // Queues resizeView on the main frame listener (key X in the views).
    virtual void resizeRenderWindow() = 0;
    // Takes every robot out of the scene and hands them back to the GUI
    // thread (the end of clearScene).
    virtual void removeAllRobots() = 0;
};

}  // namespace vandu
