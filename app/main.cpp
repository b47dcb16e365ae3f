#include "app/VanduApp.h"

#include <cstdlib>

// From Xlib, declared here: its header's macros (None, Status) clash with
// other headers.
extern "C" int XInitThreads(void);

int main(int argc, char** argv) {
    // The render thread draws into an X window while the toolkit uses X too.
    XInitThreads();
    // The 3D view needs the panel's X11 window.
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new vandu::VanduApp());
    return wxEntry(argc, argv);
}
