#pragma once

#include <functional>

namespace vandu {

class PhysicsWorld;
class StepListener;

// Advances a world in whole steps of a fixed size covering the time it is
// given. The last step of a call may run past that time; the overshoot is
// carried into the next call as negative time. One call catches up at most
// maxCatchUp seconds: after a stall the simulated time falls behind the real
// time instead of one frame running the whole stall in steps (during which
// every thread waiting for the frame would wait too). Nor does one call run
// on past wallBudget seconds of real time once it has run a step: in a world
// so crowded that a step takes a second, each frame still ends after one,
// and the commands waiting for the frame (Stop among them) get their turn.
class FixedStepper {
public:
    static constexpr double kDefaultMaxCatchUp = 0.1;  // seconds per call
    static constexpr double kDefaultWallBudget = 0.25;  // seconds of real time per call

    FixedStepper(PhysicsWorld& world, double stepSize, double maxCatchUp = kDefaultMaxCatchUp);

    void setStepListener(StepListener* listener) { listener_ = listener; }
    // The real time one call may take, read from clock (seconds, steady;
    // the host's steady clock unless set).
    void setWallBudget(double seconds, std::function<double()> clock = {});
    // Runs the steps for elapsed seconds and returns how many it ran.
    int step(double elapsed);
    // Runs exactly one step (unless the listener declines it), leaving the
    // carried time alone: for callers that keep their own clock.
    bool stepOnce();

    double stepSize() const { return stepSize_; }
    double accumulatedTime() const { return accumulated_; }
    // Seconds of real time the simulation has let go by without simulating
    // them, summed over all calls.
    double behindTime() const { return behind_; }

private:
    PhysicsWorld& world_;
    double stepSize_;
    int maxStepsPerCall_;
    double accumulated_ = 0.0;
    double behind_ = 0.0;
    StepListener* listener_ = nullptr;
    double wallBudget_ = kDefaultWallBudget;
    std::function<double()> clock_;
};

}  // namespace vandu
