#pragma once

namespace vandu {

// How a run of the simulation stands against the clock: the simulated
// seconds since the run started, and the seconds of real time it let go by
// unsimulated (it catches up only a bounded time per frame). Both start at
// zero with each run.
struct RunTime {
    double simulatedSeconds = 0.0;
    double behindSeconds = 0.0;
};

}  // namespace vandu
