#pragma once

namespace vandu {

class DriveMotor;
class RobotVehicle;

// RCX motor modes as the emulator reports them.
enum MotorMode { MotorNone = 0, MotorForward = 1, MotorBackward = 2, MotorBrake = 3, MotorFloat = 4 };

// The brick's power levels: 0 (slowest, still turning) to 7 (full).
constexpr int kFullMotorPower = 7;

// One RCX output as the program last set it.
struct MotorOutput {
    int mode = MotorNone;
    int power = kFullMotorPower;
};

// The brick drives its outputs by pulse width: level p switches the motor
// on for p + 1 of every 8 slices, so the motor aims at (p + 1) / 8 of its
// redline velocity. Levels outside 0..7 count as the nearest one.
double throttleForPower(int power);

// What one RCX output does to a drive motor: none and brake brake, forward
// and backward turn the axles that way and give the power's throttle, float
// takes drive and brake away; an unknown mode leaves the motor as it was.
void applyMotorOutput(DriveMotor& motor, MotorOutput output);

// RCX output 0 drives motor 0, output 2 motor 1; output 1 drives nothing.
// Then every motor of the vehicle updates.
void driveFromMotorOutputs(RobotVehicle& vehicle, MotorOutput output0, MotorOutput output2, double elapsed);

// The same with both outputs at full power.
void driveFromMotorModes(RobotVehicle& vehicle, int output0Mode, int output2Mode, double elapsed);

// The same, reading modes and power levels from anything with
// motorValue(index) and motorPower(index), such as the robot's Emulator.
template <class Rcx>
void driveFromRcx(RobotVehicle& vehicle, const Rcx& rcx, double elapsed) {
    driveFromMotorOutputs(vehicle, {rcx.motorValue(0), rcx.motorPower(0)},
                          {rcx.motorValue(2), rcx.motorPower(2)}, elapsed);
}

}  // namespace vandu
