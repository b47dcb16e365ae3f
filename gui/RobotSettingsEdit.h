#pragma once

#include <functional>

namespace vandu {

class Robot;
class RobotSettings;

// Changes a robot's settings from the GUI thread. The render thread reads
// them when it builds, updates or colours the robot's vehicle, so the change
// runs between two frames while the GUI thread waits for it.
void editRobotSettings(Robot& robot, const std::function<void(RobotSettings&)>& edit);

}  // namespace vandu
