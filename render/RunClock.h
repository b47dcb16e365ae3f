#pragma once

#include "model/RunTime.h"

#include <cstdint>
#include <mutex>

namespace vandu {

// The clock of the current run, kept by the render thread as the physics
// steps and read by the GUI thread for the status line. Thread safe.
class RunClock {
public:
    // A run starts: both counts go back to zero.
    void restart();
    // A frame of the run simulated that many seconds and let lostSeconds of
    // real time go by unsimulated.
    void advance(double simulatedSeconds, double lostSeconds);
    // A run on simulated time: its lockstep clock has reached ms at that
    // speed, and lostSeconds more of real time went by unsimulated.
    void advanceSimulated(std::uint32_t ms, RunSpeed speed, double lostSeconds);
    // The run on simulated time has reached its end; recordFailed when its
    // record could not be written.
    void markEnded(bool recordFailed);
    RunTime read() const;

private:
    mutable std::mutex mutex_;
    RunTime time_;
};

}  // namespace vandu
