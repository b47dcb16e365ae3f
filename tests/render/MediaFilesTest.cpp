// The media folder's layout, engine configuration, terrain, obstacle
// templates and pictures, read the way the program reads them.
#include <OgreConfigFile.h>
#include <gtest/gtest.h>
#include <wx/image.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/IconCatalogue.h"
#include "base/ResourceLocations.h"
#include "model/ObstacleLibrary.h"

namespace vandu::test {
namespace {

// Set by the build. The tests append text that starts with a slash, and the resource test needs
// this path to be absolute and spelled exactly as readResourceLocations returns it.
const std::string kMedia = VANDU_MEDIA_DIR;

// False for a missing path as well as for one that is not a folder. stat follows symbolic links,
// so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class MediaFilesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. wxImage can load PNG and GIF files only after
    // their handlers are registered.
    static void SetUpTestSuite() { wxInitAllImageHandlers(); }
};

TEST_F(MediaFilesTest, FolderLayoutIsComplete) {
    for (const char* folder : {"/xrc/", "/icons/pngs16/", "/icons/pngs22/", "/icons/pngs32/", "/config/",
                               "/obstacles/", "/plugins/release", "/images/lcd_components"}) {
        EXPECT_TRUE(isFolder(kMedia + folder)) << folder;
    }
    EXPECT_TRUE(isFile(kMedia + "/images/logo_big1.png"));
}

TEST_F(MediaFilesTest, ResourceLocationsAreFoldersOfThisBuild) {
    std::vector<ResourceLocation> locations;
    // Fatal on failure, since the loop below would pass without checking anything on an empty
    // list.
    ASSERT_TRUE(readResourceLocations(kMedia + "/config/resources.cfg", locations));
    // Holds only the folders of the group General. They are compared as text below, so a different
    // spelling of the same folder would not match.
    std::set<std::string> general;
    for (const ResourceLocation& location : locations) {
        EXPECT_EQ(location.type, "FileSystem");
        EXPECT_TRUE(isFolder(location.location)) << location.group << ": " << location.location;
        EXPECT_EQ(location.location.front(), '/') << "absolute paths, whatever the working directory";
        if (location.group == "General") general.insert(location.location);
    }
    for (const char* folder : {"/meshes", "/materials/scripts", "/materials/textures", "/overlays", "/obstacles"})
        EXPECT_EQ(general.count(kMedia + folder), 1u) << folder;
    // One OgreInternal location holding the file is enough; the others of that group may lack it.
    const bool shaderLibrary = std::any_of(locations.begin(), locations.end(), [](const ResourceLocation& l) {
        return l.group == "OgreInternal" && isFile(l.location + "/FFPLib_Common.glsl");
    });
    EXPECT_TRUE(shaderLibrary) << "the OpenGL 3+ render system needs the shader library";
}

TEST_F(MediaFilesTest, PluginsAndEngineConfigurationNameWhatThisMachineHas) {
    Ogre::ConfigFile plugins;
    plugins.load(kMedia + "/config/plugins.cfg");
    const std::string folder = plugins.getSetting("PluginFolder");
    std::set<std::string> listed;
    // The key Plugin repeats, once per plugin, so the test walks all settings instead of asking
    // for one. Other keys, such as PluginFolder, are skipped. An entry RenderSystem_GL must exist
    // as RenderSystem_GL.so in the plugin folder.
    for (const auto& [key, value] : plugins.getSettings()) {
        if (key != "Plugin") continue;
        listed.insert(value);
        EXPECT_TRUE(isFile(folder + "/" + value + ".so")) << value;
    }
    for (const char* required : {"RenderSystem_GL", "RenderSystem_GL3Plus", "Plugin_OctreeSceneManager", "Codec_STBI"})
        EXPECT_EQ(listed.count(required), 1u) << required;

    Ogre::ConfigFile engine;
    engine.load(kMedia + "/config/ogre.cfg", "\t:=", true);
    // Render System is read from the part before any section, while Full Screen is read from the
    // section named after each render system. Both sections must say No, whichever system is
    // chosen.
    EXPECT_EQ(engine.getSetting("Render System"), "OpenGL Rendering Subsystem");
    EXPECT_EQ(engine.getSetting("Full Screen", "OpenGL Rendering Subsystem"), "No");
    EXPECT_EQ(engine.getSetting("Full Screen", "OpenGL 3+ Rendering Subsystem"), "No");
}

TEST_F(MediaFilesTest, ObstacleTemplatesAreComplete) {
    const ObstacleLibrary library(kMedia + "/obstacles/");
    std::map<std::string, const Obstacle*> byLabel;
    // Stores addresses of the library's own templates, so the library must live as long as the
    // map. A repeated label replaces the earlier entry, so the size below counts distinct labels.
    for (const Obstacle& obstacle : library.templates()) byLabel[obstacle.label] = &obstacle;
    ASSERT_EQ(byLabel.size(), 3u);
    for (const char* kind : {"box", "sphere", "static"}) {
        SCOPED_TRACE(kind);
        // Comes before the lookup because operator[] would insert a null pointer for a missing
        // label, which the next line would dereference.
        ASSERT_EQ(byLabel.count(kind), 1u);
        const Obstacle& obstacle = *byLabel[kind];
        EXPECT_EQ(obstacle.type, kind);
        EXPECT_EQ(obstacle.mesh, std::string(kind) + ".mesh");
        EXPECT_GT(obstacle.mass, 0.0f);
        EXPECT_TRUE(obstacle.picture);
    }
}

TEST_F(MediaFilesTest, CatalogueIconsLoadAtTheirSizeInEveryFolder) {
    // Numbers 0 to 18 must each name a file, and that file must exist in three folders: 19 × 3 =
    // 57 images.
    for (int number = 0; number < 19; ++number) {
        const IconFile icon = iconFile(number);
        // The name is checked for null before it is appended to the path below.
        ASSERT_NE(icon.file, nullptr) << number;
        for (const int size : {16, 22, 32}) {
            wxImage image;
            const std::string path = kMedia + "/icons/pngs" + std::to_string(size) + "/" + icon.file;
            ASSERT_TRUE(image.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
            EXPECT_EQ(image.GetWidth(), size) << path;
            EXPECT_EQ(image.GetHeight(), size) << path;
            EXPECT_TRUE(image.HasAlpha()) << path;
        }
    }
}

// The display images as the LCD view names them.
std::vector<std::string> lcdImageNames() {
    // Gives 54 names: 22 fixed ones, then 8 strokes for each of 4 digit positions. Position 2 with
    // _MIDDLE becomes LCD_DECIMAL_2_MIDDLE.
    std::vector<std::string> names = {
        "STANDING",        "SENSOR_1_VIEW", "SENSOR_1_ACTIVE", "SENSOR_2_VIEW", "SENSOR_2_ACTIVE",
        "SENSOR_3_VIEW",   "SENSOR_3_ACTIVE", "MOTOR_A_VIEW",  "MOTOR_A_REV",   "MOTOR_A_FWD",
        "MOTOR_B_VIEW",    "MOTOR_B_REV",   "MOTOR_B_FWD",     "MOTOR_C_VIEW",  "MOTOR_C_REV",
        "MOTOR_C_FWD",     "DATALOG",       "DOWNLOAD_TOP_LEFT", "BATTERY_1",   "RANGE_SHORT",
        "RANGE_LONG",      "LCD_SIGNED"};
    for (int p = 0; p < 4; ++p)
        for (const char* stroke : {"_TOP", "_TOP_LEFT", "_TOP_RIGHT", "_MIDDLE", "_BOTTOM_LEFT", "_BOTTOM_RIGHT",
                                   "_BOTTOM", "_DOT"})
            names.push_back("LCD_DECIMAL_" + std::to_string(p) + stroke);
    return names;
}

TEST_F(MediaFilesTest, LcdImagesAreDisplaySizedAndOverlaysAreMostlyTransparent) {
    const std::string folder = kMedia + "/images/lcd_components/";
    wxImage background;
    ASSERT_TRUE(background.LoadFile(folder + "LCD.GIF", wxBITMAP_TYPE_GIF));
    EXPECT_EQ(background.GetWidth(), 230);
    EXPECT_EQ(background.GetHeight(), 83);

    // One flag per pixel for each image, stored row by row, so pixel (x, y) has index y * 230 + x.
    // The same index means the same place in every image, which the overlap count relies on.
    std::map<std::string, std::vector<bool>> opaque;
    for (const std::string& name : lcdImageNames()) {
        SCOPED_TRACE(name);
        wxImage image;
        ASSERT_TRUE(image.LoadFile(folder + name + ".GIF", wxBITMAP_TYPE_GIF));
        // The sizes are fatal checks because the loops below read pixels up to 229, 82 without
        // asking the image for its bounds.
        ASSERT_EQ(image.GetWidth(), 230);
        ASSERT_EQ(image.GetHeight(), 83);
        ASSERT_TRUE(image.HasMask());
        int shown = 0;
        std::vector<bool>& pixels = opaque[name];
        for (int y = 0; y < 83; ++y)
            for (int x = 0; x < 230; ++x) {
                pixels.push_back(!image.IsTransparent(x, y));
                shown += pixels.back() ? 1 : 0;
            }
        EXPECT_GT(shown, 4) << "a visible mark";
        // 230 * 83 is 19090, and a tenth of that is 1909, so an image passes with 5 to 1908 opaque
        // pixels.
        EXPECT_LT(shown, 230 * 83 / 10) << "only its own mark is opaque";
    }
    // Strokes of one digit and the same stroke of neighbouring positions do
    // not cover each other.
    auto overlap = [&](const std::string& a, const std::string& b) {
        // Counts the pixels opaque in both images. Both names must come from lcdImageNames():
        // operator[] creates an empty vector for an unknown name, and an empty first vector gives
        // 0 without comparing anything.
        int both = 0;
        for (size_t i = 0; i < opaque[a].size(); ++i) both += opaque[a][i] && opaque[b][i] ? 1 : 0;
        return both;
    };
    EXPECT_EQ(overlap("LCD_DECIMAL_0_TOP", "LCD_DECIMAL_1_TOP"), 0);
    EXPECT_EQ(overlap("LCD_DECIMAL_2_MIDDLE", "LCD_DECIMAL_2_BOTTOM"), 0);
    EXPECT_EQ(overlap("LCD_DECIMAL_3_TOP_RIGHT", "LCD_DECIMAL_3_BOTTOM_RIGHT"), 0);
    EXPECT_EQ(overlap("LCD_SIGNED", "LCD_DECIMAL_0_MIDDLE"), 0);
    EXPECT_EQ(overlap("MOTOR_B_REV", "MOTOR_B_FWD"), 0);
}

TEST_F(MediaFilesTest, SplashAndObstaclePicturesLoad) {
    wxImage splash;
    ASSERT_TRUE(splash.LoadFile(kMedia + "/images/logo_big1.png", wxBITMAP_TYPE_PNG));
    // The splash has only a minimum size, while the obstacle pictures below must be exactly 80 by
    // 80.
    EXPECT_GE(splash.GetWidth(), 300);
    EXPECT_GE(splash.GetHeight(), 200);
    for (const char* kind : {"box", "sphere", "static"}) {
        wxImage picture;
        // Builds the file name from the kind, so box is read from /obstacles/box.gif.
        ASSERT_TRUE(picture.LoadFile(kMedia + "/obstacles/" + kind + ".gif", wxBITMAP_TYPE_GIF)) << kind;
        EXPECT_EQ(picture.GetWidth(), 80) << kind;
        EXPECT_EQ(picture.GetHeight(), 80) << kind;
    }
}

}  // namespace
}  // namespace vandu::test
