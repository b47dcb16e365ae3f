#pragma once

#include <cstddef>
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

    // A configuration is a few lines; a file larger than this is none.
    static constexpr std::size_t maxFileBytes = 1u << 20;

    // False when the file cannot be read; problem (when given) then says
    // why a file that is there was refused: not a regular file, or larger
    // than maxFileBytes.
    static bool load(const std::string& path, TerrainConfig& config, std::string* problem = nullptr);
    static TerrainConfig parse(const std::string& text);

    // A terrain can be built only with at least one cell of positive size.
    bool isUsable() const;
};

}  // namespace vandu
