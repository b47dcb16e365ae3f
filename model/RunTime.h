#pragma once

#include "model/RunSpeed.h"

namespace vandu {

// How a run of the simulation stands against the clock: the simulated
// seconds since the run started, and the seconds of real time it let go by
// unsimulated (it catches up only a bounded time per frame). Both start at
// zero with each run. A run on simulated time (in lockstep, as vandu-sim
// runs) also has its speed, and, when it was asked to end at a time, whether
// it has got there and whether its record could be written.
struct RunTime {
    double simulatedSeconds = 0.0;
    double behindSeconds = 0.0;
    bool simulatedTime = false;
    RunSpeed speed = RunSpeed::RealTime;
    bool ended = false;
    bool recordFailed = false;
};

}  // namespace vandu
