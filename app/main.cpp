#include "app/CommandLine.h"
#include "app/VanduApp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// From Xlib, declared here: its header's macros (None, Status) clash with
// other headers.
extern "C" int XInitThreads(void);

int main(int argc, char** argv) {
    // The help needs no display: it is printed before the toolkit opens one.
    if (vandu::commandline::asksForHelp(argc, argv)) {
        std::fputs(vandu::commandline::kUsage, stdout);
        return 0;
    }
    // A timed run that could not do what it was asked says so before any
    // window opens.
    const std::vector<std::string> arguments(argv, argv + argc);
    vandu::commandline::RunRequest request;
    std::string error;
    if (!vandu::commandline::parseRunRequest(arguments, request, error)) {
        std::fprintf(stderr, "vandu: %s\n%s", error.c_str(), vandu::commandline::kUsage);
        return vandu::commandline::kExitUsage;
    }
    if (!request.tracePath.empty()) {
        std::FILE* trace = std::fopen(request.tracePath.c_str(), "w");
        if (trace == nullptr) {
            std::fprintf(stderr, "vandu: cannot write %s: %s\n", request.tracePath.c_str(), std::strerror(errno));
            return vandu::commandline::kExitUsage;
        }
        std::fclose(trace);
    }
    // The render thread draws into an X window while the toolkit uses X too.
    XInitThreads();
    // The 3D view needs the panel's X11 window.
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new vandu::VanduApp());
    return wxEntry(argc, argv);
}
