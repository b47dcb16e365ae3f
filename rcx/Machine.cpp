/*
 * Sets a run up from nothing and drives the interpreter over it. A caller either makes one run()
 * call, which boots and interprets in one go, or boots once and then calls advance() for each
 * slice of simulated time. Both ways set a budget before interpreting starts, and booting must
 * have succeeded first, since it leaves a current thread and a pending request for the interpreter
 * to pick up.
 */
#include "Machine.h"

#include "Emulator.h"

namespace vandu {

using namespace image;

Machine::Machine(Emulator& owner, ProgramImage& image, PauseGate& pauseGate)
    : owner_(owner), image_(image), pauseGate_(pauseGate), heap_(image) {}

int Machine::run(std::uint64_t budget) {
    if (!boot()) return -1;
    budget_ = budget;
    bounded_ = budget != kUnbounded;
    interpret();
    return 0;
}

bool Machine::boot() {
    poller_ = 0;
    pollerCountdown_ = 1;
    pollerPeriod_ = 1;
    // Every run starts with the ports as the brick powers them up.
    for (SensorPort& port : ports_) port = SensorPort();
    sampleSensors();
    image_.resetRunState();
    // The heap must be fresh before the first newObject() below, or the new objects would be lost
    // with the old contents.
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
    queuedThreads_ = 0;
    if (bootThread_ == 0 || !startThread(bootThread_)) {
        owner_.log(0, "Unable to initialize threading module.");
        return false;
    }
    programNumber_ = 0;
    owner_.log(0, "Engine starting.");
    beginInterpreting();
    return true;
}

void Machine::beginInterpreting() {
    assertion(currentThread_ != 0, 10);
    requestPending_ = true;
    requestCode_ = 1;
    sliceCounter_ = kTimeSlice;
}

bool Machine::advance(std::uint32_t fromMs, std::uint32_t toMs, std::uint64_t perMs) {
    stepped_ = true;
    bounded_ = true;
    sliceFromMs_ = fromMs;
    sliceToMs_ = toMs;
    perMs_ = perMs == 0 ? 1 : perMs;
    // The unsigned difference stays right when the millisecond count wraps past 32 bits. From 10
    // to 13 ms at 100 per ms the slice gets 300.
    sliceBudget_ = std::uint64_t(std::uint32_t(toMs - fromMs)) * perMs_;
    budget_ = sliceBudget_;
    outOfBudget_ = false;
    if (budget_ == 0) return true;
    interpret();
    return outOfBudget_;
}

}  // namespace vandu
