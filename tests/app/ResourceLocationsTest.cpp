/*
 * Checks that readResourceLocations() turns a configuration file into an ordered list of group,
 * type and location, and that it returns false and empties the list for paths it cannot read as a
 * file.
 */
#include "base/ResourceLocations.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vandu {
namespace {

using testing::TempFolder;

TEST(ResourceLocations, SectionsAreGroupsInFileOrder) {
    TempFolder folder;
    // The first entry precedes any section and gets an empty group. An equals sign, a colon or
    // tabs separate type and location, but single spaces do not: "no separator here" is skipped,
    // as is the line starting with "@". Blanks around names and values are trimmed, so "[ General
    // ]" gives "General". The last line has nothing but a carriage return after its separator and
    // still counts, with an empty location.
    const std::string file = folder.write("resources.cfg",
                                          "# comment\n"
                                          "FileSystem=early\n"
                                          "[Bootstrap]\n"
                                          "Zip=../media/packs/OgreCore.zip\n"
                                          "  FileSystem = ../media/fonts  \n"
                                          "\n"
                                          "[ General ]\n"
                                          "FileSystem:../media/materials\n"
                                          "FileSystem\t\t../media/models\n"
                                          "@ignored=line\n"
                                          "no separator here\n"
                                          "FileSystem=\r\n");
    std::vector<ResourceLocation> locations;
    ASSERT_TRUE(readResourceLocations(file, locations));
    const std::vector<ResourceLocation> expected = {
        {"", "FileSystem", "early"},
        {"Bootstrap", "Zip", "../media/packs/OgreCore.zip"},
        {"Bootstrap", "FileSystem", "../media/fonts"},
        {"General", "FileSystem", "../media/materials"},
        {"General", "FileSystem", "../media/models"},
        {"General", "FileSystem", ""},
    };
    EXPECT_EQ(locations, expected);
}

TEST(ResourceLocations, AMissingFileGivesNothing) {
    TempFolder folder;
    // Starts with an entry in it, so that the check below shows the list being cleared and not
    // merely left alone.
    std::vector<ResourceLocation> locations{{"g", "t", "l"}};
    EXPECT_FALSE(readResourceLocations(folder.file("resources.cfg"), locations));
    EXPECT_TRUE(locations.empty());
}

// A FIFO would block in open() for good, /dev/zero would never end.
TEST(ResourceLocations, SpecialFilesGiveNothingAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo.cfg").c_str(), 0600), 0);
    for (const std::string& path : {folder.file("fifo.cfg"), std::string("/dev/zero"), folder.file("")}) {
        std::vector<ResourceLocation> locations{{"g", "t", "l"}};
        EXPECT_FALSE(readResourceLocations(path, locations)) << path;
        EXPECT_TRUE(locations.empty()) << path;
    }
}

}  // namespace
}  // namespace vandu
