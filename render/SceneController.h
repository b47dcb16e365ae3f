#pragma once

#include "render/MainFrameListenerHooks.h"

namespace vandu {

class Obstacle;
class Robot;
class Simulation;

// What the scenes and their frame listeners need of the simulation
// controller. The controller implements it; the scenes call it on the render
// thread, only from their queued commands and frame listeners (the
// controller's fields they touch are written by the GUI thread only while no
// command for them can run, or by the render thread only inside
// robotRemoved and removeAllRobots).
class SceneController : public RenderControllerHooks {
public:
    // The open simulation, or null. Its robot list is the scenes' robot list.
    virtual Simulation* simulation() = 0;
    // The robot the views follow, or null.
    virtual Robot* selectedRobot() = 0;
    virtual void setSelectedRobot(Robot* robot) = 0;
    // The scene has taken the robot's body out of the world: the controller
    // updates the selection, takes the robot out of the simulation and hands
    // it back to the GUI thread, which deletes it.
    virtual void robotRemoved(Robot* robot) = 0;
};

}  // namespace vandu
