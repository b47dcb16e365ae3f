#pragma once

#include "world/LockstepRun.h"

#include <string>
#include <vector>

namespace vandu::sim {

// The command line of vandu-sim.
struct SimOptions {
    static constexpr int kDefaultBrickRate = LockstepRun::kDefaultBrickRate;

    std::string project;
    double seconds = 60;
    std::string tracePath;
    std::string mapPath;
    std::string logPath;
    std::string mediaFolder;  // empty: the configured one, else beside the program
    bool untilEnded = false;
    int brickRate = kDefaultBrickRate;  // instructions per simulated millisecond
    bool realtime = false;
    bool serial = false;  // engines one after the other instead of in parallel
    bool help = false;    // --help: print the usage and run nothing
};

extern const char* const kUsage;

// Fills options from the arguments after the program name; on a bad
// argument returns false with the reason.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

}  // namespace vandu::sim
