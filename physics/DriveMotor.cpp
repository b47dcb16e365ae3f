/*
 * Turns throttle, brake and direction into commands for the wheels. Throttle and brake are only
 * stored by their setters; the timed update hands them on, reading one torque off the curve at the
 * fastest wheel's rpm and giving all wheels the same values. Direction acts at once by reversing
 * the wheels.
 */
#include "physics/DriveMotor.h"

#include "model/MotorSettings.h"
#include "physics/FiniteValue.h"
#include "physics/RobotWheel.h"

#include <algorithm>
#include <limits>

namespace vandu {

DriveMotor::DriveMotor(const MotorSettings& settings) { update(settings); }

void DriveMotor::update(const MotorSettings& settings) {
    const double minTorque = finiteOr(settings.mintorque, MotorSettings::kDefaultMinTorque);
    const double maxTorque = finiteOr(settings.maxtorque, MotorSettings::kDefaultMaxTorque);
    torqueCurve_ = {minTorque, maxTorque, maxTorque};
    redline_ = finiteOr(settings.redline, MotorSettings::kDefaultRedline);
    // Zero marks a redline that cannot be divided by; powerAt returns before multiplying by it.
    inverseRedline_ = redline_ > 0.0 ? 1.0 / redline_ : 0.0;
    brake_ = finiteOr(settings.brake, MotorSettings::kDefaultBrake);
}

void DriveMotor::setInputs(bool throttle, bool brake) {
    throttle_ = throttle ? 1.0 : 0.0;
    brakeInput_ = brake ? 1.0 : 0.0;
    floating_ = false;
}

void DriveMotor::setThrottle(double fraction) {
    throttle_ = std::clamp(finiteOr(fraction, 0.0), 0.0, 1.0);
    brakeInput_ = 0.0;
    floating_ = false;
}

void DriveMotor::setFloat() {
    throttle_ = 0.0;
    brakeInput_ = 0.0;
    floating_ = true;
}

void DriveMotor::setForward() {
    // Without this guard a repeated call would turn the wheels back again.
    if (!forward_) {
        for (RobotWheel* wheel : wheels_) {
            wheel->reverse();
        }
        forward_ = true;
    }
}

void DriveMotor::setBackward() {
    if (forward_) {
        for (RobotWheel* wheel : wheels_) {
            wheel->reverse();
        }
        forward_ = false;
    }
}

double DriveMotor::powerAt(double rpm) {
    lastRpm_ = rpm;
    if (redline_ <= 0.0) {
        return torqueCurve_[1];
    }
    // With minimum 2, maximum 10 and redline 100, rpm 25 gives x = 0.25 and a torque of 4; from
    // 100 up it stays 10.
    const double x = rpm * inverseRedline_;
    if (x >= 1.0) {
        return torqueCurve_[1];
    }
    return torqueCurve_[0] + x * (torqueCurve_[1] - torqueCurve_[0]);
}

void DriveMotor::update(double /*elapsed*/) {
    if (floating_) {
        const double drag = brake_ * kGearDrag;
        for (RobotWheel* wheel : wheels_) {
            wheel->coast(drag);
        }
        return;
    }
    // The smallest positive normal float: with negative readings or no wheels at all, rpm stays
    // just above zero and x cannot turn negative.
    double rpm = std::numeric_limits<float>::min();
    for (const RobotWheel* wheel : wheels_) {
        rpm = std::max(rpm, wheel->rpm());
    }
    const double power = powerAt(rpm);
    // A redline that is not positive gives no speed to aim at.
    const double desiredVelocity = throttle_ * std::max(redline_, 0.0);
    const double brakeForce = brake_ * brakeInput_;
    for (RobotWheel* wheel : wheels_) {
        wheel->drive(power, desiredVelocity, brakeForce);
    }
}

}  // namespace vandu
