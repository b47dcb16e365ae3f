#pragma once

#include "model/ControllerCore.h"
#include "render/SceneController.h"

namespace vandu {

// The render side's way back to the controller's logic: the scenes and the
// main frame listener call it on the render thread. Each call goes straight
// to the ControllerCore.
class ControllerLink : public SceneController {
public:
    explicit ControllerLink(ControllerCore& core) : core_(core) {}

    Simulation* simulation() override { return core_.simulation(); }
    Robot* selectedRobot() override { return core_.selectedRobot(); }
    void setSelectedRobot(Robot* robot) override { core_.setSelectedRobot(robot); }
    void robotRemoved(Robot* robot) override { core_.robotRemoved(robot); }
    void resizeRenderWindow() override { core_.resizeRenderWindow(); }
    void removeAllRobots() override { core_.removeAllRobots(); }

private:
    ControllerCore& core_;
};

}  // namespace vandu
