#include "app/ConfigStore.h"
#include "app/MediaPaths.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Start-up of the robot window tests, in the program's order: X11 threads,
// the X11 back end of GTK, then wx with its image handlers and the layouts.
// The configuration store is a file of the test's own, the media folder is
// the build's, and the working directory is the media folder, where the RCX
// display pictures are found relative to it.
extern "C" int XInitThreads(void);

int main(int argc, char** argv) {
    XInitThreads();
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    namespace fs = std::filesystem;
    const fs::path store = fs::temp_directory_path() / ("vandu-gui-test-" + std::to_string(getpid())) / "VANDU.conf";
    fs::create_directories(store.parent_path());
    vandu::ConfigStore::setLocation(store.string());
    vandu::setMediaFolder(VANDU_MEDIA_DIR);

    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    for (const char* layout : {"RobotPanel.xrc", "RobotSettingsDialog.xrc"}) {
        if (!wxXmlResource::Get()->Load(vandu::xrcPath(layout))) {
            std::fprintf(stderr, "cannot load the layout %s\n", layout);
            return 1;
        }
    }
    wxSetWorkingDirectory(VANDU_MEDIA_DIR);

    // An active event loop, so that the tests' event pumping also handles
    // the window system's events and timers.
    int result = 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ignored;
    fs::remove_all(store.parent_path(), ignored);
    return result;
}
