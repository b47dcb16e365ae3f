#include "physics/TerrainShape.h"

#include "physics/TerrainInterpolation.h"

#include "physics/CollisionSpace.h"
#include "physics/RestingContacts.h"
#include "physics/TerrainHeightSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace vandu {

namespace {

// The collider's extra depth under the lowest node, so that fast shapes do
// not slip through between two steps.
constexpr double floorThickness = 10.0;

// Up to 1025 x 1025 nodes (8 MB) the node heights are kept.
constexpr std::size_t largestKeptNodeCount = 1025u * 1025u;

// Serial numbers of terrain heights, unique in the process.
unsigned long nextHeightsSerial() {
    static std::atomic<unsigned long> next{1};
    return next++;
}

}  // namespace

std::unique_ptr<TerrainShape> TerrainShape::create(const std::string& configPath,
                                                   CollisionSpace* space, std::string& error) {
    TerrainConfig config;
    std::string problem;
    if (!TerrainConfig::load(configPath, config, &problem)) {
        error = problem.empty() ? "cannot read the terrain configuration " + configPath : problem;
        return nullptr;
    }
    TerrainHeightMap map;
    error.clear();
    map.build(config, error);
    if (!map.isUsable()) {
        return nullptr;
    }
    dHeightfieldDataID data = dGeomHeightfieldDataCreate();
    return std::unique_ptr<TerrainShape>(
        new TerrainShape(std::move(config), std::move(map), data, space));
}

TerrainShape::TerrainShape(TerrainConfig config, TerrainHeightMap map, dHeightfieldDataID data,
                           CollisionSpace* space)
    : CollisionShape(dCreateHeightfield(space ? space->id() : nullptr, data, 1)),
      config_(std::move(config)),
      map_(std::move(map)),
      data_(data),
      heightsSerial_(nextHeightsSerial()) {
    const double side = map_.sideLength();
    const int nodes = map_.cells() + 1;
    dGeomHeightfieldDataBuildCallback(data_, this, &TerrainShape::nodeHeight, side, side, nodes,
                                      nodes, 1.0, 0.0, floorThickness, 0);
    dGeomHeightfieldDataSetBounds(data_, std::min(0.0, map_.maxHeight()),
                                  std::max(0.0, map_.maxHeight()));
    // ODE centres its height field on the geometry's position; ours starts
    // at the origin.
    dGeomSetPosition(geometry(), side / 2, 0, side / 2);
}

TerrainShape::~TerrainShape() { dGeomHeightfieldDataDestroy(data_); }

dReal TerrainShape::nodeHeight(void* shape, int x, int z) {
    return static_cast<TerrainShape*>(shape)->sourceHeight(x, z);
}

namespace {

// Where node index lies along a side, as the single-precision coordinate the
// height source is asked at. i * spacing, and its rounding to float, may
// land just past the side's end when the side is not a whole number of
// cells; the last row and column must stay on the terrain.
Ogre::Real nodeCoordinate(int index, double spacing, double side) {
    Ogre::Real at = static_cast<Ogre::Real>(std::min(index * spacing, side));
    while (static_cast<double>(at) > side) {
        at = std::nextafter(at, Ogre::Real(0));
    }
    return at;
}

// The height the source's downward ray starts from: above every node, a
// negative "MaxHeight" included, with room for rounding.
Ogre::Real rayStart(double maxHeight) {
    const double top = std::max(0.0, maxHeight);
    return static_cast<Ogre::Real>(top + 1e-4 * (1.0 + top));
}

}  // namespace

void TerrainShape::setHeightSource(TerrainHeightSource* source) {
    source_ = source;
    heightsSerial_ = nextHeightsSerial();
    nodeHeights_.clear();
    const std::size_t nodes = static_cast<std::size_t>(map_.cells()) + 1;
    if (source_ && nodes * nodes <= largestKeptNodeCount) {
        nodeHeights_.assign(nodes * nodes, std::numeric_limits<double>::quiet_NaN());
    }
}

double TerrainShape::sourceHeight(int i, int j) const {
    if (!source_) {
        return 0.0;
    }
    const int nodes = map_.cells() + 1;
    if (nodeHeights_.empty() || i < 0 || j < 0 || i >= nodes || j >= nodes) {
        return askSource(i, j);
    }
    double& kept = nodeHeights_[static_cast<std::size_t>(j) * static_cast<std::size_t>(nodes) +
                                static_cast<std::size_t>(i)];
    if (std::isnan(kept)) {
        kept = askSource(i, j);
    }
    return kept;
}

double TerrainShape::askSource(int i, int j) const {
    const double spacing = map_.spacing();
    const double side = map_.sideLength();
    return source_->heightAt(Ogre::Vector3(nodeCoordinate(i, spacing, side),
                                           rayStart(map_.maxHeight()),
                                           nodeCoordinate(j, spacing, side)));
}

double TerrainShape::heightAt(const Ogre::Vector3& p) const {
    const auto height = map_.heightAt(p.x, p.z);
    if (height && *height <= p.y) {
        return *height;
    }
    return p.y;
}

double TerrainShape::surfaceHeight(double x, double z) const {
    return interpolateTerrainHeight(x, z, map_.spacing(), map_.cells(),
                                    [this](int i, int j) { return sourceHeight(i, j); });
}

int TerrainShape::findContacts(CollisionShape& other, dContactGeom* out, int max, int stride) {
    dReal box[6];
    dGeomGetAABB(other.geometry(), box);
    // A box that is not a number would pass every comparison below.
    for (const dReal bound : box) {
        if (!std::isfinite(bound)) {
            return 0;
        }
    }
    if (!other.rests()) {
        return searchContacts(other, box, out, max, stride);
    }
    RestingContacts& resting = other.restingContacts();
    const RestingContacts::Placement placement = RestingContacts::placementOf(other.geometry());
    if (resting.matches(placement, heightsSerial_, max)) {
        return resting.copyTo(out, stride);
    }
    const int found = searchContacts(other, box, out, max, stride);
    resting.keep(placement, heightsSerial_, max, out, found, stride);
    return found;
}

int TerrainShape::searchContacts(CollisionShape& other, const dReal* box, dContactGeom* out,
                                 int max, int stride) {
    const double spacing = map_.spacing();
    const int cells = map_.cells();
    const double firstI = std::max(0.0, std::floor(box[0] / spacing));
    const double lastI = std::min(cells - 1.0, std::floor(box[1] / spacing));
    const double firstJ = std::max(0.0, std::floor(box[4] / spacing));
    const double lastJ = std::min(cells - 1.0, std::floor(box[5] / spacing));
    if (!(firstI <= lastI && firstJ <= lastJ) || max < 1) {
        return 0;
    }
    if (dGeomGetClass(other.geometry()) != dRayClass) {
        const double centreX = (box[0] + box[1]) / 2;
        const double centreZ = (box[4] + box[5]) / 2;
        const double centreHeight = surfaceHeight(centreX, centreZ);
        // Clear of the ground at its centre, and maybe everywhere.
        if (box[2] > centreHeight &&
            liesAboveNodes(box[2], static_cast<int>(firstI), static_cast<int>(lastI),
                           static_cast<int>(firstJ), static_cast<int>(lastJ))) {
            return 0;
        }
        // A shape under the surface at its centre column is pushed straight
        // up by one contact, at most half its height deep per step.
        const double submerged = centreHeight - box[3];
        if (submerged > 0.0) {
            dContactGeom& contact = *out;
            contact.pos[0] = centreX;
            contact.pos[1] = box[3];
            contact.pos[2] = centreZ;
            contact.pos[3] = 0;
            contact.normal[0] = 0;
            contact.normal[1] = -1;
            contact.normal[2] = 0;
            contact.normal[3] = 0;
            contact.depth = std::min(submerged, (box[3] - box[2]) / 2);
            contact.g1 = geometry();
            contact.g2 = other.geometry();
            contact.side1 = -1;
            contact.side2 = -1;
            return 1;
        }
    }
    return CollisionShape::findContacts(other, out, max, stride);
}

bool TerrainShape::liesAboveNodes(double bottom, int firstI, int lastI, int firstJ,
                                  int lastJ) const {
    // Without kept heights every node would cost a ray query.
    if (nodeHeights_.empty()) {
        return false;
    }
    // The collider looks at the nodes round the shape's cells and finds
    // nothing when the shape's bottom lies above all of them. One node more
    // on every side than it looks at, and a margin far above rounding, make
    // this a test that can only agree with it.
    const int lastNode = map_.cells();
    double highest = -std::numeric_limits<double>::infinity();
    for (int i = std::max(0, firstI - 1); i <= std::min(lastNode, lastI + 2); ++i) {
        for (int j = std::max(0, firstJ - 1); j <= std::min(lastNode, lastJ + 2); ++j) {
            highest = std::max(highest, sourceHeight(i, j));
        }
    }
    return bottom > highest + 1e-9 * (1.0 + std::fabs(highest));
}

}  // namespace vandu
