#include "physics/FixedStepper.h"

#include "physics/PhysicsWorld.h"
#include "physics/StepListener.h"

#include <cmath>

namespace vandu {

FixedStepper::FixedStepper(PhysicsWorld& world, double stepSize)
    : world_(world), stepSize_(stepSize > 0.0 && std::isfinite(stepSize) ? stepSize : 0.01) {}

int FixedStepper::step(double elapsed) {
    // A broken clock must not make the loop below endless.
    if (!std::isfinite(elapsed)) {
        return 0;
    }
    accumulated_ += elapsed;
    int steps = 0;
    while (accumulated_ > 0.0) {
        if (!listener_ || listener_->preStep(stepSize_)) {
            world_.keepBodiesInWorld();
            world_.defaultSpace().collide();
            world_.step(stepSize_);
            world_.clearContacts();
            ++steps;
        }
        accumulated_ -= stepSize_;
    }
    return steps;
}

}  // namespace vandu
