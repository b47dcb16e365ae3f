/*
 * Flattens the world's current state and the recorded tracks into one SVG string, then writes it
 * to disk in a single step. Meshes are first reduced to outlines and wall segments in world x and
 * z. The extent of tracks and outlines then fixes one scale, through which px and pz turn world
 * coordinates into pixel text. Later elements paint over earlier ones, so the order terrain,
 * walls, obstacles, robots matters; the scale bar and legend follow outside the clipped group.
 * Tracks, robots and colours are matched by list index, so their orders must agree.
 */
#include "tools/vandu-sim/RunMap.h"

#include "model/Robot.h"
#include "model/Simulation.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/PhysicsScene.h"
#include "physics/PlacedObstacle.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorVehicles.h"
#include "physics/TerrainShape.h"
#include "tools/vandu-sim/SimWorld.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vandu::sim {

namespace {

struct Point {
    double x = 0;
    double z = 0;
};

// Starts inverted, with each minimum above its maximum, so the first point added sets all four
// sides and empty() holds until then. A single point gives a box of zero size that is not empty.
struct Bounds {
    double minX = 1e300, minZ = 1e300, maxX = -1e300, maxZ = -1e300;
    void add(double x, double z) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    bool empty() const { return minX > maxX; }
};

constexpr double kMapWidth = 800;  // pixels of the world view
constexpr double kLegendWidth = 240;
// The shorter side gets as many cells of the same size as it takes to cover it.
constexpr int kTerrainCells = 64;   // shading cells along the longer side

// Makes text fit for SVG element content: a<b&c becomes a&lt;b&amp;c. Bytes from 0x80 up pass
// unchanged, so UTF-8 names survive; the cast to unsigned char is needed because a signed char
// would make those bytes negative and drop them. Line breaks are dropped with the other control
// characters.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters have no place in XML 1.0 text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// One decimal is a tenth of a pixel, which keeps the many coordinates short.
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Convex hull of points (monotone chain), counter-clockwise.
std::vector<Point> hull(std::vector<Point> points) {
    // Both passes below rely on this order by x, then z. Ties in x need the second key, or points
    // on a vertical edge would be visited at random.
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3) return points;
    // Positive when o, a, b turn left with x to the right and z up, zero when they lie on one
    // line. The picture has z down, so there the hull runs clockwise.
    auto cross = [](const Point& o, const Point& a, const Point& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The lower chain holds at most n points and the upper pass adds at most n - 1, so the indexed
    // writes stay inside this size.
    std::vector<Point> out(2 * points.size());
    std::size_t k = 0;
    // Lower chain, left to right: a last point that makes no left turn is removed, which also
    // drops duplicates and points on a straight edge. For the corners (0,0), (0,2), (2,0), (2,2)
    // and the centre (1,1), it leaves (0,0), (2,0), (2,2).
    for (const Point& p : points) {
        while (k >= 2 && cross(out[k - 2], out[k - 1], p) <= 0) --k;
        out[k++] = p;
    }
    // Upper chain, back from the second-to-last point. The limit lower stops removals from eating
    // into the finished lower chain. In the example it drops (1,1) again and appends (0,2), then
    // (0,0).
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(out[k - 2], out[k - 1], points[i - 1]) <= 0) --k;
        out[k++] = points[i - 1];
    }
    // The upper pass ends on the starting point, so the last entry repeats the first and is cut
    // off; an SVG polygon closes itself.
    out.resize(k - 1);
    return out;
}

// The outline of a mesh as seen from above.
std::vector<Point> footprint(Ogre::Entity* entity, Ogre::SceneNode* node) {
    if (entity == nullptr || node == nullptr) return {};
    // Brings the node's derived transform up to date before it is read; otherwise the outline
    // could show an earlier pose.
    node->_update(true, false);
    MeshShapeBuilder mesh(entity, node->_getFullTransform());
    std::vector<Point> points;
    const std::vector<float>& v = mesh.vertices();
    // Vertices are flat x, y, z triples; the height y is dropped. Points inside the outline are
    // harmless, as the hull removes them.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) points.push_back({v[i], v[i + 2]});
    return hull(points);
}

// The maze's walls from above: every steep triangle seen edge-on, as the
// segment between its two farthest corners.
std::vector<std::pair<Point, Point>> wallSegments(Ogre::SceneManager* scene) {
    std::vector<std::pair<Point, Point>> walls;
    if (!scene->hasEntity("plane") || !scene->hasSceneNode("Maze_Node")) return walls;
    Ogre::SceneNode* node = scene->getSceneNode("Maze_Node");
    node->_update(true, false);
    MeshShapeBuilder mesh(scene->getEntity("plane"), node->_getFullTransform());
    const std::vector<float>& v = mesh.vertices();
    const std::vector<std::uint32_t>& index = mesh.indices();
    for (std::size_t t = 0; t + 2 < index.size(); t += 3) {
        Ogre::Vector3 corner[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = std::size_t(index[t + std::size_t(k)]) * 3;
            // An index that points past the vertices discards its triangle alone, and the rest of
            // the mesh is still drawn.
            if (at + 2 >= v.size()) {
                valid = false;
                break;
            }
            corner[k] = Ogre::Vector3(v[at], v[at + 1], v[at + 2]);
        }
        if (!valid) continue;
        Ogre::Vector3 normal = (corner[1] - corner[0]).crossProduct(corner[2] - corner[0]);
        // A triangle whose corners coincide or lie on one line has no direction to test and is
        // skipped before normalising.
        if (normal.isZeroLength()) continue;
        normal.normalise();
        // For a unit normal, y is the cosine of the slope, so 0.5 means surfaces flatter than 60
        // degrees are skipped. The absolute value makes the winding of the triangle irrelevant.
        if (std::abs(normal.y) > 0.5f) continue;  // floor or top, not a wall
        // Distances are measured in x and z only, so a vertical edge counts as 0. Corners (0,0,0),
        // (0,5,0), (10,0,0) give 0, 10 and 10, and the first pair at 10 is kept. Starting at -1
        // lets the first pair always set the segment.
        double best = -1;
        std::pair<Point, Point> segment;
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) {
                const double d = std::hypot(double(corner[a].x - corner[b].x), double(corner[a].z - corner[b].z));
                if (d > best) {
                    best = d;
                    segment = {{corner[a].x, corner[a].z}, {corner[b].x, corner[b].z}};
                }
            }
        }
        if (best > 0.01) walls.push_back(segment);
    }
    return walls;
}

// 1, 2 or 5 times a power of ten, near a fifth of the width.
double scaleLength(double width) {
    // The width must be above zero for the logarithm. Width 1000 gives target 200 and power 100:
    // 500 is too long, 200 fits and is returned. Width 620 gives target 124 and so 100. The result
    // does not exceed a fifth of the width, apart from rounding in the final fallback.
    const double target = width / 5;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= target) return step * power;
    return power;
}

}  // namespace

std::string trackColour(std::size_t index, float r, float g, float b) {
    static const char* const palette[] = {"#d62728", "#1f77b4", "#2ca02c", "#ff7f0e", "#9467bd",
                                          "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#393b79"};
    // Components outside 0 to 1 and pure white count as having no colour of their own. The palette
    // then repeats, so index 10 gets the same colour as index 0.
    const bool own = r >= 0 && g >= 0 && b >= 0 && r <= 1 && g <= 1 && b <= 1 && !(r == 1 && g == 1 && b == 1);
    if (!own) return palette[index % (sizeof palette / sizeof palette[0])];
    // Exactly room for the hash, six digits and the terminator; the range check above keeps each
    // component to two digits. For example 1, 0.5, 0 gives #ff8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(r * 255)), int(std::lround(g * 255)),
                  int(std::lround(b * 255)));
    return text;
}

bool writeRunMap(SimWorld& world, const std::vector<Track>& tracks, const std::string& path, std::string& error) {
    PhysicsScene& physics = world.physics();
    // Parallel lists: the drawing loop reads both with one index, so each outline kept must add
    // exactly one kind. Obstacles without an outline are skipped before either list grows.
    std::vector<std::vector<Point>> obstacles;
    std::vector<std::string> obstacleKinds;
    for (const auto& placed : physics.obstacles()) {
        std::vector<Point> outline = footprint(placed->entity(), placed->node());
        if (outline.empty()) continue;
        obstacles.push_back(std::move(outline));
        switch (placed->kind()) {
        case PlacedObstacle::Kind::Box: obstacleKinds.push_back("box"); break;
        case PlacedObstacle::Kind::Sphere: obstacleKinds.push_back("sphere"); break;
        case PlacedObstacle::Kind::Static: obstacleKinds.push_back("static"); break;
        case PlacedObstacle::Kind::Visual: obstacleKinds.push_back("visual"); break;
        }
    }
    const std::vector<std::pair<Point, Point>> walls = wallSegments(world.sceneManager());

    // What the picture shows: the paths and the obstacles, with room around.
    Bounds bounds;
    for (const Track& track : tracks)
        for (const Sample& s : track.samples) bounds.add(s.position.x, s.position.z);
    for (const auto& outline : obstacles)
        for (const Point& p : outline) bounds.add(p.x, p.z);
    // Walls set the view only when there are no samples and no obstacle outlines. Otherwise a maze
    // larger than the driven area does not shrink the picture, and its outer parts are clipped.
    if (bounds.empty()) {
        for (const auto& [a, b] : walls) {
            bounds.add(a.x, a.z);
            bounds.add(b.x, b.z);
        }
    }
    // With nothing at all to show, the view centres on the origin, and the minimum span of 100
    // below prevents a division by zero.
    if (bounds.empty()) bounds.add(0, 0);
    const double span = std::max({bounds.maxX - bounds.minX, bounds.maxZ - bounds.minZ, 100.0});
    const double margin = span * 0.12;
    const double centreX = (bounds.minX + bounds.maxX) / 2, centreZ = (bounds.minZ + bounds.maxZ) / 2;
    // Each side covers at least 60 percent of the span plus both margins, so a straight path does
    // not become a thin strip. An extent of 200 by 50 gives span 200 and margin 24, hence width
    // 248 and depth 168; at 800 pixels wide the view is about 542 high.
    double width = std::max(bounds.maxX - bounds.minX, span * 0.6) + 2 * margin;
    double depth = std::max(bounds.maxZ - bounds.minZ, span * 0.6) + 2 * margin;
    const double left = centreX - width / 2, top = centreZ - depth / 2;
    const double scale = kMapWidth / width;
    const double mapHeight = depth * scale;
    // Both axes use the same scale, so shapes keep their proportions. World left and top map to
    // pixel 0, and the results are already formatted text.
    auto px = [&](double x) { return num((x - left) * scale); };
    auto pz = [&](double z) { return num((z - top) * scale); };

    std::ostringstream svg;
    const double totalWidth = kMapWidth + kLegendWidth;
    // A short view must not cut off the legend. Its last line sits at 174 + 22 per track and this
    // height is 192 + 22 per track, so a new legend row needs the 6 raised.
    const double totalHeight = std::max(mapHeight, 60.0 + 22.0 * double(tracks.size() + 6));
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(totalWidth) << "\" height=\""
        << num(totalHeight) << "\" viewBox=\"0 0 " << num(totalWidth) << " " << num(totalHeight)
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n"
        << "<title>VANDU run: top view</title>\n"
        << "<rect x=\"0\" y=\"0\" width=\"" << num(totalWidth) << "\" height=\"" << num(totalHeight)
        << "\" fill=\"#ffffff\"/>\n"
        << "<defs><clipPath id=\"view\"><rect x=\"0\" y=\"0\" width=\"" << num(kMapWidth) << "\" height=\""
        << num(mapHeight) << "\"/></clipPath></defs>\n"
        << "<g clip-path=\"url(#view)\">\n";

    // Terrain: lighter is higher.
    const TerrainShape* terrain = physics.terrainShape();
    // Heights are sampled in a first pass because shading needs the lowest and highest value
    // before the first cell can be coloured. Each sample is taken at the cell's centre.
    const double cell = std::max(width, depth) / kTerrainCells;
    std::vector<double> heights;
    const int columns = int(std::ceil(width / cell)), rows = int(std::ceil(depth / cell));
    double lowest = 1e300, highest = -1e300;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            double h = 0;
            bool known = false;
            if (terrain != nullptr) {
                if (auto found = terrain->heightMap().heightAt(left + (i + 0.5) * cell, top + (j + 0.5) * cell)) {
                    h = *found;
                    known = true;
                }
            }
            // NaN marks a cell off the terrain. It must still be stored, as the list is read back
            // by row and column.
            heights.push_back(known ? h : std::nan(""));
            if (known) {
                lowest = std::min(lowest, h);
                highest = std::max(highest, h);
            }
        }
    }
    svg << "<g shape-rendering=\"crispEdges\">\n";
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double h = heights[std::size_t(j * columns + i)];
            int r = 236, g = 236, b = 236;  // off the terrain
            if (!std::isnan(h)) {
                // Level ground would divide by zero, so it gets the middle shade.
                const double f = highest > lowest ? (h - lowest) / (highest - lowest) : 0.5;
                r = int(150 + 90 * f);
                g = int(175 + 70 * f);
                b = int(130 + 80 * f);
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", r, g, b);
            // Cells are drawn half a pixel larger than their spacing, so rounding positions to a
            // tenth leaves no gaps between neighbours.
            svg << "<rect x=\"" << px(left + i * cell) << "\" y=\"" << pz(top + j * cell) << "\" width=\""
                << num(cell * scale + 0.5) << "\" height=\"" << num(cell * scale + 0.5) << "\" fill=\"" << colour
                << "\"/>\n";
        }
    }
    svg << "</g>\n";

    if (!walls.empty()) {
        svg << "<path class=\"maze\" fill=\"none\" stroke=\"#3b3b3b\" stroke-width=\"2.5\" stroke-linecap=\"round\" d=\"";
        for (const auto& [a, b] : walls) svg << "M" << px(a.x) << " " << pz(a.z) << "L" << px(b.x) << " " << pz(b.z);
        svg << "\"/>\n";
    }
    for (std::size_t k = 0; k < obstacles.size(); ++k) {
        svg << "<polygon class=\"obstacle\" fill=\"#b08d57\" fill-opacity=\"0.6\" stroke=\"#5a4220\" "
               "stroke-width=\"1.5\" points=\"";
        for (const Point& p : obstacles[k]) svg << px(p.x) << "," << pz(p.z) << " ";
        svg << "\"><title>" << obstacleKinds[k] << " obstacle</title></polygon>\n";
    }

    const std::vector<Robot*> robots = world.robots();
    std::vector<std::string> colours;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        // A track beyond the end of the robot list starts from a default Colour. Empty tracks get
        // a colour too, because the legend lists every track by the same index.
        const Colour c = k < robots.size() ? robots[k]->settings().colour : Colour{};
        colours.push_back(trackColour(k, c.r, c.g, c.b));
    }
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const Track& track = tracks[k];
        // Needed before front() and back() below, which are undefined on an empty list.
        if (track.samples.empty()) continue;
        // A dark casing keeps light colours visible on the terrain.
        svg << "<polyline fill=\"none\" stroke=\"#303030\" stroke-opacity=\"0.7\" stroke-width=\"4.5\" "
               "stroke-linejoin=\"round\" points=\"";
        for (const Sample& s : track.samples) svg << px(s.position.x) << "," << pz(s.position.z) << " ";
        svg << "\"/>\n";
        // The robot's outline where it ended.
        if (k < robots.size()) {
            // The outline comes from the vehicle's present transform, not from the track, so the
            // map has to be written before the world moves on. It is drawn between casing and
            // path, which keeps the coloured line on top.
            if (RobotVehicle* vehicle = SensorVehicles::vehicleOf(*robots[k])) {
                const std::vector<Point> outline = footprint(vehicle->entity(), vehicle->meshNode());
                if (!outline.empty()) {
                    svg << "<polygon class=\"robot-outline\" fill=\"" << colours[k]
                        << "\" fill-opacity=\"0.35\" stroke=\"#000000\" stroke-width=\"1\" points=\"";
                    for (const Point& p : outline) svg << px(p.x) << "," << pz(p.z) << " ";
                    svg << "\"/>\n";
                }
            }
        }
        svg << "<polyline class=\"robot-path\" fill=\"none\" stroke=\"" << colours[k]
            << "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
        for (const Sample& s : track.samples) svg << px(s.position.x) << "," << pz(s.position.z) << " ";
        svg << "\"><title>" << escape(track.name) << "</title></polyline>\n";
        const Sample& first = track.samples.front();
        const Sample& last = track.samples.back();
        svg << "<circle class=\"start\" cx=\"" << px(first.position.x) << "\" cy=\"" << pz(first.position.z)
            << "\" r=\"6\" fill=\"#ffffff\" stroke=\"" << colours[k] << "\" stroke-width=\"2.5\"/>\n"
            << "<circle class=\"end\" cx=\"" << px(last.position.x) << "\" cy=\"" << pz(last.position.z)
            << "\" r=\"5\" fill=\"" << colours[k] << "\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
    }
    svg << "</g>\n";

    // Scale bar, bottom left of the view.
    const double bar = scaleLength(width);
    const double barY = mapHeight - 20;
    svg << "<g class=\"scale\"><rect x=\"14\" y=\"" << num(barY - 18) << "\" width=\"" << num(bar * scale + 20)
        << "\" height=\"30\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>\n"
        << "<path d=\"M24 " << num(barY - 5) << "V" << num(barY) << "H" << num(24 + bar * scale) << "V"
        << num(barY - 5) << "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n"
        << "<text x=\"" << num(24 + bar * scale / 2) << "\" y=\"" << num(barY - 8)
        << "\" text-anchor=\"middle\">" << num(bar).substr(0, num(bar).find('.')) << " units</text></g>\n";

    // Legend, right of the view.
    const double lx = kMapWidth + 20;
    // Baseline of the current row; each entry moves it down first and places its symbol relative
    // to it.
    double ly = 30;
    svg << "<g class=\"legend\">\n<rect x=\"" << num(kMapWidth) << "\" y=\"0\" width=\"" << num(kLegendWidth)
        << "\" height=\"" << num(totalHeight) << "\" fill=\"#f7f7f7\" stroke=\"#cccccc\"/>\n"
        << "<text x=\"" << num(lx) << "\" y=\"" << num(ly) << "\" font-weight=\"bold\">Robots</text>\n";
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        ly += 22;
        svg << "<line x1=\"" << num(lx) << "\" y1=\"" << num(ly - 4) << "\" x2=\"" << num(lx + 26) << "\" y2=\""
            << num(ly - 4) << "\" stroke=\"" << colours[k] << "\" stroke-width=\"3\"/>\n"
            << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">" << escape(tracks[k].name) << "</text>\n";
    }
    ly += 34;
    svg << "<circle cx=\"" << num(lx + 13) << "\" cy=\"" << num(ly - 4)
        << "\" r=\"6\" fill=\"#ffffff\" stroke=\"#555555\" stroke-width=\"2.5\"/>\n"
        << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">start</text>\n";
    ly += 22;
    svg << "<circle cx=\"" << num(lx + 13) << "\" cy=\"" << num(ly - 4)
        << "\" r=\"5\" fill=\"#555555\" stroke=\"#000000\"/>\n"
        << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">end, robot outline</text>\n";
    ly += 22;
    svg << "<rect x=\"" << num(lx + 4) << "\" y=\"" << num(ly - 12) << "\" width=\"18\" height=\"12\" "
        << "fill=\"#b08d57\" fill-opacity=\"0.6\" stroke=\"#5a4220\"/>\n"
        << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">obstacle</text>\n";
    ly += 22;
    svg << "<line x1=\"" << num(lx) << "\" y1=\"" << num(ly - 4) << "\" x2=\"" << num(lx + 26) << "\" y2=\""
        << num(ly - 4) << "\" stroke=\"#3b3b3b\" stroke-width=\"2.5\"/>\n"
        << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">maze wall</text>\n";
    ly += 22;
    // The two swatches repeat the ends of the terrain shading: 150, 175, 130 for low and 240, 245,
    // 210 for high. Change them together.
    svg << "<rect x=\"" << num(lx) << "\" y=\"" << num(ly - 12) << "\" width=\"13\" height=\"12\" fill=\"#96af82\"/>"
        << "<rect x=\"" << num(lx + 13) << "\" y=\"" << num(ly - 12)
        << "\" width=\"13\" height=\"12\" fill=\"#f0f5d2\"/>\n"
        << "<text x=\"" << num(lx + 34) << "\" y=\"" << num(ly) << "\">terrain, low to high</text>\n";
    ly += 22;
    svg << "<text x=\"" << num(lx) << "\" y=\"" << num(ly) << "\" fill=\"#555555\">x to the right, z down</text>\n"
        << "</g>\n</svg>\n";

    // Closing before the test flushes the buffer, so one check covers a failed open, write or
    // flush.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << svg.str();
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace vandu::sim
