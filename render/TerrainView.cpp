/*
 * Draws a height map as square tiles at several levels of detail and answers where a ray meets the
 * ground or how high the ground is. Loading reads the configuration, measures for each tile how
 * far its coarser levels stray from the true heights, and registers the view as a listener of the
 * scene manager. Before a camera's picture is made, that listener picks a level per tile from
 * distance and error, building a mesh the first time it is wanted. The ray and height queries read
 * the height map alone, not the meshes, so the level on show does not change their answers.
 */
#include "render/TerrainView.h"

#include <optional>

#include "base/RegularFile.h"

#include <OgreException.h>
#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace vandu {

namespace {

void addProblem(std::string& problems, const std::string& problem) {
    problems += (problems.empty() ? "" : "; ") + problem;
}

// A number of "terrain.cfg" that only the picture uses, read by the same
// rule as the rest of the file: "key value" split at the first tab, ':' or
// '='. 0 when missing or not a number.
double readNumber(const std::string& path, const std::string& key) {
    std::string text;
    // The file is read again for each key asked for, and a file that cannot be read counts as a
    // missing key.
    if (readRegularFile(path, TerrainConfig::maxFileBytes, text) != FileReadStatus::Read) return 0.0;
    std::istringstream file(text);
    for (std::string line; std::getline(file, line);) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t split = line.find_first_of("\t:=");
        if (split == std::string::npos) continue;
        std::string name = line.substr(0, split);
        // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase
        // empties the string instead of throwing.
        name.erase(name.find_last_not_of(" \t\r") + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        if (name != key) continue;
        // The first line with the key decides, even when its value does not parse and so gives 0.
        const double value = Ogre::StringConverter::parseReal(line.substr(split + 1), 0.0f);
        return std::isfinite(value) ? value : 0.0;
    }
    return 0.0;
}

// Finds a picture of the configuration by name: in the resource locations,
// else next to the configuration file (that folder then becomes a location
// of the default group). False when it is nowhere.
bool findPicture(const std::string& name, const std::string& folder) {
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    if (name.empty()) return false;
    if (resources.resourceExistsInAnyGroup(name)) return true;
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // A folder that is already a location of the group was covered by the search above, so looking
    // there again could find nothing new.
    if (folder.empty() || resources.resourceLocationExists(folder, group)) return false;
    try {
        resources.addResourceLocation(folder, "FileSystem", group);
    } catch (const Ogre::Exception&) {
        return false;
    }
    return resources.resourceExistsInAnyGroup(name);
}

// Ray-triangle intersection (both faces); t is the ray parameter.
bool hitTriangle(const double o[3], const double d[3], const double a[3], const double b[3], const double c[3],
                 double& t) {
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    // A determinant near zero means that the ray runs parallel to the triangle or that the
    // triangle has no area; dividing by it would give meaningless weights.
    if (std::fabs(det) < 1e-12) return false;
    const double inv = 1.0 / det;
    const double s[3] = {o[0] - a[0], o[1] - a[1], o[2] - a[2]};
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
    // The small slack lets a ray through the edge shared by two triangles count for at least one
    // of them; with exact limits rounding could make it slip between both.
    const double tolerance = 1e-9;
    if (u < -tolerance || u > 1.0 + tolerance) return false;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
    if (v < -tolerance || u + v > 1.0 + tolerance) return false;
    t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    return t >= 0.0;
}

}  // namespace

// Unloading works through the scene manager given to load, so that manager must still exist here
// unless unload or forget has already let go of it.
TerrainView::~TerrainView() { unload(); }

// The result false means that there is no terrain to show and error says why. With true, error may
// still be filled with notes, such as a missing picture or ground drawn flat, and it is left
// untouched when there is nothing to report.
bool TerrainView::load(Ogre::SceneManager& sceneManager, const std::string& terrainCfg, std::string& error) {
    // The earlier tiles go first, while sceneManager_ still names the manager that made them.
    unload();
    config_ = TerrainConfig();
    heights_ = TerrainHeightMap();
    std::string unreadable;
    if (!TerrainConfig::load(terrainCfg, config_, &unreadable)) {
        error = unreadable.empty() ? "cannot read the terrain configuration " + terrainCfg : unreadable;
        return false;
    }
    std::string problem;
    // A failed build is fatal only if it also leaves the height map unusable; a usable one is
    // drawn and the problem passed on as a note.
    if (!heights_.build(config_, problem) && !heights_.isUsable()) {
        error = problem;
        return false;
    }
    if (heights_.isUsable() && !problem.empty()) problem = "terrain drawn flat: " + problem;
    // The extremes over all nodes give the height range of the tile bounds and of the box that
    // intersect clips its ray to.
    lowest_ = std::numeric_limits<double>::max();
    highest_ = std::numeric_limits<double>::lowest();
    const int nodes = heights_.cells() + 1;
    for (int j = 0; j < nodes; ++j)
        for (int i = 0; i < nodes; ++i) {
            lowest_ = std::min(lowest_, node(i, j));
            highest_ = std::max(highest_, node(i, j));
        }
    // The detail picture repeats "DetailTile" times per tile of "TileSize"
    // nodes, as terrain configurations count it.
    const double detailTile = readNumber(terrainCfg, "DetailTile");
    const double tileSize = readNumber(terrainCfg, "TileSize");
    // TileSize counts nodes and a tile has one cell fewer. With a TileSize of 33, a DetailTile of
    // 4 and 128 cells per side, the detail picture repeats 4 * 128 / 32 = 16 times across the
    // terrain.
    const double tileCellsOfFile = tileSize > 1.0 ? tileSize - 1.0 : double(tileCells);
    detailRepeats_ = detailTile > 0.0 ? detailTile * heights_.cells() / tileCellsOfFile : 1.0;
    const double pixelError = readNumber(terrainCfg, "MaxPixelError");
    pixelError_ = pixelError > 0.0 ? std::clamp(pixelError, minPixelError, maxPixelError) : defaultPixelError;

    // Set only after the failing exits, so a failed load leaves nothing for unload to take out of
    // the scene.
    sceneManager_ = &sceneManager;
    buildMaterial(problem);
    node_ = sceneManager.getRootSceneNode()->createChildSceneNode(nodeName);
    const int cells = heights_.cells();
    const double s = heights_.spacing();
    // Rounded up, so cells left over at the far side get a narrower tile. Were tileCells 32, a
    // side of 100 cells would give 131 / 32 = 4 tiles, the last 4 cells wide.
    const int perSide = (cells + tileCells - 1) / tileCells;
    for (int j = 0; j < cells; j += tileCells)
        for (int i = 0; i < cells; i += tileCells) {
            Tile tile;
            tile.firstI = i;
            tile.firstJ = j;
            tile.cellsI = std::min(tileCells, cells - i);
            tile.cellsJ = std::min(tileCells, cells - j);
            tile.bounds = Ogre::AxisAlignedBox(Ogre::Real(i * s), Ogre::Real(lowest_), Ogre::Real(j * s),
                                               Ogre::Real((i + tile.cellsI) * s), Ogre::Real(highest_),
                                               Ogre::Real((j + tile.cellsJ) * s));
            // Level 0 draws each node at its own height, so only the coarser levels have an error
            // to measure.
            for (int level = 1; level < detailLevels; ++level) tile.errors[level] = surfaceError(tile, level);
            // Tiles are stored row by row with i running fastest; worstError below and tileIndex
            // compute positions from that order.
            tiles_.push_back(tile);
        }
    // Along a shared edge two tiles' surfaces stray apart by at most the sum
    // of their errors: a skirt that deep, and a little more, closes any
    // seam. No deeper: below the ground a skirt is still filled wherever it
    // is drawn before the surface in front of it.
    auto worstError = [&](int ti, int tj) {
        // Places beyond the border count as error 0, so tiles at the edge need no case of their
        // own.
        if (ti < 0 || tj < 0 || ti >= perSide || tj >= perSide) return 0.0;
        const Tile& tile = tiles_[std::size_t(tj) * std::size_t(perSide) + std::size_t(ti)];
        return *std::max_element(std::begin(tile.errors), std::end(tile.errors));
    };
    const double margin = 0.5 * s;
    for (int tj = 0; tj < perSide; ++tj)
        for (int ti = 0; ti < perSide; ++ti) {
            double neighbours = 0.0;
            // The tile itself is among the nine looked at, so the depth is at least twice its own
            // error plus the margin. An own error of 2, a worst neighbour of 3 and a spacing of 10
            // give 2 + 3 + 5 = 10.
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) neighbours = std::max(neighbours, worstError(ti + di, tj + dj));
            tiles_[std::size_t(tj) * std::size_t(perSide) + std::size_t(ti)].seamDepth =
                worstError(ti, tj) + neighbours + margin;
        }
    // Registered last, so the callback finds the node and the complete tile list. No mesh exists
    // yet; the first frames build what they need.
    sceneManager.addListener(this);
    if (!problem.empty()) error = problem;
    return true;
}

void TerrainView::buildMaterial(std::string& error) {
    auto& materials = Ogre::MaterialManager::getSingleton();
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::MaterialPtr material = materials.getByName(materialName, group);
    // The material outlives a load and is used again by name, so its texture units are cleared
    // below; otherwise each load would stack further pictures on it.
    if (!material) material = materials.create(materialName, group);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->removeAllTextureUnitStates();
    pass->setAmbient(Ogre::ColourValue(0.8f, 0.8f, 0.8f, 1));
    pass->setDiffuse(Ogre::ColourValue(1, 1, 1, 1));
    pass->setSpecular(Ogre::ColourValue(0, 0, 0, 1));
    pass->setLightingEnabled(true);
    if (findPicture(config_.worldTexture, config_.folder)) {
        // Texture coordinate set 0 spans the whole terrain once and set 1 carries the repeats. The
        // two numbers must match the order of the textureCoord calls in buildTile.
        Ogre::TextureUnitState* world = pass->createTextureUnitState(config_.worldTexture, 0);
        // Clamping keeps filtering at the terrain's border from mixing in the picture's opposite
        // edge.
        world->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    } else {
        addProblem(error, "terrain texture \"" + config_.worldTexture + "\" not found");
    }
    if (!config_.detailTexture.empty()) {
        if (findPicture(config_.detailTexture, config_.folder)) {
            Ogre::TextureUnitState* detail = pass->createTextureUnitState(config_.detailTexture, 1);
            detail->setColourOperation(Ogre::LBO_MODULATE);
        } else {
            addProblem(error, "terrain detail texture \"" + config_.detailTexture + "\" not found");
        }
    }
    material->load();
}

std::vector<int> TerrainView::levelNodes(int first, int cells, int level) const {
    // Every step-th node, and the tile's last.
    const int step = 1 << level;
    std::vector<int> nodes;
    // A tile from node 32 with 10 cells gives 32, 36, 40 and 42 at level 2. The last node is added
    // apart so that the tile reaches its neighbour whatever the step; since k stays below cells,
    // it is not entered twice.
    for (int k = 0; k < cells; k += step) nodes.push_back(first + k);
    nodes.push_back(first + cells);
    return nodes;
}

// Gives the largest height difference, over the nodes of the tile, between the true ground and the
// surface drawn at this level. levelFor turns it into pixels and load into skirt depths.
double TerrainView::surfaceError(const Tile& area, int level) const {
    const std::vector<int> is = levelNodes(area.firstI, area.cellsI, level);
    const std::vector<int> js = levelNodes(area.firstJ, area.cellsJ, level);
    double worst = 0.0;
    // Each large cell is cut as the small ones are: the triangle (i0, j0)
    // (i1, j0) (i0, j1) where u + v <= 1, the other one beyond.
    for (std::size_t b = 0; b + 1 < js.size(); ++b)
        for (std::size_t a = 0; a + 1 < is.size(); ++a) {
            const int i0 = is[a], i1 = is[a + 1], j0 = js[b], j1 = js[b + 1];
            const double h00 = node(i0, j0), h10 = node(i1, j0), h01 = node(i0, j1), h11 = node(i1, j1);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const double u = double(i - i0) / (i1 - i0), v = double(j - j0) / (j1 - j0);
                    // With h00 = 0, h10 = 4 and h01 = 0, the middle of the cell (u = v = 0.5) is
                    // drawn at 0 + 0.5 * 4 + 0 = 2; a node of height 5 there makes an error of 3.
                    const double drawn = u + v <= 1.0 ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                                      : h11 + (1.0 - u) * (h01 - h11) + (1.0 - v) * (h10 - h11);
                    worst = std::max(worst, std::fabs(node(i, j) - drawn));
                }
        }
    return worst;
}

// Makes one mesh of two sections, the surface and the skirt around it. The name holds tile and
// level, and the scene manager accepts a name only once, so levelOf has to keep the result instead
// of calling again.
Ogre::ManualObject* TerrainView::buildTile(const Tile& area, int level) {
    const int firstI = area.firstI, firstJ = area.firstJ;
    const double s = heights_.spacing();
    const double side = heights_.sideLength();
    const std::vector<int> is = levelNodes(area.firstI, area.cellsI, level);
    const std::vector<int> js = levelNodes(area.firstJ, area.cellsJ, level);

    Ogre::ManualObject* tile = sceneManager_->createManualObject(tilePrefix + std::to_string(firstI / tileCells) + "_" +
                                                                 std::to_string(firstJ / tileCells) + "_" +
                                                                 std::to_string(level));
    tile->estimateVertexCount(is.size() * js.size());
    tile->estimateIndexCount((is.size() - 1) * (js.size() - 1) * 6);
    const std::string group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    auto vertex = [&](int i, int j, double y) {
        tile->position(float(i * s), float(y), float(j * s));
        // Normal of the surface y = h(x, z) from the neighbours' heights.
        const int left = std::max(i - 1, 0), right = std::min(i + 1, heights_.cells());
        const int back = std::max(j - 1, 0), front = std::min(j + 1, heights_.cells());
        // Heights of 10 and 14 on either side of a node, with a spacing of 5, give a slope of 4 /
        // 10 = 0.4 and so a normal leaning to -0.4 in x before it is normalised.
        const double dx = (node(right, j) - node(left, j)) / ((right - left) * s);
        const double dz = (node(i, front) - node(i, back)) / ((front - back) * s);
        Ogre::Vector3 normal(float(-dx), 1.0f, float(-dz));
        normal.normalise();
        tile->normal(normal);
        const float u = float(i * s / side), v = float(j * s / side);
        tile->textureCoord(u, v);
        tile->textureCoord(float(u * detailRepeats_), float(v * detailRepeats_));
    };

    tile->begin(materialName, Ogre::RenderOperation::OT_TRIANGLE_LIST, group);
    for (int j : js)
        for (int i : is) vertex(i, j, node(i, j));
    // The two triangles of a cell as the physics has them: (i, j) (i+1, j)
    // (i, j+1) and (i+1, j) (i+1, j+1) (i, j+1), wound to face up.
    const Ogre::uint32 row = Ogre::uint32(is.size());
    for (std::size_t b = 0; b + 1 < js.size(); ++b)
        for (std::size_t a = 0; a + 1 < is.size(); ++a) {
            // Index of the cell's first corner, as vertices were added row by row. With 3 nodes in
            // a row, cell a = 1, b = 1 starts at 4 and gives the triangles 4, 7, 5 and 5, 7, 8.
            const Ogre::uint32 v = Ogre::uint32(b) * row + Ogre::uint32(a);
            tile->triangle(v, v + row, v + 1);
            tile->triangle(v + 1, v + row, v + row + 1);
        }
    tile->end();

    // The skirt: a wall hanging from the four edges, seen from both sides.
    const double depth = area.seamDepth;
    // The outline runs once round the tile and ends on the node it started from, which closes the
    // wall. For 3 by 3 nodes that is 3 + 2 + 2 + 2 = 9 entries and 8 wall pieces.
    std::vector<std::pair<int, int>> edge;
    for (int i : is) edge.emplace_back(i, js.front());
    for (std::size_t b = 1; b < js.size(); ++b) edge.emplace_back(is.back(), js[b]);
    // Testing before decrementing lets the unsigned index reach 0 and stop there without wrapping
    // round.
    for (std::size_t a = is.size() - 1; a-- > 0;) edge.emplace_back(is[a], js.back());
    for (std::size_t b = js.size() - 1; b-- > 0;) edge.emplace_back(is.front(), js[b]);
    tile->begin(materialName, Ogre::RenderOperation::OT_TRIANGLE_LIST, group);
    for (const auto& [i, j] : edge) {
        // Both ends of the wall take the normal and texture coordinates of the surface node, so a
        // visible strip of skirt has the colour of the ground above it.
        vertex(i, j, node(i, j));
        vertex(i, j, node(i, j) - depth);
    }
    for (Ogre::uint32 k = 0; k + 1 < Ogre::uint32(edge.size()); ++k) {
        // Indices start again at 0 in a new section, and the vertices lie in pairs of top and
        // bottom. The last two triangles repeat the first two with opposite winding, because back
        // faces are culled.
        const Ogre::uint32 top = 2 * k, bottom = top + 1, nextTop = top + 2, nextBottom = top + 3;
        tile->triangle(top, bottom, nextTop);
        tile->triangle(nextTop, bottom, nextBottom);
        tile->triangle(top, nextTop, bottom);
        tile->triangle(nextTop, nextBottom, bottom);
    }
    tile->end();
    return tile;
}

// Builds a level on first use and keeps it until the tiles are let go. A new mesh starts hidden;
// showLevelsFor alone decides what is seen. The level must lie within range, which callers ensure.
Ogre::ManualObject* TerrainView::levelOf(Tile& tile, int level) {
    if (tile.levels[level] == nullptr) {
        Ogre::ManualObject* built = buildTile(tile, level);
        built->setVisible(false);
        // Drawn after the scene's other (opaque) objects: ground hidden
        // behind the maze, robots and obstacles then fails the depth test
        // before it is textured, which a software rasteriser feels.
        built->setRenderQueueGroup(Ogre::RENDER_QUEUE_6);
        // A node of its own: the camera culls scene nodes, not the objects
        // on one node.
        if (tile.node == nullptr) tile.node = node_->createChildSceneNode();
        tile.node->attachObject(built);
        tile.levels[level] = built;
    }
    return tile.levels[level];
}

// Builds the finest mesh of each tile that lacks it, which can be costly on a large terrain. The
// scene manager owns the objects, so the pointers end with unload.
std::vector<Ogre::ManualObject*> TerrainView::tiles() {
    std::vector<Ogre::ManualObject*> full;
    for (Tile& tile : tiles_) full.push_back(levelOf(tile, 0));
    return full;
}

std::optional<std::size_t> TerrainView::tileIndex(int ti, int tj, int level) const {
    const int perSide = (heights_.cells() + tileCells - 1) / tileCells;
    if (ti < 0 || tj < 0 || ti >= perSide || tj >= perSide || level < 0 || level >= detailLevels) return std::nullopt;
    const std::size_t index = std::size_t(tj) * std::size_t(perSide) + std::size_t(ti);
    // The height map survives forget and a cleared scene while the tile list does not, so the grid
    // limits alone would let an index run past an empty list.
    if (index >= tiles_.size()) return std::nullopt;
    return index;
}

Ogre::ManualObject* TerrainView::tile(int ti, int tj, int level) {
    const std::optional<std::size_t> index = tileIndex(ti, tj, level);
    return index ? levelOf(tiles_[*index], level) : nullptr;
}

double TerrainView::levelError(int ti, int tj, int level) const {
    const std::optional<std::size_t> index = tileIndex(ti, tj, level);
    // Real errors are zero or more, so -1 can only mean that there is no such tile or level.
    return index ? tiles_[*index].errors[level] : -1.0;
}

int TerrainView::levelFor(const double (&errors)[detailLevels], double distance, double projection,
                          double pixelError) {
    // An error e at distance d covers e * projection / d pixels.
    const double allowed = pixelError * std::max(distance, 0.0);
    // The search starts at the coarsest level, so the cheapest one that fits wins. At distance 0
    // only a level without error fits, and flat ground therefore stays coarse even close by.
    for (int level = detailLevels - 1; level > 0; --level)
        if (errors[level] * projection <= allowed + 1e-9) return level;
    return 0;
}

void TerrainView::showLevelsFor(const Ogre::Vector3& eye, double projection) {
    for (Tile& tile : tiles_) {
        const int level = levelFor(tile.errors, tile.bounds.distance(eye), projection, pixelError_);
        if (level == tile.shown) continue;
        // The new level is fetched before the old one is hidden, and shown follows both, so a tile
        // has one visible level at a time. A negative shown means that none is visible yet.
        Ogre::ManualObject* next = levelOf(tile, level);
        if (tile.shown >= 0) tile.levels[tile.shown]->setVisible(false);
        next->setVisible(true);
        tile.shown = level;
    }
}

void TerrainView::preUpdateSceneGraph(Ogre::SceneManager* source, Ogre::Camera* camera) {
    // A scene cleared under the view took the tiles with it.
    if (node_ == nullptr || source == nullptr || !source->hasSceneNode(nodeName)) {
        // The engine objects are already gone, so the pointers are dropped and nothing is
        // destroyed. sceneManager_ stays set, which lets unload still remove the listener.
        tiles_.clear();
        node_ = nullptr;
        return;
    }
    if (camera == nullptr) return;
    double projection = defaultProjection;
    const Ogre::Viewport* viewport = camera->getViewport();
    const double halfField = camera->getFOVy().valueRadians() * 0.5;
    if (viewport != nullptr && viewport->getActualHeight() > 0 && halfField > 0.0)
        projection = viewport->getActualHeight() / (2.0 * std::tan(halfField));
    showLevelsFor(camera->getDerivedPosition(), projection);
}

void TerrainView::unload() {
    if (sceneManager_ != nullptr) {
        // The callback is taken out first, then the meshes and after them their nodes, so no step
        // meets a pointer to something already destroyed.
        sceneManager_->removeListener(this);
        for (Tile& tile : tiles_)
            for (Ogre::ManualObject* level : tile.levels)
                if (level != nullptr) sceneManager_->destroyManualObject(level);
        if (node_ != nullptr) {
            node_->removeAndDestroyAllChildren();
            sceneManager_->destroySceneNode(node_);
        }
    }
    forget();
}

// Drops the pointers without touching the engine. The height map stays, so height and ray queries
// keep working.
void TerrainView::forget() {
    tiles_.clear();
    node_ = nullptr;
    sceneManager_ = nullptr;
}

// Cuts the cell along the same diagonal as the drawn mesh and returns the nearer hit if both
// triangles are met. It reads nodes i + 1 and j + 1, so i and j must be below the cell count.
bool TerrainView::hitCell(int i, int j, const double o[3], const double d[3], double& t) const {
    const double s = heights_.spacing();
    const double p00[3] = {i * s, node(i, j), j * s};
    const double p10[3] = {(i + 1) * s, node(i + 1, j), j * s};
    const double p01[3] = {i * s, node(i, j + 1), (j + 1) * s};
    const double p11[3] = {(i + 1) * s, node(i + 1, j + 1), (j + 1) * s};
    double first = 0.0, second = 0.0;
    const bool hitFirst = hitTriangle(o, d, p00, p10, p01, first);
    const bool hitSecond = hitTriangle(o, d, p10, p11, p01, second);
    if (!hitFirst && !hitSecond) return false;
    t = hitFirst && hitSecond ? std::min(first, second) : (hitFirst ? first : second);
    return true;
}

double TerrainView::groundHeight(double x, double z) const {
    // Clamping would let NaN through, so it is sorted out here. Finite points outside the terrain
    // get the height at the nearest border point.
    if (!heights_.isUsable() || !std::isfinite(x) || !std::isfinite(z)) return 0.0;
    const double side = heights_.sideLength();
    return heights_.heightAt(std::clamp(x, 0.0, side), std::clamp(z, 0.0, side)).value_or(0.0);
}

bool TerrainView::nearestToSight(const Ogre::Ray& ray, Ogre::Vector3& point) const {
    if (!heights_.isUsable()) return false;
    const Ogre::Vector3 eye = ray.getOrigin();
    const Ogre::Vector3 sight = ray.getDirection().normalisedCopy();
    // One sum tests all three coordinates, since an infinite or NaN part makes it non-finite. A
    // zero direction stays zero when normalised and has no angle to compare.
    if (!std::isfinite(eye.x + eye.y + eye.z) || sight.isZeroLength()) return false;
    const double side = heights_.sideLength();
    // How nearly the direction from the eye to (x, z) on the ground follows
    // the sight: the cosine of the angle between them.
    auto nearness = [&](double x, double z) {
        const Ogre::Vector3 toGround = Ogre::Vector3(Ogre::Real(x), Ogre::Real(groundHeight(x, z)), Ogre::Real(z)) - eye;
        const Ogre::Real length = toGround.length();
        // Cosines go no lower than -1, so -2 ranks a ground point lying at the eye behind any
        // other, yet still above the starting value of -3.
        return length > 0 ? double(toGround.dotProduct(sight) / length) : -2.0;
    };
    // A grid over the square, then finer grids around the best point.
    int steps = 64;
    double bestX = 0.0, bestZ = 0.0, best = -3.0;
    double centreX = side * 0.5, centreZ = side * 0.5, reach = side * 0.5;
    for (int round = 0; round < 5; ++round) {
        const double step = 2.0 * reach / steps;
        for (int a = 0; a <= steps; ++a) {
            for (int b = 0; b <= steps; ++b) {
                const double x = std::clamp(centreX - reach + a * step, 0.0, side);
                const double z = std::clamp(centreZ - reach + b * step, 0.0, side);
                const double value = nearness(x, z);
                if (value > best) {
                    best = value;
                    bestX = x;
                    bestZ = z;
                }
            }
        }
        centreX = bestX;
        centreZ = bestZ;
        // The next grid reaches two steps to each side of the best point in 16 parts, so its step
        // is a quarter of the last. A side of 1024 is searched in steps of 16, 4, 1, 0.25 and
        // 0.0625.
        reach = 2.0 * step;
        steps = 16;
    }
    point = Ogre::Vector3(Ogre::Real(bestX), Ogre::Real(groundHeight(bestX, bestZ)), Ogre::Real(bestZ));
    return true;
}

bool TerrainView::intersect(const Ogre::Ray& ray, Ogre::Vector3& point) const {
    if (!heights_.isUsable()) return false;
    const Ogre::Vector3& origin = ray.getOrigin();
    const Ogre::Vector3& direction = ray.getDirection();
    const double o[3] = {origin.x, origin.y, origin.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    if (!std::isfinite(o[0] + o[1] + o[2] + d[0] + d[1] + d[2])) return false;

    // The part of the ray inside the terrain's box.
    const double side = heights_.sideLength();
    const double low[3] = {0.0, lowest_, 0.0}, high[3] = {side, highest_, side};
    // Starting at 0 rather than at the box keeps ground behind the eye out, and an eye inside the
    // box begins where it is.
    double enter = 0.0, leave = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces never crosses them, so it is either between them all
        // along or misses the box; dividing by zero is avoided too.
        if (d[axis] == 0.0) {
            if (o[axis] < low[axis] || o[axis] > high[axis]) return false;
            continue;
        }
        double t0 = (low[axis] - o[axis]) / d[axis], t1 = (high[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }

    // Walk the cells under that part in the order the ray crosses them.
    const double s = heights_.spacing();
    const int last = heights_.cells() - 1;
    const double startX = o[0] + d[0] * enter, startZ = o[2] + d[2] * enter;
    // A ray entering exactly at the far side gives a cell index one too high, and rounding can
    // give -1; both are brought back to a border cell.
    int i = std::clamp(int(std::floor(startX / s)), 0, last);
    int j = std::clamp(int(std::floor(startZ / s)), 0, last);
    const double infinity = std::numeric_limits<double>::infinity();
    const int stepI = d[0] > 0 ? 1 : (d[0] < 0 ? -1 : 0);
    const int stepJ = d[2] > 0 ? 1 : (d[2] < 0 ? -1 : 0);
    // The ray parameter at which the next cell border in x is crossed. From x = 3 with direction 2
    // and spacing 10 that is 7 / 2 = 3.5, and deltaX = 5 puts the one after at 8.5. Without
    // movement along the axis it is infinite, so that axis is not stepped.
    double nextX = stepI > 0 ? ((i + 1) * s - o[0]) / d[0] : (stepI < 0 ? (i * s - o[0]) / d[0] : infinity);
    double nextZ = stepJ > 0 ? ((j + 1) * s - o[2]) / d[2] : (stepJ < 0 ? (j * s - o[2]) / d[2] : infinity);
    const double deltaX = stepI != 0 ? s / std::fabs(d[0]) : infinity;
    const double deltaZ = stepJ != 0 ? s / std::fabs(d[2]) : infinity;
    double cellEnter = enter;
    for (;;) {
        const double cellLeave = std::min({nextX, nextZ, leave});
        // Skip cells the ray passes wholly above or below.
        const double y0 = o[1] + d[1] * cellEnter, y1 = o[1] + d[1] * cellLeave;
        const double cellLow = std::min({node(i, j), node(i + 1, j), node(i, j + 1), node(i + 1, j + 1)});
        const double cellHigh = std::max({node(i, j), node(i + 1, j), node(i, j + 1), node(i + 1, j + 1)});
        double t = 0.0;
        // The slack keeps rounding from skipping a cell that the ray only grazes. As cells come in
        // the order of the ray, the first hit ends the search.
        if (!(std::min(y0, y1) > cellHigh + 1e-6 || std::max(y0, y1) < cellLow - 1e-6) && hitCell(i, j, o, d, t)) {
            point = Ogre::Vector3(Ogre::Real(o[0] + d[0] * t), Ogre::Real(o[1] + d[1] * t),
                                  Ogre::Real(o[2] + d[2] * t));
            return true;
        }
        // The ray has left the box here. This also ends the loop for a vertical ray, which stays
        // in its one cell.
        if (cellLeave >= leave) return false;
        // A ray through a cell corner steps in z first and then in x at the same parameter, so no
        // diagonal step is needed.
        if (nextX < nextZ) {
            i += stepI;
            cellEnter = nextX;
            nextX += deltaX;
        } else {
            j += stepJ;
            cellEnter = nextZ;
            nextZ += deltaZ;
        }
        if (i < 0 || i > last || j < 0 || j > last) return false;
    }
}

}  // namespace vandu
