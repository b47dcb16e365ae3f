#pragma once

#include <map>
#include <string>

namespace vandu {

// The keys of a terrain configuration file ("terrain.cfg") that VANDU uses.
// Lines are "key value" pairs split at the first tab, ':' or '='; keys and
// values are trimmed. A missing or non-numeric number reads as 0.
struct TerrainConfig {
    std::string folder;           // where the file was, for the images
    std::string heightMapImage;   // "Heightmap.image"
    std::string worldTexture;     // "WorldTexture"
    std::string detailTexture;    // "DetailTexture"
    int pageSize = 0;             // "PageSize": nodes per side
    double pageWorldX = 0.0;      // "PageWorldX": side length
    double pageWorldZ = 0.0;      // "PageWorldZ": read, not used
    double maxHeight = 0.0;       // "MaxHeight"

    // False when the file cannot be read.
    static bool load(const std::string& path, TerrainConfig& config);
    static TerrainConfig parse(const std::string& text);

    // A terrain can be built only with at least one cell of positive size.
    bool isUsable() const;
};

}  // namespace vandu
