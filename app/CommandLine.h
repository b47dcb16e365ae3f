#pragma once

#include <string>

namespace vandu {

// The command line of `vandu`: what it accepts, and the help that is
// printed before any window (or display) is opened.
namespace commandline {

constexpr const char* kUsage =
    "Usage: vandu [-f FILE.vandu] [--start] [--help]\n"
    "\n"
    "  -f, --file FILE.vandu  open the simulation in FILE.vandu\n"
    "      --start            start the simulation once it is built (with -f)\n"
    "  -h, --help             print this help and exit\n";

// Whether the arguments (program name first) ask for the help: "-h" or
// "--help" anywhere before a lone "--".
bool asksForHelp(int argc, const char* const* argv);

}  // namespace commandline
}  // namespace vandu
