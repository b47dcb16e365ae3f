// Feeds arbitrary text to the terrain configuration reader: it must neither
// crash nor accept a terrain that could not be built.
#include "physics/TerrainConfig.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const vandu::TerrainConfig config = vandu::TerrainConfig::parse(text);
    if (config.isUsable()) {
        if (config.pageSize < 1 || !(config.pageWorldX > 0) || !std::isfinite(config.pageWorldX) ||
            !std::isfinite(config.maxHeight)) {
            std::abort();
        }
    }
    if (!std::isfinite(config.pageWorldZ)) {
        std::abort();
    }
    return 0;
}
