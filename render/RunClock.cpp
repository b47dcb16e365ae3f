/*
 * Keeps a run's simulated and lost seconds behind one mutex, and hands readers a copy, so that
 * they see both counts from the same moment.
 */
#include "render/RunClock.h"

#include <cmath>

namespace vandu {

void RunClock::restart() {
    std::lock_guard<std::mutex> lock(mutex_);
    time_ = RunTime{};
}

void RunClock::advance(double simulatedSeconds, double lostSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // NaN or infinity would spoil the sum until the next restart, so such values are skipped.
    if (std::isfinite(simulatedSeconds) && simulatedSeconds > 0.0) time_.simulatedSeconds += simulatedSeconds;
    if (std::isfinite(lostSeconds) && lostSeconds > 0.0) time_.behindSeconds += lostSeconds;
}

void RunClock::advanceSimulated(std::uint32_t ms, RunSpeed speed, double lostSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    time_.simulatedTime = true;
    // Set, not added: ms is the run's total, so 1500 gives 1.5 however often it is reported.
    time_.simulatedSeconds = ms / 1000.0;
    time_.speed = speed;
    if (std::isfinite(lostSeconds) && lostSeconds > 0.0) time_.behindSeconds += lostSeconds;
}

void RunClock::markEnded(bool recordFailed) {
    std::lock_guard<std::mutex> lock(mutex_);
    time_.ended = true;
    time_.recordFailed = recordFailed;
}

RunTime RunClock::read() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return time_;
}

}  // namespace vandu
