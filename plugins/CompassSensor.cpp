/*
 * Computes a compass reading from the vehicle's heading projected onto the ground plane, returning
 * 0 when there is no vehicle or no horizontal direction.
 */
#include "plugins/CompassSensor.h"

#include "physics/FiniteValue.h"
#include "physics/RobotVehicle.h"
#include "plugins/NamedPlugin.h"

#include <cmath>

namespace vandu {

std::int32_t CompassSensor::value() {
    RobotVehicle* robot = vehicle();
    if (!robot) {
        return 0;
    }
    const Ogre::Vector3 heading = robot->heading();
    if (std::abs(heading.x) < 1e-6f && std::abs(heading.z) < 1e-6f) {
        return 0;  // pointing straight up or down: no heading
    }
    // Facing -x gives atan2(1, 0), 90 degrees; facing +x gives -90, which the next step turns into
    // 270.
    double degrees = std::atan2(-heading.x, heading.z) * 180.0 / M_PI;
    if (degrees < 0) {
        degrees += 360.0;
    }
    const auto whole = saturatingCast<std::int32_t>(std::round(degrees));
    // Rounding can reach 360, as 359.7 does; the remainder brings it back to 0.
    return whole % 360;
}

}  // namespace vandu

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    static vandu::NamedPlugin<vandu::CompassSensor> plugin(
        "Compass Sensor", "Heading of the robot in degrees, 0 to 359, clockwise from +z.");
    return &plugin;
}
