#pragma once

#include <array>
#include <vector>

namespace vandu {

class MotorSettings;
class RobotWheel;

// One motor of a vehicle. It drives its wheels' axles: with throttle at that
// fraction of the redline velocity and the torque curve's force, with the
// brake input at a tiny velocity with the brake's force. Floating, it neither
// drives nor brakes: the axles turn against the drag of the gears alone, a
// quarter of the brake's force. Its direction is the direction its axles
// point; changing it reverses every axle once.
class DriveMotor {
public:
    explicit DriveMotor(const MotorSettings& settings);

    void update(const MotorSettings& settings);
    void addWheel(RobotWheel* wheel) { wheels_.push_back(wheel); }

    // Full throttle or none, brake on or off.
    void setInputs(bool throttle, bool brake);
    // Drives at a fraction (0 to 1) of the redline velocity, without brake.
    void setThrottle(double fraction);
    // Takes drive and brake away until the next input.
    void setFloat();
    void setForward();
    void setBackward();
    // The curve's torque at rpm; a motor whose redline is not positive gives
    // its maximum torque everywhere.
    double powerAt(double rpm);
    void update(double elapsed);

    bool isForward() const { return forward_; }
    double throttle() const { return throttle_; }
    double brakeInput() const { return brakeInput_; }
    bool isFloating() const { return floating_; }
    // The share of the brake's force that holds a floating motor's axles.
    static constexpr double kGearDrag = 0.25;
    double redline() const { return redline_; }
    double brake() const { return brake_; }
    double lastRpm() const { return lastRpm_; }
    const std::vector<RobotWheel*>& wheels() const { return wheels_; }

private:
    bool forward_ = true;
    double throttle_ = 0.0;
    double brakeInput_ = 0.0;
    bool floating_ = false;
    // (mintorque, maxtorque), then the last point again.
    std::array<double, 3> torqueCurve_{};
    double redline_ = 0.0;
    double inverseRedline_ = 0.0;
    double brake_ = 0.0;
    double lastRpm_ = 0.0;
    std::vector<RobotWheel*> wheels_;
};

}  // namespace vandu
