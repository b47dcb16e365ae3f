#pragma once

namespace vandu {

class DriveMotor;
class RobotVehicle;

// RCX motor modes as the emulator reports them.
enum MotorMode { MotorNone = 0, MotorForward = 1, MotorBackward = 2, MotorBrake = 3, MotorFloat = 4 };

// What one RCX motor mode does to a drive motor: none brakes, forward and
// backward turn the axles that way and give throttle, brake and float leave
// the motor as it was.
void applyMotorMode(DriveMotor& motor, int mode);

// RCX output 0 drives motor 0, output 2 motor 1; output 1 drives nothing.
// Then every motor of the vehicle updates.
void driveFromMotorModes(RobotVehicle& vehicle, int output0Mode, int output2Mode, double elapsed);

// The same, reading the modes from anything with motorValue(index), such as
// the robot's Emulator.
template <class Rcx>
void driveFromRcx(RobotVehicle& vehicle, const Rcx& rcx, double elapsed) {
    driveFromMotorModes(vehicle, rcx.motorValue(0), rcx.motorValue(2), elapsed);
}

}  // namespace vandu
