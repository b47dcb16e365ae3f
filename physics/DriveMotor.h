#pragma once

#include <array>
#include <vector>

namespace vandu {

class MotorSettings;
class RobotWheel;

// One motor of a vehicle. It drives its wheels' axles: with throttle at the
// redline velocity and the torque curve's force, with the brake input at a
// tiny velocity with the brake's force. Its direction is the direction its
// axles point; changing it reverses every axle once.
class DriveMotor {
public:
    explicit DriveMotor(const MotorSettings& settings);

    void update(const MotorSettings& settings);
    void addWheel(RobotWheel* wheel) { wheels_.push_back(wheel); }

    void setInputs(bool throttle, bool brake);
    void setForward();
    void setBackward();
    // The curve's torque at rpm; a motor whose redline is not positive gives
    // its maximum torque everywhere.
    double powerAt(double rpm);
    void update(double elapsed);

    bool isForward() const { return forward_; }
    double throttle() const { return throttle_; }
    double brakeInput() const { return brakeInput_; }
    double redline() const { return redline_; }
    double brake() const { return brake_; }
    double lastRpm() const { return lastRpm_; }
    const std::vector<RobotWheel*>& wheels() const { return wheels_; }

private:
    bool forward_ = true;
    double throttle_ = 0.0;
    double brakeInput_ = 0.0;
    // (mintorque, maxtorque), then the last point again.
    std::array<double, 3> torqueCurve_{};
    double redline_ = 0.0;
    double inverseRedline_ = 0.0;
    double brake_ = 0.0;
    double lastRpm_ = 0.0;
    std::vector<RobotWheel*> wheels_;
};

}  // namespace vandu
