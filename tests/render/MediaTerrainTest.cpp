// The default terrain read by the physics' own terrain reader: every file it
// names exists, and the heights make a flat arena under the maze with hills
// around it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "physics/TerrainConfig.h"
#include "physics/TerrainHeightMap.h"
#include "tests/render/MediaTestEngine.h"

namespace vandu::test {
namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TEST(MediaTerrainTest, DefaultTerrainHasAFlatArenaUnderTheMazeAndHillsAround) {
    MediaTestEngine ogre(VANDU_MEDIA_DIR);  // the image codecs read the height map
    TerrainConfig config;
    ASSERT_TRUE(TerrainConfig::load(std::string(VANDU_MEDIA_DIR) + "/config/terrain.cfg", config));
    ASSERT_TRUE(config.isUsable());
    EXPECT_EQ(config.pageWorldX, config.pageWorldZ);
    EXPECT_GT(config.maxHeight, 0);
    for (const std::string& file : {config.heightMapImage, config.worldTexture, config.detailTexture})
        EXPECT_TRUE(isFile(config.folder + "/" + file)) << file;

    TerrainHeightMap map;
    std::string error;
    ASSERT_TRUE(map.build(config, error)) << error;
    // The scene puts the maze at (3000, -1, 3000), the camera above the middle
    // of the terrain; robots are placed around the maze. All of that, 700
    // units around the middle, is flat at height 0, and the terrain is large
    // enough to hold it.
    const double middle = config.pageWorldX / 2;
    EXPECT_NEAR(middle, 3000, 100);
    double highest = 0;
    for (double z = 0; z <= config.pageWorldX; z += 20) {
        for (double x = 0; x <= config.pageWorldX; x += 20) {
            const double h = map.heightAt(x, z).value_or(-1);
            ASSERT_GE(h, 0) << x << ", " << z;
            highest = std::max(highest, h);
            if (std::hypot(x - middle, z - middle) < 700) {
                ASSERT_EQ(h, 0) << x << ", " << z;
            }
        }
    }
    EXPECT_GT(highest, 50) << "hills around the arena";
    // Gentle: nowhere steeper than 45 degrees between neighbouring nodes.
    for (int j = 0; j < map.cells(); ++j)
        for (int i = 0; i < map.cells(); ++i)
            ASSERT_LT(std::fabs(map.nodeHeight(i + 1, j) - map.nodeHeight(i, j)), map.spacing()) << i << ", " << j;
}

}  // namespace
}  // namespace vandu::test
