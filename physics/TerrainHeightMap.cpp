/*
 * Builds a row-major grid of node heights from the height-map image and answers height queries
 * from it. build must run first; until it gets a usable configuration, queries yield zero or
 * nothing. It sets the grid's size before reading the image, so a false result can still leave a
 * usable, flat terrain.
 */
#include "physics/TerrainHeightMap.h"

#include "physics/TerrainInterpolation.h"

#include <algorithm>
#include <cmath>

namespace vandu {

bool TerrainHeightMap::build(const TerrainConfig& config, std::string& error) {
    nodesPerSide_ = 0;
    heights_.clear();
    if (!config.isUsable()) {
        error = "terrain needs a \"PageSize\" of at least 1 and a positive \"PageWorldX\"";
        return false;
    }
    const int n = config.pageSize;
    // Cells have a node at both ends: "PageSize" 4 over a side of 100 gives 5 nodes per side, 25
    // apart, and 25 heights.
    nodesPerSide_ = n + 1;
    sideLength_ = config.pageWorldX;
    spacing_ = sideLength_ / n;
    maxHeight_ = config.maxHeight;
    heights_.assign(static_cast<std::size_t>(nodesPerSide_) * nodesPerSide_, 0.0f);

    GreyImage image;
    const std::string path = config.folder.empty() ? config.heightMapImage
                                                   : config.folder + "/" + config.heightMapImage;
    if (config.heightMapImage.empty() || !image.load(path, error)) {
        if (config.heightMapImage.empty()) {
            error = "no \"Heightmap.image\" given";
        }
        return false;
    }
    for (int j = 0; j < nodesPerSide_; ++j) {
        for (int i = 0; i < nodesPerSide_; ++i) {
            heights_[static_cast<std::size_t>(j) * nodesPerSide_ + i] =
                static_cast<float>(image.level(i, j) * maxHeight_);
        }
    }
    return true;
}

double TerrainHeightMap::nodeHeight(int i, int j) const {
    if (heights_.empty()) {
        return 0.0;
    }
    i = std::clamp(i, 0, nodesPerSide_ - 1);
    j = std::clamp(j, 0, nodesPerSide_ - 1);
    return heights_[static_cast<std::size_t>(j) * nodesPerSide_ + i];
}

std::optional<double> TerrainHeightMap::heightAt(double x, double z) const {
    // The range test is negated as a whole so that a NaN coordinate, which fails every comparison,
    // also counts as outside.
    if (!isUsable() || !(x >= 0.0 && x <= sideLength_ && z >= 0.0 && z <= sideLength_)) {
        return std::nullopt;
    }
    return interpolateTerrainHeight(x, z, spacing_, cells(), [this](int i, int j) { return nodeHeight(i, j); });
}

}  // namespace vandu
