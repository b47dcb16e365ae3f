#pragma once

#include "physics/CollisionShape.h"
#include "physics/TerrainConfig.h"
#include "physics/TerrainHeightMap.h"

#include <memory>
#include <string>
#include <vector>

namespace vandu {

class CollisionSpace;
class TerrainHeightSource;

// The terrain as a static collision shape: ODE's height field over the
// terrain square (x and z from 0 to L, n cells of L / n per side), whose node
// heights come from the height source through a callback (0 without one).
// Shapes outside the square get no contacts; a shape lying wholly below the
// surface at its centre gets one upward contact instead of many.
class TerrainShape : public CollisionShape {
public:
    // Null when the configuration cannot be read or describes no terrain;
    // error says why. A missing height-map image leaves a flat terrain and
    // is reported in error too, with a shape made.
    static std::unique_ptr<TerrainShape> create(const std::string& configPath,
                                                CollisionSpace* space, std::string& error);
    ~TerrainShape() override;

    // The source's node heights are kept once asked for: the collider asks
    // for the same few nodes under every shape in every step.
    void setHeightSource(TerrainHeightSource* source);
    // The height under p, as a ray cast straight down from p finds it:
    // with p above the terrain the terrain's height, otherwise (outside the
    // square, or under the surface) p.y itself.
    double heightAt(const Ogre::Vector3& p) const;

    const TerrainConfig& config() const { return config_; }
    const TerrainHeightMap& heightMap() const { return map_; }

protected:
    bool isTerrain() const override { return true; }
    int findContacts(CollisionShape& other, dContactGeom* out, int max, int stride) override;

private:
    TerrainShape(TerrainConfig config, TerrainHeightMap map, dHeightfieldDataID data,
                 CollisionSpace* space);
    static dReal nodeHeight(void* shape, int x, int z);
    // The search itself, without looking at contacts kept for a resting shape.
    int searchContacts(CollisionShape& other, const dReal* bounds, dContactGeom* out, int max,
                       int stride);
    // Whether a shape whose bounds start at bottom and cover cells firstI..
    // lastI along x and firstJ..lastJ along z is clear of the ground: above
    // every kept node height there, so that the collider would find nothing.
    bool liesAboveNodes(double bottom, int firstI, int lastI, int firstJ, int lastJ) const;
    // Height of the collider's surface at (x, z), from the node heights.
    double surfaceHeight(double x, double z) const;
    double sourceHeight(int i, int j) const;
    double askSource(int i, int j) const;

    TerrainConfig config_;
    TerrainHeightMap map_;
    dHeightfieldDataID data_;
    TerrainHeightSource* source_ = nullptr;
    // Node heights from the source, NaN where not asked for yet; empty for a
    // terrain too large to keep them (then every request asks the source).
    mutable std::vector<double> nodeHeights_;
    // Names the heights the collider sees now: a new terrain or another
    // height source gets a new number, so no shape reuses contacts found
    // on other heights.
    unsigned long heightsSerial_;
};

}  // namespace vandu
