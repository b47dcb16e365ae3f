#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vandu::emu {

// A key of the brick pressed at a time after the start (every robot's).
struct KeyPress {
    unsigned button = 0;  // an RcxButton bit
    double seconds = 0;
};

// The command line of vandu-emu.
struct EmuOptions {
    double seconds = 10;
    std::vector<std::pair<int, int>> sensors;  // (port 0..2, 16-bit reading)
    bool console = false;                      // show the engine's console on stderr
    std::vector<KeyPress> presses;
    std::vector<std::string> images;
    bool help = false;  // --help: print the usage and run nothing
};

extern const char* const kUsage;

// Fills options from argv; on a bad argument returns false with the reason.
bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& options,
                     std::string& error);

}  // namespace vandu::emu
