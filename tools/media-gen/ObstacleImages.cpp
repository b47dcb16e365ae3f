/*
 * Paints the textures of the crate, ball and ramp and a small panel picture of each, then saves
 * all six. The wood and ball colour functions are shared, so a texture and its panel picture keep
 * matching colours. Later fills cover earlier ones, so the order of the drawing calls matters.
 * Nothing is saved until everything is drawn.
 */
#include <cmath>
#include <string>

#include "tools/media-gen/Canvas.h"
#include "tools/media-gen/Noise.h"
#include "tools/media-gen/Pictures.h"

namespace vandu::media {

namespace {

constexpr double kPi = 3.14159265358979323846;

const Colour kWood = rgb(196, 142, 74);
const Colour kWoodDark = rgb(120, 80, 36);
const Colour kPanelBackground = rgb(226, 232, 240);

// The noise is stretched along x (40 units per cell against 6 along y), so the grain runs along x.
// Callers swap the arguments to turn it by a quarter.
Colour wood(double x, double y) {
    const double grain = fractalNoise(x / 40, y / 6, 64, 3, 61);
    return mix(kWood, kWoodDark, 0.35 * grain);
}

// Ball colours by segment of longitude, as on a beach ball.
Colour ballSegment(double u) {
    const Colour colours[] = {rgb(220, 40, 40), rgb(250, 250, 250), rgb(40, 90, 210), rgb(250, 250, 250),
                              rgb(250, 200, 30), rgb(250, 250, 250)};
    // The modulo brings u = 1 back to the first segment and lets callers go round more than once:
    // u = 1.25 gives 7 % 6 = 1. u must not be negative, or the index would be too.
    return colours[static_cast<int>(u * 6) % 6];
}

}  // namespace

bool writeObstacleImages(const std::string& folder, const std::string& pictureFolder) {
    // Crate face: planks inside a frame with a diagonal brace.
    Canvas crate(128, 128);
    crate.paint([](double x, double y) {
        Colour c = wood(x, y);
        if (std::fmod(y, 32.0) < 2) c = mix(c, kWoodDark, 0.8);
        return c;
    });
    const Shape frame = subtract(rect(0, 0, 128, 128), rect(14, 14, 114, 114));
    // The swapped arguments run the grain along y here, which with the darker tint sets the frame
    // and brace off from the planks.
    crate.fill(unite(frame, line({14, 114}, {114, 14}, 16)), [](double x, double y) { return mix(wood(y, x), kWoodDark, 0.25); });
    // Drawn last so that the dark 2 pixel edge lies over the frame.
    crate.fill(subtract(rect(0, 0, 128, 128), rect(2, 2, 126, 126)), kWoodDark);

    Canvas ball(128, 64);
    ball.paint([](double x, double) { return ballSegment(x / 128); });

    // Ramp surface: a steel plate with raised diamonds.
    Canvas plate(64, 64);
    plate.paint([](double x, double y) {
        // Four cells of 16 pixels make 64, the plate's width, so the noise meets itself at the
        // edges.
        const double n = fractalNoise(x / 16, y / 16, 4, 2, 71);
        Colour c = mix(rgb(150, 154, 160), rgb(120, 124, 130), n);
        // x - y can be negative, and fmod would keep the sign. Adding 64, a multiple of 16, avoids
        // that without shifting the pattern: -10 becomes 54, which gives 6.
        const double u = std::fmod(x + y, 16.0), v = std::fmod(x - y + 64, 16.0);
        // The narrow limit on u and the wide one on v make each mark a short bar along a diagonal.
        if (std::fabs(u - 8) < 1.5 && std::fabs(v - 8) < 5) c = mix(c, rgb(200, 204, 210), 0.7);
        return c;
    });

    // Pictures for the obstacles panel, 80 x 80.
    Canvas boxPicture(80, 80);
    boxPicture.clear(kPanelBackground);
    const Shape front = polygon({{12, 30}, {46, 30}, {46, 68}, {12, 68}});
    const Shape top = polygon({{12, 30}, {30, 14}, {66, 14}, {46, 30}});
    const Shape side = polygon({{46, 30}, {66, 14}, {66, 52}, {46, 68}});
    // Tripled coordinates shrink the grain to suit the small picture.
    boxPicture.fill(front, [](double x, double y) { return wood(x * 3, y * 3); });
    boxPicture.fill(top, [](double x, double y) { return mix(wood(x * 3, y * 3), rgb(255, 255, 255), 0.25); });
    boxPicture.fill(side, [](double x, double y) { return mix(wood(y * 3, x * 3), kWoodDark, 0.35); });
    boxPicture.fill(polyline({{12, 30}, {46, 30}, {46, 68}, {12, 68}, {12, 30}, {30, 14}, {66, 14}, {66, 52}, {46, 68}}, 2),
                    kWoodDark);
    boxPicture.fill(line({46, 30}, {66, 14}, 2), kWoodDark);
    boxPicture.fill(line({12, 68}, {46, 30}, 3), kWoodDark);

    Canvas spherePicture(80, 80);
    spherePicture.clear(kPanelBackground);
    // The shadow comes before the ball, which then covers its upper part.
    spherePicture.fill(ellipse(42, 70, 26, 5), Colour{0, 0, 0, 0.2});
    spherePicture.fill(circle(40, 40, 28), [](double x, double y) {
        const double dx = (x - 40) / 28, dy = (y - 40) / 28;
        // Depth of the unit sphere at this point. The max keeps rounding or a sample just past the
        // rim from giving the root of a negative number.
        const double dz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
        // dz is never negative, so the visible half spans u from 0.25 to 0.75. Doubling it below
        // shows all six segments on that half; the centre, u = 0.5, becomes 1 and wraps to the
        // first colour.
        const double u = std::atan2(dx, dz) / (2 * kPi) + 0.5;
        // The light direction is about one unit long, so the factor runs from 0.45 in shade to
        // about 1 facing the light.
        const double light = 0.45 + 0.55 * std::max(0.0, -0.4 * dx - 0.5 * dy + 0.77 * dz);
        const Colour c = ballSegment(u * 2);
        return Colour{c.r * light, c.g * light, c.b * light, 1};
    });
    spherePicture.fill(circle(30, 29, 5), Colour{1, 1, 1, 0.6});

    Canvas rampPicture(80, 80);
    rampPicture.clear(kPanelBackground);
    const Shape rampSide = polygon({{4, 62}, {26, 40}, {54, 40}, {76, 62}});
    const Shape rampTop = polygon({{26, 40}, {34, 32}, {60, 32}, {54, 40}});
    const Shape rampSlope = polygon({{54, 40}, {60, 32}, {78, 54}, {76, 62}});
    rampPicture.fill(rampSide, rgb(126, 130, 138));
    rampPicture.fill(rampTop, rgb(196, 200, 206));
    rampPicture.fill(rampSlope, rgb(166, 170, 178));
    rampPicture.fill(polyline({{4, 62}, {26, 40}, {34, 32}, {60, 32}, {78, 54}, {76, 62}, {4, 62}}, 2), rgb(60, 64, 72));
    rampPicture.fill(polyline({{26, 40}, {54, 40}, {60, 32}}, 1.5), rgb(60, 64, 72));
    rampPicture.fill(line({54, 40}, {76, 62}, 1.5), rgb(60, 64, 72));

    return crate.savePng(folder + "/crate_planks.png") && ball.savePng(folder + "/ball_stripes.png") &&
           plate.savePng(folder + "/ramp_plate.png") && boxPicture.savePng(pictureFolder + "/box.png") &&
           spherePicture.savePng(pictureFolder + "/sphere.png") && rampPicture.savePng(pictureFolder + "/static.png");
}

}  // namespace vandu::media
