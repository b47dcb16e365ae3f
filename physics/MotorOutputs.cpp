/*
 * Turns the mode and power of RCX outputs into direction, throttle and brake calls on a vehicle's
 * motors. The drive functions all end in driveFromMotorOutputs, which sets the motors' inputs
 * first and calls updateMotors once afterwards, so that update already sees the new inputs.
 */
#include "physics/MotorOutputs.h"

#include "physics/DriveMotor.h"
#include "physics/RobotVehicle.h"

#include <algorithm>

namespace vandu {

double throttleForPower(int power) {
    // Clamping comes first, which keeps the result within 1/8 and 1: power 3 gives 4/8 = 0.5,
    // power -2 gives 1/8.
    return (std::clamp(power, 0, kFullMotorPower) + 1) / double(kFullMotorPower + 1);
}

void applyMotorOutput(DriveMotor& motor, MotorOutput output) {
    switch (output.mode) {
    case MotorNone:
    case MotorBrake:
        motor.setInputs(false, true);
        break;
    case MotorForward:
        motor.setForward();
        motor.setThrottle(throttleForPower(output.power));
        break;
    case MotorBackward:
        motor.setBackward();
        motor.setThrottle(throttleForPower(output.power));
        break;
    case MotorFloat:
        motor.setFloat();
        break;
    default:
        break;
    }
}

void driveFromMotorOutputs(RobotVehicle& vehicle, MotorOutput output0, MotorOutput output2, double elapsed) {
    const auto& motors = vehicle.motors();
    if (motors.size() > 0) {
        applyMotorOutput(*motors[0], output0);
    }
    if (motors.size() > 1) {
        applyMotorOutput(*motors[1], output2);
    }
    vehicle.updateMotors(elapsed);
}

void driveFromMotorModes(RobotVehicle& vehicle, int output0Mode, int output2Mode, double elapsed) {
    driveFromMotorOutputs(vehicle, {output0Mode, kFullMotorPower}, {output2Mode, kFullMotorPower}, elapsed);
}

}  // namespace vandu
