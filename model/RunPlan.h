#pragma once

#include <cstdint>
#include <string>

namespace vandu {

// How the runs of the simulation keep time. On the host's clock (the
// default) every program runs on a thread of its own and the physics
// follows the frames; on simulated time the window runs the lockstep run of
// vandu-sim: the same step, the same brick rate, the same results.
struct RunPlan {
    bool simulatedTime = false;
    // A run on simulated time holds at this simulated millisecond and writes
    // its record out (0: it runs on until stopped).
    std::uint32_t endMs = 0;
    // The run's trace, as vandu-sim --trace writes it (empty: none).
    std::string tracePath;
};

}  // namespace vandu
