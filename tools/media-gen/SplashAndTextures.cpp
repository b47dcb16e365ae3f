/*
 * Composes the splash picture and the general material textures in memory and saves them as PNG.
 * Both writers get the logo from drawLogo on a canvas of its own; the splash blends it over a
 * landscape, while the textures save it as it is. The tiled textures choose noise periods and line
 * spacings that fit their canvas a whole number of times, which keeps their edges seamless.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/media-gen/Canvas.h"
#include "tools/media-gen/Logo.h"
#include "tools/media-gen/Noise.h"
#include "tools/media-gen/Pictures.h"

namespace vandu::media {

namespace {

// The clamp holds the result at 0 below e0 and at 1 above e1. The two edges must differ, or the
// division is by zero.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

bool writeSplash(const std::string& folder) {
    Canvas c(512, 320, 1.0);
    c.paint([](double x, double y) {
        const Colour sky = mix(rgb(24, 46, 92), rgb(70, 120, 190), y / 320);
        // The glow falls to 1/e at 200 pixels from (256, 150), as 200 squared is 40000.
        const double glow = std::exp(-((x - 256) * (x - 256) + (y - 150) * (y - 150)) / 40000.0);
        return mix(sky, rgb(120, 170, 230), 0.35 * glow);
    });
    c.fill(rect(0, 240, 512, 320), [](double, double y) { return mix(rgb(60, 110, 60), rgb(30, 70, 36), (y - 240) / 80); });
    Canvas logo(512, 256, 1.0);
    drawLogo(logo);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) {
            const Colour p = logo.pixel(x, y);
            if (p.a <= 0) continue;
            // The logo's alpha is used up as the blend weight, so the stored pixel takes an opaque
            // logo colour. Rows 0 to 255 land on 38 to 293, inside the 320 rows.
            c.setPixel(x, y + 38, mix(c.pixel(x, y + 38), Colour{p.r, p.g, p.b, 1}, p.a));
        }
    return c.savePng(folder + "/logo_big1.png");
}

bool writeTextures(const std::string& folder) {
    // Sky: clouds over blue, seamless because the sky dome tiles it.
    Canvas clouds(256, 256);
    clouds.paint([](double x, double y) {
        // The canvas spans 8 noise cells, equal to the period; changing one without the other
        // would show a seam.
        const double n = fractalNoise(x / 256 * 8, y / 256 * 8, 8, 5, 11);
        const double cover = smoothstep(0.42, 0.72, n);
        return mix(rgb(86, 136, 212), rgb(250, 250, 252), cover);
    });
    // Studio backdrop: dim blue-grey with a faint grid, also tiled.
    Canvas studio(256, 256);
    studio.paint([](double x, double y) {
        const double n = fractalNoise(x / 256 * 4, y / 256 * 4, 4, 4, 23);
        Colour c = mix(rgb(58, 66, 84), rgb(84, 94, 116), n);
        // 64 divides 256, so the grid also continues across the tile's edge.
        const double gx = std::fmod(x, 64.0), gy = std::fmod(y, 64.0);
        if (gx < 1.5 || gy < 1.5) c = mix(c, rgb(130, 140, 160), 0.5);
        return c;
    });
    Canvas panel(8, 8);
    panel.clear(Colour{0.05, 0.07, 0.12, 0.6});
    Canvas logo(512, 256);
    drawLogo(logo);
    // Bricks of the maze walls: four courses per repeat, every other one offset.
    Canvas bricks(128, 128);
    bricks.paint([](double x, double y) {
        const int course = static_cast<int>(y / 32);
        const double bx = std::fmod(x + (course % 2) * 32, 64.0), by = std::fmod(y, 32.0);
        // The % 2 gives a brick cut by the right edge the same index as its other half on the
        // left. In course 1, x = 100 gives 132 / 64 = 2, then 0, and x = 10 gives 42 / 64 = 0;
        // both end as brick 2.
        const int brickIndex = static_cast<int>((x + (course % 2) * 32) / 64) % 2 + course * 2;
        if (bx < 3 || by < 3) return rgb(196, 190, 176);
        const double n = fractalNoise(x / 16, y / 16, 8, 3, 31);
        const Colour base = brickIndex % 3 == 0 ? rgb(164, 74, 52) : (brickIndex % 3 == 1 ? rgb(146, 62, 44) : rgb(176, 88, 60));
        return mix(base, rgb(96, 44, 32), 0.45 * n);
    });
    return clouds.savePng(folder + "/vandu_clouds.png") && studio.savePng(folder + "/vandu_studio.png") &&
           panel.savePng(folder + "/vandu_stats_panel.png") && logo.savePng(folder + "/vandu_logo.png") &&
           bricks.savePng(folder + "/vandu_bricks.png");
}

}  // namespace vandu::media
