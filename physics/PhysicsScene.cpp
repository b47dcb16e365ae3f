/*
 * Owns the physics world and what stands in it, and rebuilds all of it on createWorld. That call
 * comes first: buildTerrain and buildMaze report an error without a world, and both put their
 * shapes into the scene space it makes. Obstacles are added either at their stored position or
 * through freeSpotNear, which probes the world for room. From then on advance or advanceOneStep
 * runs the stepper and lets the nodes follow. Teardown goes the other way, from the obstacles down
 * to the world.
 */
#include "physics/PhysicsScene.h"

#include "model/Obstacle.h"
#include "physics/FiniteValue.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/OverlapProbe.h"
#include "physics/SceneObjects.h"
#include "physics/SettingsValues.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreStringConverter.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vandu {

PhysicsScene::PhysicsScene(Ogre::SceneManager* sceneManager) : sceneManager_(sceneManager) {}

// The maze's node and entity are raw pointers that no member destructor would release, so the
// teardown is called explicitly.
PhysicsScene::~PhysicsScene() { destroyWorld(); }

// Also runs before any maze exists, with both pointers null. They are cleared at the end so that a
// second call does not hand over destroyed objects.
void PhysicsScene::destroyMaze() {
    maze_.reset();
    destroyNode(sceneManager_, mazeNode_);
    destroyEntity(sceneManager_, mazeEntity_);
    mazeNode_ = nullptr;
    mazeEntity_ = nullptr;
}

// The order matters: shapes and bodies go before the space and world they live in, and the stepper
// before the world it refers to.
void PhysicsScene::destroyWorld() {
    obstacles_.clear();
    destroyMaze();
    terrain_.reset();
    stepper_.reset();
    sceneSpace_.reset();
    if (world_) {
        world_->setSensorHost(nullptr);
    }
    world_.reset();
}

void PhysicsScene::createWorld(const Ogre::Vector3& gravity) {
    destroyWorld();
    world_ = std::make_unique<PhysicsWorld>(sceneManager_);
    world_->setGravity(gravity.x, gravity.y, gravity.z);
    world_->setCFM(0.0001);
    world_->setERP(0.8);
    world_->setAutoDisable(true);
    world_->setContactMaxCorrectingVelocity(1.0);
    // contactRule_ is declared before world_ and so outlives each world that points to it. It is
    // not reset here, so its filters carry over to the new world.
    world_->setContactFilter(&contactRule_);
    world_->setSensorHost(this);
    sceneSpace_ = std::make_unique<CollisionSpace>(SpaceKind::Simple, &world_->defaultSpace());
    sceneSpace_->setInternalCollisions(false);
    // terrain_ and maze_ own the shapes in this space, so the space is told not to clean them up
    // itself.
    sceneSpace_->setAutoCleanup(false);
    // Its terrain is no one's: everything stands on it (OverlapProbe).
    sceneSpace_->setOwner("the maze");
    stepper_ = std::make_unique<FixedStepper>(*world_, stepSize);
    stepper_->setStepListener(this);
}

void PhysicsScene::setGravity(double x, double y, double z) {
    // Without a world the value is dropped, not kept for later: createWorld takes its own gravity.
    if (world_) {
        world_->setGravity(x, y, z);
    }
}

bool PhysicsScene::buildTerrain(const std::string& configPath, std::string& error) {
    if (!world_) {
        error = "no physics world for the terrain";
        return false;
    }
    // Assigning alone would build the new terrain while the old one is still in the scene space.
    terrain_.reset();
    terrain_ = TerrainShape::create(configPath, sceneSpace_.get(), error);
    if (!terrain_) {
        return false;
    }
    terrain_->setHeightSource(this);
    return true;
}

std::string PhysicsScene::buildMaze(const std::string& mesh, std::string& error) {
    if (!world_) {
        error = "no physics world for the maze";
        return std::string();
    }
    destroyMaze();
    mazeEntity_ = createEntity(sceneManager_, "plane", mesh, error);
    if (!mazeEntity_) {
        return std::string();
    }
    mazeNode_ = createChildNode(sceneManager_->getRootSceneNode(), "Maze_Node", error);
    if (!mazeNode_) {
        // The entity created above stays in mazeEntity_ and is released by the next destroyMaze.
        return std::string();
    }
    mazeNode_->attachObject(mazeEntity_);
    mazeNode_->yaw(Ogre::Radian(45));
    mazeNode_->setPosition(3000, -1, 3000);
    mazeNode_->_update(true, false);
    // The vertices are read through the node's full transform, so the node must have its final
    // pose by now. The size reported below is therefore that of the turned mesh.
    MeshShapeBuilder builder(mazeEntity_, mazeNode_->_getFullTransform());
    maze_ = builder.createStaticTriangleMesh(sceneSpace_.get());
    const Ogre::Vector3 size = builder.size();
    return "Size: " + Ogre::StringConverter::toString(size.x) + " " +
           Ogre::StringConverter::toString(size.y) + " " +
           Ogre::StringConverter::toString(size.z);
}

PlacedObstacle* PhysicsScene::placeObstacle(Obstacle& obstacle, const Ogre::Vector3& marker,
                                            std::string& message) {
    Ogre::Vector3 at = finiteOr(marker, Ogre::Vector3::ZERO);
    const PlacedObstacle::Kind kind = PlacedObstacle::kindOf(obstacle.type);
    const bool lifted = kind == PlacedObstacle::Kind::Box || kind == PlacedObstacle::Kind::Sphere;
    const Ogre::Vector3 lift = lifted ? Ogre::Vector3(0, obstacleLift, 0) : Ogre::Vector3::ZERO;
    auto placed = PlacedObstacle::create(obstacle, at + lift, message);
    if (placed && placed->space() && world_) {
        // Built first to learn its footprint; built again where it is free.
        const Ogre::Vector3 free = freeSpotNear(at, *placed->space(), at + lift);
        // freeSpotNear returns the marker unchanged when it is free or nothing better is found, so
        // an exact comparison is enough.
        if (free != at) {
            // The first build is removed before the second is made, so the two never stand in the
            // world together. Its message goes too, as the second build reports anew.
            placed.reset();
            message.clear();
            at = free;
            placed = PlacedObstacle::create(obstacle, at + lift, message);
        }
    }
    // The spot is stored without the lift: a box dropped from y = 50 over a marker at y = 0 keeps
    // y = 0. This happens even when nothing could be built.
    obstacle.position = Vector3f{at.x, at.y, at.z};
    if (!placed) {
        return nullptr;
    }
    obstacles_.push_back(std::move(placed));
    // The vector holds pointers, so the returned address stays valid when more obstacles are
    // added, until the world is torn down.
    return obstacles_.back().get();
}

// Takes the stored position as it is, without looking for a free spot, so an obstacle that
// overlapped before does so again.
PlacedObstacle* PhysicsScene::buildObstacle(const Obstacle& obstacle, std::string& message) {
    auto placed = PlacedObstacle::create(obstacle, toVector(obstacle.position), message);
    if (!placed) {
        return nullptr;
    }
    obstacles_.push_back(std::move(placed));
    return obstacles_.back().get();
}

Ogre::Vector3 PhysicsScene::freeSpotNear(const Ogre::Vector3& marker, const CollisionSpace& space,
                                         const Ogre::Vector3& thingPosition) {
    dReal bounds[6];
    if (!world_ || !boundsOf(space, bounds) || !std::isfinite(marker.x + marker.y + marker.z)) {
        return marker;
    }
    // The footprint around the thing's position, and a hand's breadth
    // between it and its neighbours.
    constexpr double gap = 1.0;
    // The gap is shared by both sides: bounds of 10..14 give a width of 5, half a unit more at
    // each end.
    const double width = bounds[1] - bounds[0] + gap;
    const double depth = bounds[5] - bounds[4] + gap;
    const double height = bounds[3] - bounds[2];
    // A thing's position need not be the middle of its shapes. With bounds 10..14 and position 11
    // the offset is 1, and the probe box is shifted by that much from each spot.
    const double offsetX = (bounds[0] + bounds[1]) / 2 - thingPosition.x;
    const double offsetZ = (bounds[4] + bounds[5]) / 2 - thingPosition.z;
    if (!std::isfinite(width + depth + height + offsetX + offsetZ)) {
        return marker;
    }
    // From just above the ground up through where a dropped obstacle starts.
    constexpr double clearance = 0.5;
    // A thing 10 high gives a column of 60, which reaches from 0.5 to 60.5 above the spot.
    const double column = std::max(height, 1.0) + obstacleLift;
    const Ogre::Vector3 size(static_cast<Ogre::Real>(width), static_cast<Ogre::Real>(column),
                             static_cast<Ogre::Real>(depth));
    // The terrain shares the scene space and so the owner name "the maze"; unless ignored, it
    // could make open ground look occupied. Without a terrain the list holds a null, which matches
    // no shape.
    const OverlapProbe probe(*world_, {terrain_ ? terrain_->geometry() : nullptr});
    const double groundAtMarker = groundHeight(marker);
    auto isFree = [&](const Ogre::Vector3& spot) {
        const Ogre::Vector3 centre(static_cast<Ogre::Real>(spot.x + offsetX),
                                   static_cast<Ogre::Real>(spot.y + clearance + column / 2),
                                   static_cast<Ogre::Real>(spot.z + offsetZ));
        return probe.boxIsFree(centre, size, &space);
    };
    if (isFree(marker)) {
        return marker;
    }
    // Rings half a footprint apart, more spots on the wider ones; the first
    // free spot of the nearest ring wins.
    constexpr int rings = 40;
    // For a footprint of 5 by 9 the spacing is 4.5, so ring 2 has radius 9 and 16 spots. Adding 8
    // spots per ring keeps neighbours about 0.79 spacings apart on each ring. The search ends at
    // 40 spacings, here 180, after at most 6560 spots.
    const double spacing = std::max(std::max(width, depth) / 2, 1.0);
    for (int ring = 1; ring <= rings; ++ring) {
        const double radius = ring * spacing;
        const int spots = 8 * ring;
        for (int i = 0; i < spots; ++i) {
            const double angle = 2.0 * Ogre::Math::PI * i / spots;
            Ogre::Vector3 spot(static_cast<Ogre::Real>(marker.x + radius * std::cos(angle)), marker.y,
                               static_cast<Ogre::Real>(marker.z + radius * std::sin(angle)));
            // The marker lies on the ground: so does the spot, where both
            // heights are known.
            const double rise = groundHeight(spot) - groundAtMarker;
            // A height that is unknown at either place makes rise NaN, and the spot keeps the
            // marker's y. Otherwise ground at 3 under the marker and 5 under the spot raises it by
            // 2.
            if (std::isfinite(rise)) {
                spot.y = static_cast<Ogre::Real>(marker.y + rise);
            }
            if (isFree(spot)) {
                return spot;
            }
        }
    }
    return marker;
}

double PhysicsScene::groundHeight(const Ogre::Vector3& spot) {
    if (!terrain_) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // A ray that meets no ground gives its own start back.
    const double height = terrain_->heightAt(Ogre::Vector3(spot.x, terrainTop, spot.z));
    // A miss returns terrainTop itself, which fails the comparison and becomes NaN, so it cannot
    // be taken for a real height.
    return height < terrainTop ? height : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::string> PhysicsScene::overlapping() const {
    if (!world_) {
        return {};
    }
    return OverlapProbe(*world_, {terrain_ ? terrain_->geometry() : nullptr})
        .overlappingOwners(overlapDepth);
}

std::string PhysicsScene::overlapLine(const std::vector<std::string>& overlapping) {
    if (overlapping.empty()) {
        return std::string();
    }
    constexpr std::size_t named = 20;
    std::string line =
        "These start overlapping each other (" + std::to_string(overlapping.size()) + "): ";
    for (std::size_t i = 0; i < overlapping.size() && i < named; ++i) {
        line += (i > 0 ? ", " : "") + overlapping[i];
    }
    // With 23 names, 20 are listed and the line ends in "and 3 more".
    if (overlapping.size() > named) {
        line += " and " + std::to_string(overlapping.size() - named) + " more";
    }
    return line;
}

int PhysicsScene::advance(double elapsed) {
    if (!world_) {
        return 0;
    }
    // The stepper is made and destroyed together with the world, so the check of world_ covers it
    // too.
    const int steps = stepper_->step(elapsed);
    world_->synchronise();
    return steps;
}

void PhysicsScene::advanceOneStep() {
    if (!world_) {
        return;
    }
    stepper_->stepOnce();
    world_->synchronise();
}

double PhysicsScene::heightAt(const Ogre::Vector3& point) {
    // Without a terrain the point's own height comes back, unlike groundHeight, which gives NaN so
    // that its caller can tell.
    return terrain_ ? terrain_->heightAt(point) : point.y;
}

}  // namespace vandu
