/*
 * Generates the default terrain as a height map, a colour texture, a detail texture and the
 * configuration that ties them together. heightAt is the common source for the height map and the
 * colours, so rock and grass follow the hills. The sizes written to the configuration come from
 * the same constants as the pictures, so a change to a constant reaches both.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "tools/media-gen/Canvas.h"
#include "tools/media-gen/Models.h"
#include "tools/media-gen/Noise.h"
#include "tools/media-gen/Pictures.h"

namespace vandu::media {

namespace {

// The default terrain: a square of kWorldSize units with the maze in its
// middle (the scene puts the maze at (3000, -1, 3000)), on a flat arena of
// radius kArenaRadius at height 0, rising to gentle hills toward the edges.
constexpr int kPageSize = 513;
constexpr double kWorldSize = 6000;
constexpr double kMaxHeight = 250;
constexpr double kArenaRadius = 1100;
constexpr double kHillsFull = 2700;
constexpr double kLineRadius = 620;  // a dark circle on the arena, for light sensors
constexpr double kLineWidth = 18;
constexpr int kTextureSize = 1024;
// Repeats over the whole terrain. The configuration wants them per tile: 512 / 64 = 8 tiles a
// side, so 128 / 8 = 16 is written.
constexpr int kDetailRepeats = 128;

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Height 0..1 at world (x, z).
double heightAt(double x, double z) {
    const double c = kWorldSize / 2;
    const double r = std::hypot(x - c, z - c);
    // Zero up to kArenaRadius, and as a factor of the whole height it keeps the arena flat
    // whatever the noise gives.
    const double rise = smoothstep(kArenaRadius, kHillsFull, r);
    // The world spans only 6 cells of a period of 64, so the hills do not repeat.
    const double hills = fractalNoise(x / kWorldSize * 6, z / kWorldSize * 6, 64, 4, 7);
    // Where the rise is complete, the height stays between 0.25 and 1, so the arena is ringed by
    // hills without gaps.
    return std::clamp(rise * (0.25 + 0.75 * hills), 0.0, 1.0);
}

}  // namespace

bool writeTerrain(const std::string& folder) {
    // Pixel (i, j) of the height map is the terrain node at x = i, z = j times
    // the spacing, "PageWorldX" / "PageSize".
    const double spacing = kWorldSize / kPageSize;
    Canvas heights(kPageSize, kPageSize);
    heights.paint([&](double px, double py) {
        // Taking off half a pixel puts the centre of pixel i on node i: px = 0.5 gives world x =
        // 0.
        const double h = heightAt((px - 0.5) * spacing, (py - 0.5) * spacing);
        return Colour{h, h, h, 1};
    });

    // World units per texel, about 5.86.
    const double texel = kWorldSize / kTextureSize;
    Canvas colours(kTextureSize, kTextureSize);
    colours.paint([&](double px, double py) {
        const double x = px * texel, z = py * texel, c = kWorldSize / 2;
        const double r = std::hypot(x - c, z - c);
        const double h = heightAt(x, z);
        const double n = fractalNoise(x / 150, z / 150, 4096, 4, 41);
        Colour grass = mix(rgb(92, 146, 62), rgb(62, 112, 44), n);
        // Thresholds are fractions of kMaxHeight: earth starts to show at 0.55, or 137.5 units,
        // and stone at 0.85.
        grass = mix(grass, rgb(120, 110, 80), smoothstep(0.55, 0.85, h));
        grass = mix(grass, rgb(150, 148, 140), smoothstep(0.85, 1.0, h) * 0.8);
        Colour floor = mix(rgb(196, 194, 186), rgb(176, 174, 166), n);
        const double gx = std::fmod(x, 100.0), gz = std::fmod(z, 100.0);
        // Floor lines every 100 units, one texel wide; a thinner line could fall between samples.
        if (gx < texel || gz < texel) floor = mix(floor, rgb(150, 150, 146), 0.5);
        // Set after the grid so that no floor line crosses the dark circle, which is about three
        // texels wide.
        if (std::fabs(r - kLineRadius) < kLineWidth / 2) floor = rgb(24, 24, 24);
        // Grass fades in from radius 1020 to 1140, across the foot of the hills and well outside
        // the dark circle.
        return mix(floor, grass, smoothstep(kArenaRadius - 80, kArenaRadius + 40, r));
    });

    Canvas detail(256, 256);
    detail.paint([](double x, double y) {
        // 16 cells across the canvas match the period, so the detail tiles without seams.
        const double n = fractalNoise(x / 256 * 16, y / 256 * 16, 16, 3, 53);
        const double v = 0.78 + 0.22 * n;
        return Colour{v, v, v, 1};
    });

    std::ofstream cfg(folder + "/terrain.cfg");
    cfg << "# The default terrain of a new world, in the terrain configuration format.\n"
           "# Gentle hills around a flat arena of height 0 in the middle, where the maze stands.\n"
           "WorldTexture=terrain_texture.png\n"
           "DetailTexture=terrain_detail.png\n"
        << "DetailTile=" << kDetailRepeats / ((kPageSize - 1) / 64) << "\n"
        << "PageSource=Heightmap\n"
           "Heightmap.image=terrain.png\n"
           "Heightmap.flip=false\n"
        << "PageSize=" << kPageSize << "\n"
        << "TileSize=65\n"
           "MaxPixelError=3\n"
        << "PageWorldX=" << kWorldSize << "\n"
        << "PageWorldZ=" << kWorldSize << "\n"
        << "MaxHeight=" << kMaxHeight << "\n"
        << "MaxMipMapLevel=5\n"
           "VertexNormals=yes\n"
           "VertexColors=no\n"
           "UseTriStrips=no\n"
           "VertexProgramMorph=no\n";
    // Closing flushes the buffered text, so the check of good() below also catches a failed write
    // or a file that did not open.
    cfg.close();
    return cfg.good() && heights.saveGreyPng(folder + "/terrain.png") &&
           colours.savePng(folder + "/terrain_texture.png") && detail.savePng(folder + "/terrain_detail.png");
}

}  // namespace vandu::media
