/*
 * Produces the pictures of the RCX display: one background and one overlay for each mark that can
 * be lit. A list of named drawing functions is the single source for both, so the faint marks in
 * the background and the lit overlays have the same shapes. Each function takes a horizontal shift
 * and an ink; the background uses no shift and a nearly transparent ink, the overlays the fixed
 * shift and full ink. Overlay edges are then blended with the background's own colour function, so
 * the two must stay in step.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/media-gen/Canvas.h"
#include "tools/media-gen/Pictures.h"

namespace vandu::media {

namespace {

// Canvases here use the default scale of 1, so all coordinates below are pixels.
constexpr int kWidth = 230, kHeight = 83;
// The display view copies every overlay 2 pixels to the right of the
// background; overlays are drawn that much further left to line up.
constexpr double kOverlayShift = -2.0;
constexpr double kPi = 3.14159265358979323846;

const Colour kInk = rgb(30, 36, 34);

// A vertical gradient; x is unused but needed to fit the signature that paint() expects.
Colour backgroundAt(double, double y) {
    return mix(rgb(184, 198, 168), rgb(160, 176, 146), y / kHeight);
}

using Draw = std::function<void(Canvas&, double dx, Colour ink)>;

struct Element {
    // Becomes the overlay's file name, without the extension, so it has to be unique in the list.
    std::string file;
    Draw draw;
};

Point at(double x, double y, double dx) { return {x + dx, y}; }

Draw triangle(Point a, Point b, Point c) {
    // Captures by value, because the function runs long after the parameters are gone.
    return [=](Canvas& canvas, double dx, Colour ink) {
        canvas.fill(polygon({at(a.x, a.y, dx), at(b.x, b.y, dx), at(c.x, c.y, dx)}), ink);
    };
}

// Where a digit's seven strokes lie: its left edge and width, the heights
// of its three bars, the strokes' thickness, and how far from a stroke's
// ends its point and its full width begin.
struct DigitBox {
    double x0, w, top, mid, bottom, t, end, inset;
};

// Seven-segment strokes of a digit: hexagonal bars, named prefix + stroke;
// the main number's places also have a decimal point.
std::vector<Element> digitStrokes(const std::string& prefix, DigitBox box, bool withDot) {
    const double x0 = box.x0, top = box.top, mid = box.mid, bottom = box.bottom, w = box.w, t = box.t;
    const double end = box.end, inset = box.inset;
    // A horizontal stroke centred on y. For the first main digit (x0 62, w 20, t 4.4, end 2.5,
    // inset 4.5) the points are at x 64.5 and 79.5, with full thickness from 66.5 to 77.5.
    auto across = [=](double y) {
        return [=](Canvas& c, double dx, Colour ink) {
            c.fill(polygon({at(x0 + end, y, dx), at(x0 + inset, y - t / 2, dx), at(x0 + w - inset, y - t / 2, dx),
                            at(x0 + w - end, y, dx), at(x0 + w - inset, y + t / 2, dx), at(x0 + inset, y + t / 2, dx)}),
                   ink);
        };
    };
    // The same hexagon turned upright, centred on x. Between the bars at 20 and 40 it runs from
    // 22.5 to 37.5; the pointed ends keep neighbouring strokes apart at the corners.
    auto upright = [=](double x, double y0, double y1) {
        return [=](Canvas& c, double dx, Colour ink) {
            c.fill(polygon({at(x, y0 + end, dx), at(x + t / 2, y0 + inset, dx), at(x + t / 2, y1 - inset, dx),
                            at(x, y1 - end, dx), at(x - t / 2, y1 - inset, dx), at(x - t / 2, y0 + inset, dx)}),
                   ink);
        };
    };
    std::vector<Element> strokes = {
        {prefix + "_TOP", across(top)},
        {prefix + "_MIDDLE", across(mid)},
        {prefix + "_BOTTOM", across(bottom)},
        {prefix + "_TOP_LEFT", upright(x0 + 2, top, mid)},
        {prefix + "_TOP_RIGHT", upright(x0 + w - 2, top, mid)},
        {prefix + "_BOTTOM_LEFT", upright(x0 + 2, mid, bottom)},
        {prefix + "_BOTTOM_RIGHT", upright(x0 + w - 2, mid, bottom)},
    };
    if (withDot) {
        // The height of 59 is fixed and not taken from the box, so it suits the main number, whose
        // bottom bar is at 60.
        strokes.push_back(
            {prefix + "_DOT", [=](Canvas& c, double dx, Colour ink) { c.fill(circle(x0 + w + 3.5 + dx, 59, 2.4), ink); }});
    }
    return strokes;
}

// The main number's place p (0..3, left to right).
std::vector<Element> digitStrokes(int p) {
    // Places start at x 62, 92, 122 and 152. A width of 20 leaves 10 pixels between digits, where
    // the point fits: for place 0 it covers 83.1 to 87.9.
    return digitStrokes("LCD_DECIMAL_" + std::to_string(p), DigitBox{62.0 + 30 * p, 20, 20, 40, 60, 4.4, 2.5, 4.5}, true);
}

std::vector<Element> elements() {
    std::vector<Element> list;
    list.push_back({"STANDING", [](Canvas& c, double dx, Colour ink) {
                        c.fill(circle(19 + dx, 27, 4.2), ink);
                        c.fill(polyline({at(19, 30, dx), at(19, 47, dx)}, 3), ink);
                        c.fill(polyline({at(11, 41, dx), at(19, 35, dx), at(27, 41, dx)}, 2.6), ink);
                        c.fill(polyline({at(13, 62, dx), at(19, 47, dx), at(25, 62, dx)}, 2.8), ink);
                    }});
    // Sensor marks at the top and motor marks at the bottom share these centres. Motor arrows
    // reach 18 pixels to either side, which leaves 10 of the 46 between neighbours free.
    const double columns[] = {72, 118, 164};
    for (int i = 0; i < 3; ++i) {
        const double x = columns[i];
        const std::string n = std::to_string(i + 1);
        list.push_back({"SENSOR_" + n + "_VIEW", triangle({x - 6, 3}, {x + 6, 3}, {x, 10})});
        list.push_back({"SENSOR_" + n + "_ACTIVE", [x](Canvas& c, double dx, Colour ink) {
                            c.fill(rect(x - 8 + dx, 12.5, x + 8 + dx, 15.5), ink);
                        }});
    }
    const char* motors[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const double x = columns[i];
        const std::string m = std::string("MOTOR_") + motors[i];
        list.push_back({m + "_VIEW", triangle({x - 6, 80}, {x + 6, 80}, {x, 73})});
        // The tip points left for reverse and, mirrored below, right for forward.
        list.push_back({m + "_REV", triangle({x - 18, 76}, {x - 10, 71.5}, {x - 10, 80.5})});
        list.push_back({m + "_FWD", triangle({x + 18, 76}, {x + 10, 71.5}, {x + 10, 80.5})});
    }
    list.push_back({"DATALOG", [](Canvas& c, double dx, Colour ink) {
                        c.fill(ring(204 + dx, 17, 6.5, 9), ink);
                        c.fill(line(at(204, 8, dx), at(204, 26, dx), 1.6), ink);
                        c.fill(line(at(195, 17, dx), at(213, 17, dx), 1.6), ink);
                        c.fill(polygon({at(204, 17, dx), at(204, 9, dx), at(212, 17, dx)}), ink);
                    }});
    list.push_back({"DOWNLOAD_TOP_LEFT", [](Canvas& c, double dx, Colour ink) {
                        c.fill(rect(190 + dx, 31, 204 + dx, 34.5), ink);
                        c.fill(polygon({at(204, 28, dx), at(211, 32.75, dx), at(204, 37.5, dx)}), ink);
                    }});
    list.push_back({"BATTERY_1", [](Canvas& c, double dx, Colour ink) {
                        // The frame is hollow, so the display stays visible between it and the
                        // charge bar inside.
                        c.fill(subtract(rect(193 + dx, 42, 214 + dx, 53), rect(195 + dx, 44, 212 + dx, 51)), ink);
                        c.fill(rect(214 + dx, 45, 217 + dx, 50), ink);
                        c.fill(rect(196.5 + dx, 45.5, 203 + dx, 49.5), ink);
                    }});
    list.push_back({"RANGE_SHORT", [](Canvas& c, double dx, Colour ink) {
                        c.fill(circle(196 + dx, 70, 2.2), ink);
                        c.fill(arc(196 + dx, 70, 5.5, -kPi / 3, kPi / 3, 1.8), ink);
                    }});
    list.push_back({"RANGE_LONG", [](Canvas& c, double dx, Colour ink) {
                        // Continues RANGE_SHORT around the same centre: the radii 5.5, 9 and 12.5
                        // are evenly spaced, so both marks together form one signal.
                        c.fill(arc(196 + dx, 70, 9, -kPi / 3, kPi / 3, 1.8), ink);
                        c.fill(arc(196 + dx, 70, 12.5, -kPi / 3, kPi / 3, 1.8), ink);
                    }});
    list.push_back({"LCD_SIGNED", [](Canvas& c, double dx, Colour ink) {
                        c.fill(rect(43 + dx, 38, 56 + dx, 42.4), ink);
                    }});
    for (int p = 0; p < 4; ++p)
        for (Element& e : digitStrokes(p)) list.push_back(std::move(e));
    // The program number: one smaller digit of its own, between the figure
    // and the main number's sign.
    for (Element& e : digitStrokes("LCD_PROGRAM", DigitBox{28.5, 12, 26, 40, 54, 3.2, 1.8, 3.3}, false))
        list.push_back(std::move(e));
    return list;
}

}  // namespace

bool writeLcdImages(const std::string& folder) {
    const std::vector<Element> all = elements();

    // Background: the blank display with every mark faintly visible, as on the
    // real liquid crystal.
    Canvas background(kWidth, kHeight);
    background.paint(backgroundAt);
    // Drawn without the shift, since these marks are part of the background itself.
    for (const Element& e : all) e.draw(background, 0, Colour{kInk.r, kInk.g, kInk.b, 0.07});
    // Covers the outermost 1.5 pixels and the corners outside the rounded rectangle. It comes last
    // so that no mark lies over the frame.
    background.fill(subtract(rect(0, 0, kWidth, kHeight), roundRect(1.5, 1.5, kWidth - 1.5, kHeight - 1.5, 4)),
                    rgb(90, 98, 92));
    if (!background.savePng(folder + "/LCD.png")) return false;

    for (const Element& e : all) {
        Canvas overlay(kWidth, kHeight);
        e.draw(overlay, kOverlayShift, kInk);
        // GIF keeps one transparent colour: edge pixels become opaque, pre-mixed
        // with the display colour under them, or vanish.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The ink is opaque, so a pixel's alpha equals the share of it that the mark
                // covers. This relies on a new canvas having alpha 0.
                const double coverage = overlay.pixel(x, y).a;
                Colour out{0, 0, 0, 0};
                if (coverage >= 0.35) {
                    // Takes the colour from the place where the pixel will land, 2 to the right,
                    // at its centre. A coverage of 0.5 gives an even mix of display and ink; below
                    // 0.35 the pixel stays fully transparent.
                    out = mix(backgroundAt(x - kOverlayShift + 0.5, y + 0.5), kInk, coverage);
                    out.a = 1;
                }
                overlay.setPixel(x, y, out);
            }
        }
        // Stops at the first file that cannot be written; the background and earlier overlays
        // remain.
        if (!overlay.savePng(folder + "/" + e.file + ".png")) return false;
    }
    return true;
}

}  // namespace vandu::media
