#include "plugins/RotationSensor.h"

#include "physics/FiniteValue.h"
#include "physics/RobotVehicle.h"
#include "plugins/NamedPlugin.h"

#include <cmath>

namespace vandu {

namespace {

// The wheel's turn about the chassis' x axis (the axle), in (-pi, pi].
double axleTwist(const RobotVehicle& robot) {
    const Ogre::Quaternion relative =
        robot.chassis().orientation().Inverse() * robot.wheels().front()->body().orientation();
    return 2.0 * std::atan2(relative.x, relative.w);
}

}  // namespace

std::int32_t RotationSensor::value() {
    RobotVehicle* robot = vehicle();
    if (!robot || robot->wheels().empty()) {
        seen_ = nullptr;
        return saturatingCast<std::int32_t>(std::floor(turned_ / (2 * M_PI) * 16));
    }
    const double twist = axleTwist(*robot);
    if (!std::isfinite(twist)) {
        // A pose the physics lost says nothing about how far the wheel turned.
        return saturatingCast<std::int32_t>(std::floor(turned_ / (2 * M_PI) * 16));
    }
    if (robot == seen_) {
        // Between two readings a wheel turns by less than half a turn.
        double delta = twist - lastTwist_;
        delta = std::remainder(delta, 2 * M_PI);
        turned_ += delta;
    }
    seen_ = robot;
    lastTwist_ = twist;
    return saturatingCast<std::int32_t>(std::floor(turned_ / (2 * M_PI) * 16));
}

}  // namespace vandu

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    static vandu::NamedPlugin<vandu::RotationSensor> plugin(
        "Rotation Sensor", "Turns of the first wheel's axle, 16 counts per turn.");
    return &plugin;
}
