#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vandu::media {

// Straight (not premultiplied) colour, every channel 0..1.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

Colour rgb(int r, int g, int b, double a = 1.0);
Colour mix(Colour from, Colour to, double t);

struct Point {
    double x = 0, y = 0;
};

// A region of the drawing plane: its bounding box and a membership test.
struct Shape {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::function<bool(double, double)> inside;
};

Shape rect(double x0, double y0, double x1, double y1);
Shape roundRect(double x0, double y0, double x1, double y1, double radius);
Shape circle(double cx, double cy, double r);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape ring(double cx, double cy, double inner, double outer);
Shape polygon(std::vector<Point> points);
// A stroke of the given width along a segment or a polyline, with round ends.
Shape line(Point a, Point b, double width);
Shape polyline(std::vector<Point> points, double width);
// A stroke along the circle arc from angle a0 to a1 (radians, counter-clockwise
// on screen means decreasing y), with round ends.
Shape arc(double cx, double cy, double r, double a0, double a1, double width);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);

// An RGBA picture drawn with anti-aliased shapes. Shapes are given in design
// units; `scale` pixels make one unit, so one drawing serves several sizes.
class Canvas {
public:
    Canvas(int width, int height, double scale = 1.0);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }

    void clear(Colour colour);
    void fill(const Shape& shape, Colour colour);
    void fill(const Shape& shape, const std::function<Colour(double, double)>& paint);
    // Sets every pixel from a function of its centre, in pixels.
    void paint(const std::function<Colour(double, double)>& paint);

    Colour pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, Colour c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }

    // Writes a PNG with alpha (or a grey PNG); false if the file cannot be written.
    bool savePng(const std::string& path) const;
    bool saveGreyPng(const std::string& path) const;

private:
    void blend(int x, int y, Colour c, double coverage);

    int width_, height_;
    double scale_;
    std::vector<Colour> pixels_;
};

}  // namespace vandu::media
