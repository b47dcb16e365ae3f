#include "gui/RobotSettingsEdit.h"

#include "model/Robot.h"
#include "model/SimulationController.h"

namespace vandu {

void editRobotSettings(Robot& robot, const std::function<void(RobotSettings&)>& edit) {
    SimulationController::get().runExclusive([&robot, &edit] {
        // The start position has a lock of its own: a restore of the
        // defaults writes it too.
        std::unique_lock<std::mutex> position = robot.lockPosition();
        edit(robot.settings());
    });
    SimulationController::get().markModified();
}

}  // namespace vandu
