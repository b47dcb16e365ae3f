#pragma once

namespace vandu {

class PhysicsWorld;
class StepListener;

// Advances a world in whole steps of a fixed size covering the time it is
// given. The last step of a call may run past that time; the overshoot is
// carried into the next call as negative time.
class FixedStepper {
public:
    FixedStepper(PhysicsWorld& world, double stepSize);

    void setStepListener(StepListener* listener) { listener_ = listener; }
    // Runs the steps for elapsed seconds and returns how many it ran.
    int step(double elapsed);

    double stepSize() const { return stepSize_; }
    double accumulatedTime() const { return accumulated_; }

private:
    PhysicsWorld& world_;
    double stepSize_;
    double accumulated_ = 0.0;
    StepListener* listener_ = nullptr;
};

}  // namespace vandu
