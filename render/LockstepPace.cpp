/*
 * Turns a frame's real time into a number of fixed simulation steps, carrying the remainder in
 * carried_.
 */
#include "render/LockstepPace.h"

#include <cmath>

namespace vandu {

void LockstepPace::setSpeed(RunSpeed speed) {
    speed_ = speed;
    carried_ = 0.0;
}

void LockstepPace::requestStep() {
    stepRequested_ = true;
    setSpeed(RunSpeed::Paused);
}

LockstepPace::Frame LockstepPace::plan(double elapsedSeconds) {
    Frame frame;
    // Tested before the speed, because requestStep() has already set it to Paused.
    if (stepRequested_) {
        stepRequested_ = false;
        frame.steps = 1;
        return frame;
    }
    if (speed_ == RunSpeed::Fastest) {
        frame.untilBudget = true;
        return frame;
    }
    const double factor = speedFactor(speed_);
    if (factor <= 0.0 || !std::isfinite(elapsedSeconds) || elapsedSeconds <= 0.0) return frame;
    // At a factor of 2, a frame of 0.016 s adds 0.032: three steps, with 0.002 carried over.
    carried_ += elapsedSeconds * factor;
    // A hair under a whole step after adding up frames is that step.
    const double owed = std::floor(carried_ / kStepSeconds + 1e-6);
    if (owed > kMaxStepsPerFrame) {
        frame.steps = kMaxStepsPerFrame;
        // Dividing by the factor turns simulated seconds back into real ones.
        frame.lostSeconds = (carried_ - kMaxStepsPerFrame * kStepSeconds) / factor;
        carried_ = 0.0;
        return frame;
    }
    frame.steps = static_cast<int>(owed);
    // The rounding allowance can make this difference slightly negative.
    carried_ = std::max(0.0, carried_ - frame.steps * kStepSeconds);
    return frame;
}

}  // namespace vandu
