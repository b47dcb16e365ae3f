#include "app/CommandLine.h"
#include "app/VanduApp.h"

#include <cstdio>
#include <cstdlib>

// From Xlib, declared here: its header's macros (None, Status) clash with
// other headers.
extern "C" int XInitThreads(void);

int main(int argc, char** argv) {
    // The help needs no display: it is printed before the toolkit opens one.
    if (vandu::commandline::asksForHelp(argc, argv)) {
        std::fputs(vandu::commandline::kUsage, stdout);
        return 0;
    }
    // The render thread draws into an X window while the toolkit uses X too.
    XInitThreads();
    // The 3D view needs the panel's X11 window.
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new vandu::VanduApp());
    return wxEntry(argc, argv);
}
