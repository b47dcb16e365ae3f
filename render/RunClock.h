#pragma once

#include "model/RunTime.h"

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
    RunTime read() const;

private:
    mutable std::mutex mutex_;
    RunTime time_;
};

}  // namespace vandu
