#pragma once

#include "plugins/WorldSensor.h"

namespace vandu {

// Counts the turns of the axle of the robot's first wheel (a wheel of
// motor 0, RCX output A) like the RCX rotation sensor: 16 counts per turn,
// up while the wheel rolls forward, down while it rolls backward, starting
// at 0 when the robot is first seen.
class RotationSensor : public WorldSensor {
public:
    std::int32_t value() override;

private:
    RobotVehicle* seen_ = nullptr;
    double lastTwist_ = 0.0;
    double turned_ = 0.0;  // radians, unwrapped
};

}  // namespace vandu
