#pragma once

#include "physics/GreyImage.h"
#include "physics/TerrainConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace vandu {

// The heights of the terrain square, shared by the physics and the picture.
// The square lies at the origin: x and z from 0 to L ("PageWorldX"), with
// n + 1 nodes per side at spacing L / n (n = "PageSize"). Node (i, j) takes
// the grey level of height-map pixel (i, j) (clamped to the image) times
// "MaxHeight". Between nodes a cell is two triangles, (i, j) (i+1, j)
// (i, j+1) and (i+1, j) (i+1, j+1) (i, j+1), the surface the collider uses.
class TerrainHeightMap {
public:
    // Reads the height-map image named by the configuration (relative to the
    // configuration's folder). Without a usable configuration the map is
    // empty; without a readable image the terrain is flat at height 0.
    // error tells what went wrong; true when everything was read.
    bool build(const TerrainConfig& config, std::string& error);

    bool isUsable() const { return nodesPerSide_ > 0; }
    int cells() const { return nodesPerSide_ - 1; }
    double sideLength() const { return sideLength_; }
    double spacing() const { return spacing_; }
    double maxHeight() const { return maxHeight_; }

    // Height of node (i, j), indices clamped to the square.
    double nodeHeight(int i, int j) const;
    // Surface height at (x, z); nothing outside the square.
    std::optional<double> heightAt(double x, double z) const;

private:
    int nodesPerSide_ = 0;
    double sideLength_ = 0.0;
    double spacing_ = 0.0;
    double maxHeight_ = 0.0;
    std::vector<float> heights_;
};

}  // namespace vandu
