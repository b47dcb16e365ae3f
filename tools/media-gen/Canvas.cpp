/*
 * Draws anti-aliased shapes into a grid of straight-alpha colours and saves it as PNG. A shape is
 * a bounding box plus a membership test; the builder functions capture their parameters in that
 * test, and the set operations wrap the tests of two shapes in a new one. Filling uses the box to
 * choose candidate pixels, counts the sample points that pass the test, and blends the paint in by
 * that share. Later fills lie over earlier ones, so drawing order matters.
 */
#include "tools/media-gen/Canvas.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>

namespace vandu::media {

namespace {

// Gives 4 x 4 = 16 samples per pixel, so edge coverage moves in steps of 1/16. The cost of a fill
// grows with the square of this value.
constexpr int kSamples = 4;  // per axis and pixel

double distanceToSegment(double px, double py, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The position of the nearest point along a-b, as a fraction. A zero-length segment takes 0
    // and so measures the distance to a. Clamping makes the ends round: from (0,0) to (10,0), the
    // point (13,4) gives 1.3, clamped to 1, and a distance of 5.
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

unsigned char byte(double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// The colour channels are given as 0..255 but alpha as 0..1, and none of them is clamped here.
Colour rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// Interpolates each channel on its own, alpha included. A t outside 0..1 extrapolates beyond the
// two colours.
Colour mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Shape rect(double x0, double y0, double x1, double y1) {
    return {x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }};
}

Shape roundRect(double x0, double y0, double x1, double y1, double radius) {
    return {x0, y0, x1, y1, [=](double x, double y) {
                if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                // The nearest point of the rectangle shrunk by the radius; the shape is all that
                // lies within the radius of it. With corners (0,0) and (10,10) and radius 2, the
                // point (0.5,0.5) is measured from (2,2): 4.5 > 4, so it is outside. The radius
                // must not exceed half the shorter side, or clamp gets a lower limit above its
                // upper one.
                const double cx = std::clamp(x, x0 + radius, x1 - radius);
                const double cy = std::clamp(y, y0 + radius, y1 - radius);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            }};
}

Shape circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }

// Both radii must be non-zero because the test divides by them.
Shape ellipse(double cx, double cy, double rx, double ry) {
    return {cx - rx, cy - ry, cx + rx, cy + ry, [=](double x, double y) {
                const double u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            }};
}

Shape ring(double cx, double cy, double inner, double outer) {
    return {cx - outer, cy - outer, cx + outer, cy + outer, [=](double x, double y) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d2 <= outer * outer && d2 >= inner * inner;
            }};
}

Shape polygon(std::vector<Point> points) {
    // The box starts inverted so that the first point sets all four sides.
    Shape s{1e300, 1e300, -1e300, -1e300, nullptr};
    for (const Point& p : points) {
        s.x0 = std::min(s.x0, p.x);
        s.y0 = std::min(s.y0, p.y);
        s.x1 = std::max(s.x1, p.x);
        s.y1 = std::max(s.y1, p.y);
    }
    // The points are moved into the test, so the box has to be computed before this.
    s.inside = [pts = std::move(points)](double x, double y) {
        int winding = 0;  // non-zero rule
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
            // Counts edges that cross the ray from the point towards larger x, +1 for rising y and
            // -1 for falling. Each edge includes its lower end and excludes its upper one, so a
            // ray through a shared vertex does not count it twice. For the square (0,0), (4,0),
            // (4,4), (0,4) and the point (2,2), only the edge at x = 4 counts, giving 1.
            if (a.y <= y && b.y > y && side > 0) ++winding;
            if (a.y > y && b.y <= y && side < 0) --winding;
        }
        return winding != 0;
    };
    return s;
}

Shape line(Point a, Point b, double width) { return polyline({a, b}, width); }

Shape polyline(std::vector<Point> points, double width) {
    const double h = width / 2;
    Shape s{1e300, 1e300, -1e300, -1e300, nullptr};
    for (const Point& p : points) {
        s.x0 = std::min(s.x0, p.x - h);
        s.y0 = std::min(s.y0, p.y - h);
        s.x1 = std::max(s.x1, p.x + h);
        s.y1 = std::max(s.y1, p.y + h);
    }
    s.inside = [pts = std::move(points), h](double x, double y) {
        // Writing i + 1 < size keeps an empty list from underflowing the unsigned size. Testing
        // every segment by distance also rounds the joints.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            if (distanceToSegment(x, y, pts[i], pts[i + 1]) <= h) return true;
        // A single point has no segment and becomes a disc of the stroke's width; an empty list
        // contains nothing.
        return pts.size() == 1 && distanceToSegment(x, y, pts[0], pts[0]) <= h;
    };
    return s;
}

Shape arc(double cx, double cy, double r, double a0, double a1, double width) {
    std::vector<Point> points;
    // About one segment per design unit of arc length, but at least 8: a half circle of radius 10
    // gets 31.
    const int steps = std::max(8, static_cast<int>(std::fabs(a1 - a0) * r));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        points.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    return polyline(std::move(points), width);
}

Shape unite(Shape a, Shape b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
            [ia = a.inside, ib = b.inside](double x, double y) { return ia(x, y) || ib(x, y); }};
}

Shape subtract(Shape a, Shape b) {
    // Removing b cannot enlarge a, so a's box still holds.
    return {a.x0, a.y0, a.x1, a.y1,
            [ia = a.inside, ib = b.inside](double x, double y) { return ia(x, y) && !ib(x, y); }};
}

Shape intersect(Shape a, Shape b) {
    // Boxes that do not overlap give an inverted box here; a fill then finds no pixels, or only
    // ones that fail the test.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1),
            [ia = a.inside, ib = b.inside](double x, double y) { return ia(x, y) && ib(x, y); }};
}

Canvas::Canvas(int width, int height, double scale)
    : width_(width), height_(height), scale_(scale), pixels_(static_cast<size_t>(width) * height, Colour{0, 0, 0, 0}) {}

void Canvas::clear(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Canvas::fill(const Shape& shape, Colour colour) {
    fill(shape, [colour](double, double) { return colour; });
}

void Canvas::fill(const Shape& shape, const std::function<Colour(double, double)>& paint) {
    // The box is scaled to pixels, widened by one pixel and clipped to the canvas. The clipping
    // matters because blend does not check its coordinates. With scale 2, x0 = 3 starts at pixel
    // 5.
    const int px0 = std::max(0, static_cast<int>(std::floor(shape.x0 * scale_)) - 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(shape.y0 * scale_)) - 1);
    const int px1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.x1 * scale_)) + 1);
    const int py1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.y1 * scale_)) + 1);
    for (int py = py0; py <= py1; ++py) {
        for (int px = px0; px <= px1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the sub-cells, 0.125, 0.375, 0.625 and 0.875
                    // into the pixel, and are converted back to design units for the test.
                    const double x = (px + (sx + 0.5) / kSamples) / scale_;
                    const double y = (py + (sy + 0.5) / kSamples) / scale_;
                    if (shape.inside(x, y)) ++hits;
                }
            }
            if (hits == 0) continue;
            // The paint is evaluated once per pixel, at its centre in design units, even where
            // that centre lies outside the shape.
            blend(px, py, paint((px + 0.5) / scale_, (py + 0.5) / scale_),
                  static_cast<double>(hits) / (kSamples * kSamples));
        }
    }
}

// Overwrites pixels without blending and ignores the scale, unlike fill.
void Canvas::paint(const std::function<Colour(double, double)>& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, paint(x + 0.5, y + 0.5));
}

void Canvas::blend(int x, int y, Colour c, double coverage) {
    Colour& d = pixels_[static_cast<size_t>(y) * width_ + x];
    const double sa = c.a * coverage;
    const double outA = sa + d.a * (1 - sa);
    // A fully transparent result has no colour to recover, and the divisions below would be 0/0.
    if (outA <= 0) {
        d = Colour{0, 0, 0, 0};
        return;
    }
    // Colours are weighted by alpha and divided by the new alpha, so opaque red covering half of
    // an empty pixel stays pure red with alpha 0.5. The old d.a is read in all three lines and
    // must be replaced last.
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

bool Canvas::savePng(const std::string& path) const {
    wxImage image(width_, height_);
    // The alpha channel must exist before SetAlpha is used. Saving also needs wxWidgets' PNG
    // handler to be registered beforehand, which is not done here.
    image.InitAlpha();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Colour c = pixel(x, y);
            image.SetRGB(x, y, byte(c.r), byte(c.g), byte(c.b));
            image.SetAlpha(x, y, byte(c.a));
        }
    }
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool Canvas::saveGreyPng(const std::string& path) const {
    wxImage image(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Only the red channel is saved; green, blue and alpha are ignored.
            const unsigned char v = byte(pixel(x, y).r);
            image.SetRGB(x, y, v, v, v);
        }
    }
    image.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_GREY);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

}  // namespace vandu::media
