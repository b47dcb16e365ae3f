#pragma once

#include "tools/vandu-sim/SimOptions.h"

#include <cstdio>

namespace vandu::sim {

// Exit statuses of vandu-sim.
constexpr int kExitDone = 0;
constexpr int kExitNotLoaded = 2;
constexpr int kExitUsage = 64;

// One vandu-sim run: reads the project, builds the world, loads and starts
// the programs, runs them in lockstep with the physics and writes what the
// options ask for. Messages go to standard error, the summary to `summary`.
int runSimulation(const SimOptions& options, std::FILE* summary);

}  // namespace vandu::sim
