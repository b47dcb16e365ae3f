#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "tests/support/WindowLayouts.h"
#include "tests/support/WindowSystem.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// Start-up of the robot window tests, in the program's order: X11 threads,
// the X11 back end of GTK, then wx with its image handlers and the layouts.
// The configuration store is a file of the test's own, the media folder is
// the build's, and the working directory is the media folder, where the RCX
// display pictures are found relative to it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    namespace fs = std::filesystem;
    const fs::path store = fs::temp_directory_path() / ("vandu-gui-test-" + std::to_string(getpid())) / "VANDU.conf";
    fs::create_directories(store.parent_path());
    vandu::ConfigStore::setLocation(store.string());
    vandu::setMediaFolder(VANDU_MEDIA_DIR);

    if (!vandu::testing::startWindowSystem(argc, argv)) return 1;
    if (!vandu::testing::loadWindowLayouts({"RobotPanel.xrc", "RobotSettingsDialog.xrc"})) return 1;
    wxSetWorkingDirectory(VANDU_MEDIA_DIR);

    // An active event loop, so that the tests' event pumping also handles
    // the window system's events and timers.
    int result = 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    vandu::testing::stopWindowSystem();
    std::error_code ignored;
    fs::remove_all(store.parent_path(), ignored);
    return result;
}
