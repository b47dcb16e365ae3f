/*
 * Draws the tool bar and application icons from plain shapes and saves them as PNG files in
 * several sizes. Small helpers paint recurring motifs, and a table pairs each file name with a
 * function that combines them on a canvas. The two writers at the end create a fresh canvas per
 * size, whose scale turns the 32-unit grid into pixels, and run the same drawing on it. Shapes are
 * painted back to front, so the order of the fill calls decides what stays visible.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/media-gen/Canvas.h"
#include "tools/media-gen/Pictures.h"

namespace vandu::media {

namespace {

// Icons are drawn on a 32 x 32 design grid and scaled to each size.
const Colour kInk = rgb(44, 52, 66);
const Colour kPaper = rgb(252, 252, 246);
const Colour kBlue = rgb(52, 112, 196);
const Colour kLightBlue = rgb(140, 186, 240);
const Colour kGreen = rgb(46, 160, 64);
const Colour kRed = rgb(206, 46, 46);
const Colour kYellow = rgb(246, 200, 36);
const Colour kGrey = rgb(150, 156, 166);
const Colour kWhite = rgb(255, 255, 255);
constexpr double kPi = 3.14159265358979323846;

// A filled shape with an outline: the outline is the shape grown by `width`.
void outlined(Canvas& c, const std::vector<Point>& points, Colour fill, double width = 2.0) {
    // The polyline does not close itself, so the first point is repeated at the end; the list must
    // not be empty. The stroke is centred on the edge and painted after the fill: a width of 2
    // covers one unit inside the shape and one outside, so points need that margin to the grid's
    // border.
    std::vector<Point> closed = points;
    closed.push_back(points.front());
    c.fill(polygon(points), fill);
    c.fill(polyline(closed, width), kInk);
}

void document(Canvas& c) {
    outlined(c, {{7, 3}, {19, 3}, {26, 10}, {26, 29}, {7, 29}}, kPaper);
    // Draws the folded corner; its two ends meet the slanted edge of the page at (19, 3) and (26,
    // 10).
    c.fill(polyline({{19, 3}, {19, 10}, {26, 10}}, 2), kInk);
}

void textLines(Canvas& c, double x0, double x1, std::initializer_list<double> ys) {
    for (const double y : ys) c.fill(line({x0, y}, {x1, y}, 2), kGrey);
}

void badge(Canvas& c, double cx, double cy, double r, Colour colour) {
    // The white disc is one unit larger and painted first, which leaves a rim that sets the badge
    // off from the picture below. The rim counts towards the space needed: radius 6 at (25, 25)
    // reaches 32, the edge of the grid.
    c.fill(circle(cx, cy, r + 1), kWhite);
    c.fill(circle(cx, cy, r), colour);
}

void plus(Canvas& c, double cx, double cy, double half, double width) {
    // The round ends add half the width to each arm: half 3.5 with width 2.2 reaches 4.6 units
    // from the centre.
    c.fill(line({cx - half, cy}, {cx + half, cy}, width), kWhite);
    c.fill(line({cx, cy - half}, {cx, cy + half}, width), kWhite);
}

void questionMark(Canvas& c, double cx, double cy, double size, Colour colour) {
    // All measures follow from size, so the mark keeps its proportions. Size 18 gives a hook
    // radius of 5.04, a stroke of 2.88 and a dot centred 6.84 below cy.
    const double r = size * 0.28;
    c.fill(arc(cx, cy - size * 0.2, r, kPi * 1.05, -kPi * 0.45, size * 0.16), colour);
    // The stem starts close to the hook's lower end, so that the two strokes join without a gap.
    c.fill(line({cx + r * std::cos(-kPi * 0.45) * 0.3, cy - size * 0.2 + r * 0.95}, {cx, cy + size * 0.16},
                size * 0.16),
           colour);
    c.fill(circle(cx, cy + size * 0.38, size * 0.1), colour);
}

void star(Canvas& c, double cx, double cy, double r, Colour colour) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the tips and the notches at 0.45 of the
        // radius. Since y grows downwards, starting at -90 degrees puts the first tip straight
        // above the centre.
        const double a = -kPi / 2 + i * kPi / 5, rr = i % 2 == 0 ? r : r * 0.45;
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.fill(polygon(points), colour);
}

void floppy(Canvas& c) {
    outlined(c, {{4, 4}, {24, 4}, {28, 8}, {28, 28}, {4, 28}}, kBlue);
    c.fill(rect(9, 5, 23, 13), kPaper);
    c.fill(rect(18, 6, 21, 12), kInk);
    c.fill(rect(8, 18, 24, 27), kLightBlue);
}

void gear(Canvas& c, double cx, double cy, double r, Colour colour) {
    std::vector<Point> points;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * kPi * (i + 0.5) / (teeth * 4);
        // Four points make one tooth: two on the outer radius, then two at 0.74 of it. With 8
        // teeth that is 32 points, 11.25 degrees apart; the half step in the angle places the
        // first tooth's corners at about 5.6 and 16.9 degrees.
        const double rr = (i % 4 < 2) ? r : r * 0.74;
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    // The hole is cut out of the shape instead of being painted over, so whatever lies below the
    // gear shows through it.
    c.fill(subtract(polygon(points), circle(cx, cy, r * 0.32)), colour);
}

void playArrow(Canvas& c, double x, double y, double size, Colour colour) {
    // (x, y) is the upper left corner, not the centre. Size is the width and the height is 1.2
    // times that: size 7 at (20.5, 18.5) ends at x 27.5 and y 26.9, roughly centred on a badge at
    // (23, 23).
    c.fill(polygon({{x, y}, {x + size, y + size * 0.6}, {x, y + size * 1.2}}), colour);
}

void brick(Canvas& c) {
    // Shared by robot.png, upload.png and the application icons, so a change here shows in all of
    // them.
    c.fill(roundRect(5, 7, 27, 23, 2), kInk);
    c.fill(roundRect(6.5, 8.5, 25.5, 21.5, 1.5), kYellow);
    c.fill(rect(11, 11, 21, 18), rgb(170, 186, 150));
    for (const double x : {9.0, 23.0}) c.fill(circle(x, 26, 4), kInk);
    for (const double x : {9.0, 23.0}) c.fill(circle(x, 26, 1.5), kGrey);
}

struct Icon {
    // The file name is relative to the folder of one size; draw works in grid units and need not
    // know the size.
    const char* file;
    std::function<void(Canvas&)> draw;
};

std::vector<Icon> icons() {
    return {
        {"new.png", [](Canvas& c) { document(c); star(c, 8, 8, 7, kYellow); }},
        {"block.png", [](Canvas& c) {
             c.fill(circle(16, 16, 14), kInk);
             c.fill(circle(16, 16, 12.5), kRed);
             c.fill(rect(8, 13.5, 24, 18.5), kWhite);
         }},
        {"aligncenter.png", [](Canvas& c) {
             const double widths[] = {22, 14, 22, 10, 18};
             // Rows lie 5.5 units apart, from y 5 to 27, each centred on x 16: a width of 22 runs
             // from 5 to 27 before the round ends.
             for (int i = 0; i < 5; ++i)
                 c.fill(line({16 - widths[i] / 2, 5.0 + i * 5.5}, {16 + widths[i] / 2, 5.0 + i * 5.5}, 2.6), kInk);
         }},
        {"save.png", [](Canvas& c) { floppy(c); }},
        {"save_as.png", [](Canvas& c) {
             floppy(c);
             c.fill(line({15, 29}, {29, 15}, 6), kInk);
             // The pencil's yellow core is narrower than the dark line under it, (6 - 3.4) / 2 =
             // 1.3 units on either side, which leaves an outline.
             c.fill(line({16, 28}, {28, 16}, 3.4), kYellow);
             c.fill(polygon({{12.5, 31.5}, {13.5, 26}, {18, 30.5}}), kInk);
         }},
        {"lightbulb.png", [](Canvas& c) {
             c.fill(circle(16, 12, 10), kInk);
             c.fill(circle(16, 12, 8.5), kYellow);
             // Covers the lower part of the bulb's dark rim so that the glass runs on into the
             // neck; the socket, painted later, hides the lower end.
             c.fill(polygon({{10, 17}, {22, 17}, {20, 23}, {12, 23}}), kYellow);
             c.fill(circle(13, 9, 2.5), kWhite);
             c.fill(rect(11.5, 22, 20.5, 29), kInk);
             c.fill(rect(12.5, 23, 19.5, 24.5), kGrey);
             c.fill(rect(12.5, 26, 19.5, 27.5), kGrey);
         }},
        {"extendedhelp.png", [](Canvas& c) {
             c.fill(circle(14, 14, 12.5), kInk);
             c.fill(circle(14, 14, 11), kBlue);
             questionMark(c, 14, 13, 18, kWhite);
             badge(c, 25, 25, 6, kGreen);
             plus(c, 25, 25, 3.5, 2.2);
         }},
        {"checkbox.png", [](Canvas& c) {
             c.fill(roundRect(4, 6, 26, 28, 2), kInk);
             c.fill(roundRect(6, 8, 24, 26, 1), kPaper);
             c.fill(polyline({{9, 16}, {14, 22}, {28, 5}}, 4), kGreen);
         }},
        {"wizard.png", [](Canvas& c) {
             c.fill(line({5, 28}, {20, 13}, 5), kInk);
             // Has the full width of the wand, so the white tip replaces the dark stroke instead
             // of sitting inside it.
             c.fill(line({17, 16}, {20, 13}, 5), kWhite);
             star(c, 24, 8, 7, kYellow);
             star(c, 10, 8, 3.5, kYellow);
             star(c, 27, 22, 3.5, kYellow);
         }},
        {"addgrean.png", [](Canvas& c) {
             c.fill(circle(16, 16, 14), rgb(26, 110, 40));
             c.fill(circle(16, 16, 12.5), kGreen);
             plus(c, 16, 16, 8, 4.5);
         }},
        {"rminus.png", [](Canvas& c) {
             c.fill(circle(16, 16, 14), rgb(140, 24, 24));
             c.fill(circle(16, 16, 12.5), kRed);
             c.fill(line({8, 16}, {24, 16}, 4.5), kWhite);
         }},
        {"setdocumentproperties.png", [](Canvas& c) {
             document(c);
             textLines(c, 10, 18, {9, 14});
             textLines(c, 10, 23, {19});
             gear(c, 23, 24, 8, kBlue);
         }},
        {"inserthyperlink.png", [](Canvas& c) {
             c.fill(subtract(roundRect(2, 10, 19, 22, 6), roundRect(6, 14, 15, 18, 2)), kBlue);
             c.fill(subtract(roundRect(13, 10, 30, 22, 6), roundRect(17, 14, 26, 18, 2)), kInk);
             // Interlocks the two links. The dark one was painted over the blue one at both
             // crossings; this patch brings blue back on top at the upper crossing only.
             c.fill(rect(13, 10, 15.5, 14), kBlue);
         }},
        {"animationobjects.png", [](Canvas& c) {
             c.fill(rect(3, 3, 18, 18), kInk);
             c.fill(rect(4.5, 4.5, 16.5, 16.5), kBlue);
             c.fill(circle(21, 12, 8), kInk);
             c.fill(circle(21, 12, 6.5), kRed);
             outlined(c, {{6, 29}, {14, 15}, {22, 29}}, kGreen, 1.6);
         }},
        {"world.png", [](Canvas& c) {
             c.fill(circle(16, 16, 14), kInk);
             c.fill(circle(16, 16, 12.5), kLightBlue);
             const Shape globe = circle(16, 16, 12.5);
             // Clipping to the globe keeps the land off the dark rim: the corner (29, 19) lies
             // about 13.3 units from the centre, beyond the radius of 12.5.
             c.fill(intersect(globe, polygon({{6, 8}, {14, 5}, {17, 10}, {13, 15}, {14, 21}, {9, 23}, {5, 15}})), kGreen);
             c.fill(intersect(globe, polygon({{19, 12}, {27, 10}, {29, 19}, {22, 27}, {20, 20}})), kGreen);
             // Both ellipses have the same height, so the band is one unit wide at the equator and
             // thins out to nothing at the poles. The colour is about that of kInk at half
             // opacity, which lets land and sea show through.
             c.fill(subtract(ellipse(16, 16, 6, 12.5), ellipse(16, 16, 5, 12.5)), Colour{0.17, 0.2, 0.26, 0.5});
             c.fill(rect(3.5, 15.5, 28.5, 16.5), Colour{0.17, 0.2, 0.26, 0.5});
         }},
        {"compilebasic.png", [](Canvas& c) {
             gear(c, 13, 13, 11, kGrey);
             // Lines the gear's hole, whose radius is 11 * 0.32 = 3.52.
             c.fill(ring(13, 13, 3.5, 4.5), kInk);
             badge(c, 23, 23, 8, kGreen);
             playArrow(c, 20.5, 18.5, 7, kWhite);
         }},
        {"formfilterexecute.png", [](Canvas& c) {
             outlined(c, {{3, 4}, {25, 4}, {17, 15}, {17, 26}, {11, 29}, {11, 15}}, kLightBlue);
             badge(c, 24, 24, 7.5, kGreen);
             playArrow(c, 21.5, 19.8, 6.6, kWhite);
         }},
        {"lrarowsvg.png", [](Canvas& c) {
             // The line's round ends reach x 5 and 27, inside the arrowheads, and so do not show.
             c.fill(line({7, 16}, {25, 16}, 4), kBlue);
             c.fill(polygon({{2, 16}, {11, 8}, {11, 24}}), kBlue);
             c.fill(polygon({{30, 16}, {21, 8}, {21, 24}}), kBlue);
         }},
        {"help.png", [](Canvas& c) {
             c.fill(circle(16, 16, 14.5), kInk);
             c.fill(circle(16, 16, 13), kBlue);
             questionMark(c, 16, 15, 22, kWhite);
         }},
        // Tool bar pictures beyond the catalogue.
        {"open.png", [](Canvas& c) {
             outlined(c, {{3, 7}, {12, 7}, {15, 10}, {27, 10}, {27, 27}, {3, 27}}, rgb(214, 166, 56));
             outlined(c, {{3, 27}, {8, 15}, {31, 15}, {27, 27}}, kYellow);
         }},
        {"start.png", [](Canvas& c) {
             c.fill(polygon({{7, 3}, {29, 16}, {7, 29}}), rgb(26, 110, 40));
             c.fill(polygon({{9, 6.5}, {25.5, 16}, {9, 25.5}}), kGreen);
         }},
        {"stop.png", [](Canvas& c) {
             c.fill(roundRect(5, 5, 27, 27, 3), rgb(140, 24, 24));
             c.fill(roundRect(7, 7, 25, 25, 2), kRed);
         }},
        {"pause.png", [](Canvas& c) {
             for (const double x : {6.0, 18.0}) {
                 c.fill(roundRect(x, 5, x + 8, 27, 2), kInk);
                 c.fill(roundRect(x + 1.5, 6.5, x + 6.5, 25.5, 1), kBlue);
             }
         }},
        {"robot.png", [](Canvas& c) { brick(c); }},
        {"obstacle.png", [](Canvas& c) {
             outlined(c, {{5, 9}, {27, 9}, {27, 28}, {5, 28}}, rgb(196, 140, 70));
             c.fill(line({5, 9}, {27, 28}, 2.5), kInk);
             c.fill(line({5, 18.5}, {27, 18.5}, 2), kInk);
         }},
        {"settings.png", [](Canvas& c) {
             // The smaller grey gear leaves a dark rim around the teeth. Its hole is smaller too,
             // so the centre gets no such rim.
             gear(c, 16, 16, 14, kInk);
             gear(c, 16, 16, 12, kGrey);
         }},
        {"camera.png", [](Canvas& c) {
             c.fill(roundRect(3, 9, 29, 27, 3), kInk);
             c.fill(rect(10, 5, 20, 10), kInk);
             c.fill(circle(16, 18, 7), kGrey);
             c.fill(circle(16, 18, 4.5), kBlue);
             c.fill(circle(24.5, 13, 1.5), kYellow);
         }},
        {"upload.png", [](Canvas& c) {
             brick(c);
             badge(c, 24, 9, 7.5, kBlue);
             c.fill(polygon({{24, 3.5}, {29, 9}, {26, 9}, {26, 14}, {22, 14}, {22, 9}, {19, 9}}), kWhite);
         }},
        {"exit.png", [](Canvas& c) {
             outlined(c, {{5, 3}, {19, 3}, {19, 29}, {5, 29}}, rgb(196, 140, 70));
             c.fill(circle(15.5, 16, 1.5), kInk);
             c.fill(line({17, 16}, {26, 16}, 3.5), kRed);
             c.fill(polygon({{31, 16}, {24, 10}, {24, 22}}), kRed);
         }},
    };
}

}  // namespace

bool writeIcons(const std::string& folder) {
    for (const Icon& icon : icons()) {
        for (const int size : {16, 22, 32}) {
            // The divisor has to be floating point: 16 / 32 in integers would be 0, while 16 /
            // 32.0 gives 0.5 pixels per unit.
            Canvas canvas(size, size, size / 32.0);
            icon.draw(canvas);
            // The folders pngs16, pngs22 and pngs32 are not created here. The first failure ends
            // the run and leaves the files written so far in place.
            if (!canvas.savePng(folder + "/pngs" + std::to_string(size) + "/" + icon.file)) return false;
        }
    }
    return true;
}

bool writeAppIcons(const std::string& themeFolder) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size);
        const std::string folder = themeFolder + "/" + name + "x" + name + "/apps";
        std::error_code error;
        // With an error code the call reports failure without throwing, and a folder that already
        // exists is no error. Size 48 goes to 48x48/apps below the theme folder.
        std::filesystem::create_directories(folder, error);
        if (error) return false;
        Canvas canvas(size, size, size / 32.0);
        brick(canvas);
        if (!canvas.savePng(folder + "/vandu.png")) return false;
    }
    return true;
}

}  // namespace vandu::media
