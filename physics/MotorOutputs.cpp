/*
 * Turns RCX output modes into motor inputs, one for each of the vehicle's first two motors if it
 * has them, and only then updates the motors, so that the update works with the new inputs.
 */
#include "physics/MotorOutputs.h"

#include "physics/DriveMotor.h"
#include "physics/RobotVehicle.h"

namespace vandu {

void applyMotorMode(DriveMotor& motor, int mode) {
    switch (mode) {
    case MotorNone:
        motor.setInputs(false, true);
        break;
    case MotorForward:
        motor.setForward();
        motor.setInputs(true, false);
        break;
    case MotorBackward:
        motor.setBackward();
        motor.setInputs(true, false);
        break;
    // A motor set forward that now gets 3, or an unknown number, keeps its earlier inputs.
    default:
        break;
    }
}

void driveFromMotorModes(RobotVehicle& vehicle, int output0Mode, int output2Mode, double elapsed) {
    const auto& motors = vehicle.motors();
    if (motors.size() > 0) {
        applyMotorMode(*motors[0], output0Mode);
    }
    if (motors.size() > 1) {
        applyMotorMode(*motors[1], output2Mode);
    }
    vehicle.updateMotors(elapsed);
}

}  // namespace vandu
