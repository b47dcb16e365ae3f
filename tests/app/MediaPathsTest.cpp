/*
 * Checks how the media folder setting is stored and read back, how paths are normalised, and how
 * media, layout and icon paths are built on that setting. The fixture points the shared
 * ConfigStore at a file in a temporary folder before each test, so setMediaFolder changes only
 * that file. Tests that expect paths below the media folder therefore set it first. One test also
 * works beside the running test program, where it creates and removes a directory.
 */
#include "base/ConfigStore.h"
#include "base/IconCatalogue.h"
#include "base/MediaPaths.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vandu {
namespace {

using testing::TempFolder;

class MediaPathsTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigStore::setLocation(folder.file("VANDU.conf")); }
    // The location is static and outlives the fixture, so it is reset here, while the temporary
    // folder still exists.
    void TearDown() override { ConfigStore::setLocation(std::string()); }
    TempFolder folder;
};

TEST_F(MediaPathsTest, SettingTheFolderStoresItAndNormalisesIt) {
    const std::string given = folder.path() + "/a/./b/../media/";
    ASSERT_TRUE(setMediaFolder(given));
    EXPECT_EQ(mediaFolder(), folder.path() + "/a/media");
    std::string stored;
    ASSERT_TRUE(ConfigStore::read(ConfigStore::kMedia, stored));
    // The setting keeps the text exactly as given; only mediaFolder() returns the cleaned form,
    // without the trailing slash that normalisePath() alone would keep.
    EXPECT_EQ(stored, given);
}

TEST_F(MediaPathsTest, NormalisationMakesPathsAbsolute) {
    // A std::string must not be built from a null pointer, so an unset HOME becomes empty.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/y/../z", "/x/z"},
        {"/x/./y/", "/x/y/"},
        {"rel/media", cwd + "/rel/media"},
        {"~/media", home + "/media"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalisePath(c.given), c.expected) << c.given;
}

// A build's programs find their media and leJOS home beside them.
TEST_F(MediaPathsTest, AFolderBesideTheProgramIsFoundByItsName) {
    std::error_code error;
    const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    ASSERT_FALSE(error);
    // The process number keeps test programs running at the same time from using the same
    // directory name.
    const std::string name = "beside-" + std::to_string(::getpid());
    EXPECT_EQ(folderBesideProgram(name), "");
    ASSERT_TRUE(std::filesystem::create_directory(programFolder / name, error));
    EXPECT_EQ(folderBesideProgram(name), normalisePath((programFolder / name).string()));
    std::filesystem::remove(programFolder / name, error);
    // The same call gave a path a moment ago, so the lookup must follow the disk and not remember
    // an earlier answer.
    EXPECT_EQ(folderBesideProgram(name), "");
}

TEST_F(MediaPathsTest, PathsBelowTheMediaFolder) {
    ASSERT_TRUE(setMediaFolder(folder.path() + "/media"));
    const std::string media = folder.path() + "/media";
    EXPECT_EQ(xrcPath("RobotPanel.xrc"), media + "/xrc/RobotPanel.xrc");
    EXPECT_EQ(iconPath(16, "new.png"), media + "/icons/pngs16/new.png");
    EXPECT_EQ(iconPath(22, "help.png"), media + "/icons/pngs22/help.png");
    EXPECT_EQ(iconPath(32, "help.png"), media + "/icons/pngs32/help.png");
    // There is no folder for size 48, so it falls back to pngs16.
    EXPECT_EQ(iconPath(48, "help.png"), media + "/icons/pngs16/help.png");
    EXPECT_EQ(mediaPath("images/logo_big1.png"), media + "/images/logo_big1.png");
    // The joined path is normalised as a whole: media/../other/file loses "media" and ends beside
    // it.
    EXPECT_EQ(mediaPath("../other/file"), folder.path() + "/other/file");
}

TEST_F(MediaPathsTest, IconCatalogueMapsNumbersToFiles) {
    ASSERT_TRUE(setMediaFolder(folder.path()));
    struct Case {
        int number;
        const char* file;
        int size;
    };
    const Case cases[] = {{0, "new.png", 16},          {3, "save.png", 16},
                          {9, "addgrean.png", 16},     {14, "world.png", 16},
                          {15, "compilebasic.png", 22}, {17, "lrarowsvg.png", 22},
                          {18, "help.png", 22}};
    for (const Case& c : cases) {
        const IconFile icon = iconFile(c.number);
        // Stops the test on a null name, which must not reach iconPath() below.
        ASSERT_NE(icon.file, nullptr) << c.number;
        EXPECT_STREQ(icon.file, c.file);
        EXPECT_EQ(icon.size, c.size);
        EXPECT_EQ(iconFilePath(c.number), iconPath(c.size, c.file));
    }
    // Valid numbers run from 0 to 18, so -1 and 19 lie just outside either end.
    for (int number : {-1, 19, 1000}) {
        EXPECT_EQ(iconFile(number).file, nullptr) << number;
        EXPECT_EQ(iconFilePath(number), "") << number;
    }
}

}  // namespace
}  // namespace vandu
