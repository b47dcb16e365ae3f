// vandu-sim: runs a simulation project without a window, in simulated time.
#include "rcx/Console.h"
#include "tools/vandu-sim/SimOptions.h"
#include "tools/vandu-sim/SimSession.h"

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv) {
    using namespace vandu::sim;
    SimOptions options;
    std::string error;
    if (!parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "vandu-sim: %s\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Standard output carries the summary alone: whatever else the parts
    // write there (the physics world's and the emulator's diagnostics) goes
    // to standard error.
    std::fflush(stdout);
    const int summaryFd = ::dup(STDOUT_FILENO);
    std::FILE* summary = summaryFd >= 0 ? ::fdopen(summaryFd, "w") : nullptr;
    if (summary == nullptr || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "vandu-sim: cannot set up standard output\n");
        return 1;
    }
    vandu::setConsoleSink({});
    wxInitializer wx;
    const int status = runSimulation(options, summary);
    std::fclose(summary);
    return status;
}
