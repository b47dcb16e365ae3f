/*
 * Cuts elapsed time into equal steps and runs each through the listener, the collision pass and
 * the world's step. step keeps the balance of time owed, and a step count and a real-time budget
 * can end its loop early.
 */
#include "physics/FixedStepper.h"

#include "physics/PhysicsWorld.h"
#include "physics/StepListener.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vandu {

namespace {

bool usable(double seconds) { return seconds > 0.0 && std::isfinite(seconds); }

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FixedStepper::FixedStepper(PhysicsWorld& world, double stepSize, double maxCatchUp)
    : world_(world), stepSize_(usable(stepSize) ? stepSize : 0.01) {
    const double catchUp = usable(maxCatchUp) ? maxCatchUp : kDefaultMaxCatchUp;
    // Counted in steps, so that rounding cannot add one.
    maxStepsPerCall_ = std::max(1, static_cast<int>(std::lround(std::min(catchUp / stepSize_, 1e6))));
    clock_ = steadySeconds;
}

void FixedStepper::setWallBudget(double seconds, std::function<double()> clock) {
    wallBudget_ = usable(seconds) ? seconds : kDefaultWallBudget;
    clock_ = clock ? std::move(clock) : std::function<double()>(steadySeconds);
}

int FixedStepper::step(double elapsed) {
    // A broken clock must not make the loop below endless.
    if (!std::isfinite(elapsed)) {
        return 0;
    }
    // With steps of 0.01, an elapsed 0.025 runs three and leaves -0.005, so a next call with 0.004
    // runs none.
    accumulated_ += elapsed;
    int steps = 0;
    const double start = clock_();
    for (int taken = 0; accumulated_ > 0.0 && taken < maxStepsPerCall_; ++taken) {
        if (stepOnce()) ++steps;
        // Charged even when the listener declines, so a declined step still uses up its time.
        accumulated_ -= stepSize_;
        if (clock_() - start > wallBudget_) break;
    }
    // At steps of 0.01 and the default catch-up, 0.5 seconds end after at most ten steps, and the
    // remaining 0.4 or more goes to behind_.
    if (accumulated_ > 0.0) {
        // More than one call may catch up: the rest is let go.
        behind_ += accumulated_;
        accumulated_ = 0.0;
    }
    return steps;
}

bool FixedStepper::stepOnce() {
    if (listener_ && !listener_->preStep(stepSize_)) return false;
    world_.keepBodiesInWorld();
    // Must precede the step, which makes its joints from the contacts gathered here.
    world_.defaultSpace().collide();
    world_.step(stepSize_);
    world_.clearContacts();
    return true;
}

}  // namespace vandu
