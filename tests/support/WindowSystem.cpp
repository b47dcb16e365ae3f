#include "tests/support/WindowSystem.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

// From Xlib, declared here: its header's macros (None, Status) clash with
// other headers.
extern "C" int XInitThreads(void);

namespace vandu::testing {

bool startToolkit(int& argc, char** argv, wxApp* application) {
    // Before any other X11 call: the render thread talks to the server too.
    XInitThreads();
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(application);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return false;
    }
    return true;
}

bool startWindowSystem(int& argc, char** argv) {
    if (!startToolkit(argc, argv, new wxApp())) return false;
    if (!wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return false;
    }
    return true;
}

void stopWindowSystem() {
    wxTheApp->OnExit();
    wxEntryCleanup();
}

}  // namespace vandu::testing
