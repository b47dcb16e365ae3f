#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "base/PluginManager.h"
#ifdef VANDU_WORLD_TEST_CONTROLLER
#include "app/ControllerOwner.h"
#endif
#include "tests/support/WindowLayouts.h"
#include "tests/gui/WorldTestSupport.h"
#include "tests/support/WindowSystem.h"

#include <gtest/gtest.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace vandu::worldtest {

#ifdef VANDU_WORLD_TEST_CONTROLLER
namespace {
std::unique_ptr<ControllerOwner> theController;
}  // namespace

ControllerOwner& controller() {
    if (!theController) theController = std::make_unique<ControllerOwner>();
    return *theController;
}
#endif

const std::string& scratchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/vandu-worldgui-XXXXXX";
        const char* made = mkdtemp(pattern);
        return made != nullptr ? std::string(made) : std::string("/tmp");
    }();
    return folder;
}

void expectUsableLayout(wxDialog& dialog, const std::vector<const char*>& names) {
    dialog.Show();
    pumpEvents(300);
    const wxRect inside(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
    std::vector<wxRect> placed;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        wxWindow* window = dialog.FindWindow(XRCID(name));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShownOnScreen());
        const wxRect rect = window->GetScreenRect();
        EXPECT_GE(rect.width, 16);
        EXPECT_GE(rect.height, 10);
        EXPECT_TRUE(inside.Contains(rect)) << "outside the dialog";
        for (const wxRect& other : placed) EXPECT_FALSE(rect.Intersects(other)) << "overlaps another control";
        placed.push_back(rect);
    }
    dialog.Hide();
}

}  // namespace vandu::worldtest

namespace {

// The build's media folder, every entry linked, but an empty "obstacles".
std::string mediaWithoutObstacles() {
    namespace fs = std::filesystem;
    const fs::path media = fs::path(vandu::worldtest::scratchFolder()) / "media";
    std::error_code error;
    fs::create_directories(media / "obstacles", error);
    for (const fs::directory_entry& entry : fs::directory_iterator(VANDU_MEDIA_DIR, error)) {
        if (entry.path().filename() != "obstacles")
            fs::create_symlink(entry.path(), media / entry.path().filename(), error);
    }
    return media.string();
}

}  // namespace

// Starts as the application does: a configuration store of the test's own
// (never the user's), the build's media folder, its sensor plug-ins and the
// window layouts; listing the tests needs no display. With --no-plugins the
// process loads no sensor plug-ins; with --media-without-obstacles its media
// folder is the build's without the obstacle templates.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    using vandu::worldtest::scratchFolder;
    vandu::ConfigStore::setLocation(scratchFolder() + "/VANDU.conf");
    // The two options are ours: the toolkit does not see them.
    bool loadPlugins = true;
    bool withObstacles = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-plugins") loadPlugins = false;
        else if (option == "--media-without-obstacles") withObstacles = false;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    vandu::setMediaFolder(withObstacles ? std::string(VANDU_MEDIA_DIR) : mediaWithoutObstacles());
    if (loadPlugins) vandu::PluginManager::instance().loadPlugins(vandu::mediaFolder() + "/plugins/release");

    if (!vandu::testing::startWindowSystem(argc, argv)) return 1;
    if (!vandu::testing::loadWindowLayouts({"WorldSettingsDialog.xrc", "RenderConfigDialog.xrc"})) return 1;
    const int result = RUN_ALL_TESTS();
#ifdef VANDU_WORLD_TEST_CONTROLLER
    // As the application ends: the render loop first, then the controller.
    if (vandu::worldtest::theController) {
        vandu::worldtest::theController->core().requestRenderStop();
        vandu::worldtest::theController.reset();
    }
#endif
    vandu::testing::stopWindowSystem();
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
    return result;
}
