#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vandu {

// The command line of `vandu`: what it accepts, and the help that is
// printed before any window (or display) is opened.
namespace commandline {

constexpr const char* kUsage =
    "Usage: vandu [-f FILE.vandu] [--start] [--simulated-time [--seconds S [--trace FILE.csv]]] [--help]\n"
    "\n"
    "  -f, --file FILE.vandu  open the simulation in FILE.vandu\n"
    "      --start            start the simulation once it is built (with -f)\n"
    "      --simulated-time   run on simulated time, in lockstep as vandu-sim runs\n"
    "      --seconds S        with --start and --simulated-time: run S simulated seconds,\n"
    "                         then exit (0 when the run and its trace are complete)\n"
    "      --trace FILE.csv   with --seconds: write the run's trace, as vandu-sim --trace does\n"
    "  -h, --help             print this help and exit\n";

// Exit status for arguments that make no sense, and for a trace that
// cannot be written (as vandu-sim's); for a run that could not be made.
constexpr int kExitUsage = 64;
constexpr int kExitNotRun = 2;

// Whether the arguments (program name first) ask for the help: "-h" or
// "--help" anywhere before a lone "--".
bool asksForHelp(int argc, const char* const* argv);

// What the command line asks of the run: simulated time, and a timed run of
// that many simulated milliseconds (0: none) with its trace.
struct RunRequest {
    bool start = false;
    bool simulatedTime = false;
    std::uint32_t endMs = 0;
    std::string tracePath;
};

// Reads the run's options from the arguments (program name first; others
// are left to the toolkit's parser). False with the reason when --seconds is
// no positive number of seconds, lacks --start and --simulated-time, or
// --trace lacks --seconds.
bool parseRunRequest(const std::vector<std::string>& arguments, RunRequest& request, std::string& error);

// The end of a run of that many seconds: whole steps of 10 ms, rounded up,
// as vandu-sim counts them.
std::uint32_t endMsFor(double seconds);

}  // namespace commandline
}  // namespace vandu
