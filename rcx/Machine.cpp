#include "Machine.h"

#include "Emulator.h"

namespace vandu {

using namespace image;

Machine::Machine(Emulator& owner, ProgramImage& image, PauseGate& pauseGate)
    : owner_(owner), image_(image), pauseGate_(pauseGate), heap_(image) {}

int Machine::run(std::uint64_t budget) {
    budget_ = budget;
    bounded_ = budget != kUnbounded;
    poller_ = 0;
    pollerCountdown_ = 1;
    pollerPeriod_ = 1;
    image_.resetRunState();
    heap_.reset();
    // Keys clicked before the program started are no presses for it.
    (void)owner_.readButtons(kAllButtons);

    // One instance of each run-time error, thrown whenever it occurs.
    for (int c = kOutOfMemoryError; c <= kLastPrebuiltException; ++c) prebuilt_[c] = newObject(c);
    prebuilt_[kAssertionError] = newObject(kAssertionError);

    bootThread_ = newObject(kThreadClass);
    threadCounter_ = 0;
    currentThread_ = 0;
    for (std::uint32_t& queue : priorityQueues_) queue = 0;
    if (bootThread_ == 0 || !startThread(bootThread_)) {
        owner_.log(0, "Unable to initialize threading module.");
        return -1;
    }
    programNumber_ = 0;
    owner_.log(0, "Engine starting.");
    interpret();
    return 0;
}

}  // namespace vandu
