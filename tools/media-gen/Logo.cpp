/*
 * Paints the logo from back to front: brick body, wheels, shadow of the name, the name and a line
 * beneath it. nameStrokes turns the letters into a list of shapes, and drawLogo asks for that list
 * twice with the same arguments, so shadow and letters match.
 */
#include "tools/media-gen/Logo.h"

#include <vector>

namespace vandu::media {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The name in stroke letters, each letter 40 x 60 design units.
std::vector<Shape> nameStrokes(double x, double y, double width) {
    // Captures x by reference, so each `x += ...` below moves the origin for the next letter.
    // Captured by value, the letters would pile up on the first one.
    auto p = [&](double dx, double dy) { return Point{x + dx, y + dy}; };
    std::vector<Shape> s;
    s.push_back(polyline({p(0, 0), p(20, 60), p(40, 0)}, width));  // V
    x += 56;
    s.push_back(polyline({p(0, 60), p(20, 0), p(40, 60)}, width));  // A
    s.push_back(line(p(9, 40), p(31, 40), width * 0.8));
    x += 56;
    s.push_back(polyline({p(0, 60), p(0, 0), p(40, 60), p(40, 0)}, width));  // N
    x += 56;
    s.push_back(polyline({p(0, 0), p(0, 60)}, width));  // D
    s.push_back(polyline({p(0, 0), p(10, 0)}, width));
    s.push_back(polyline({p(0, 60), p(10, 60)}, width));
    // The bow is centred where the short bars end, at x + 10, and its radius of 30 spans the full
    // height of the letter.
    s.push_back(arc(x + 10, y + 30, 30, kPi / 2, -kPi / 2, width));
    x += 60;
    s.push_back(polyline({p(0, 0), p(0, 40)}, width));  // U
    s.push_back(polyline({p(40, 0), p(40, 40)}, width));
    s.push_back(arc(x + 20, y + 40, 20, kPi, 2 * kPi, width));
    return s;
}

}  // namespace

void drawLogo(Canvas& c) {
    const Colour ink = rgb(36, 40, 52);
    // Brick body with its grey top panel and display.
    c.fill(roundRect(30, 96, 196, 184, 12), ink);
    // The gradient constants repeat the panel's edges: (y - 102) / 76 is 0 at the top, 102, and 1
    // at the bottom, 178. Change them together with the rectangle.
    c.fill(roundRect(36, 102, 190, 178, 8), [](double, double y) {
        return mix(rgb(255, 226, 60), rgb(226, 170, 10), (y - 102) / 76);
    });
    c.fill(roundRect(58, 112, 168, 164, 6), rgb(92, 98, 110));
    c.fill(roundRect(84, 120, 142, 146, 3), rgb(176, 194, 160));
    for (const double x : {98.0, 113.0, 128.0}) c.fill(rect(x - 5, 128, x + 5, 138), rgb(40, 46, 42));
    for (const double x : {70.0, 156.0}) c.fill(circle(x, 154, 5), rgb(30, 30, 30));
    // Wheels.
    for (const double x : {62.0, 164.0}) {
        c.fill(circle(x, 192, 27), ink);
        c.fill(circle(x, 192, 23), rgb(40, 40, 44));
        c.fill(circle(x, 192, 11), rgb(214, 214, 220));
        c.fill(circle(x, 192, 4), rgb(120, 120, 128));
    }
    // The name, with a soft shadow.
    for (const Shape& s : nameStrokes(226, 104, 13)) {
        Shape shadow = s;
        // The box and the inside test must move together. The box moves forward by 4, while the
        // test moves the point back: (230, 108) is in the shadow if (226, 104) is in the letter.
        shadow.x0 += 4;
        shadow.y0 += 4;
        shadow.x1 += 4;
        shadow.y1 += 4;
        shadow.inside = [in = s.inside](double x, double y) { return in(x - 4, y - 4); };
        c.fill(shadow, Colour{0, 0, 0, 0.35});
    }
    // A second pass, so that no shadow falls on a letter painted earlier.
    for (const Shape& s : nameStrokes(226, 104, 13))
        c.fill(s, [](double, double y) { return mix(rgb(255, 255, 255), rgb(190, 214, 255), (y - 100) / 70); });
    c.fill(line({226, 190}, {492, 190}, 4), rgb(246, 200, 36));
}

}  // namespace vandu::media
