/*
 * Scans the arguments in order for a help request; the first "-h", "--help" or lone "--" settles
 * the answer.
 */
#include "app/CommandLine.h"

#include <cstring>

namespace vandu::commandline {

bool asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
    }
    return false;
}

}  // namespace vandu::commandline
