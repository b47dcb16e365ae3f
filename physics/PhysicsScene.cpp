/*
 * Owns the simulation world and what stands in it, and moves it forward in time. createWorld must
 * come first: without a world the terrain and maze builds fail and stepping does nothing. Building
 * the terrain or the maze again replaces the old one, while obstacles add up until the world is
 * destroyed. Both ways of stepping run the stepper first and then let the world move the scene
 * nodes.
 */
#include "physics/PhysicsScene.h"

#include "model/Obstacle.h"
#include "physics/FiniteValue.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/SceneObjects.h"
#include "physics/SettingsValues.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreStringConverter.h>

namespace vandu {

PhysicsScene::PhysicsScene(Ogre::SceneManager* sceneManager) : sceneManager_(sceneManager) {}

PhysicsScene::~PhysicsScene() { destroyWorld(); }

// The collision mesh goes before the node and entity it was built from. The pointers are cleared
// because this runs again before the next build and when the world is destroyed.
void PhysicsScene::destroyMaze() {
    maze_.reset();
    destroyNode(sceneManager_, mazeNode_);
    destroyEntity(sceneManager_, mazeEntity_);
    mazeNode_ = nullptr;
    mazeEntity_ = nullptr;
}

// Users go before what they use: obstacles have their spaces inside the world's default space,
// terrain and maze sit in the scene space, and the stepper was given a reference to the world. So
// the world goes last.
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
    world_->setContactFilter(&contactRule_);
    world_->setSensorHost(this);
    sceneSpace_ = std::make_unique<CollisionSpace>(SpaceKind::Simple, &world_->defaultSpace());
    // Terrain and maze need no contacts with each other, and their own pointers here destroy them,
    // not the space.
    sceneSpace_->setInternalCollisions(false);
    sceneSpace_->setAutoCleanup(false);
    stepper_ = std::make_unique<FixedStepper>(*world_, stepSize);
    stepper_->setStepListener(this);
}

void PhysicsScene::setGravity(double x, double y, double z) {
    if (world_) {
        world_->setGravity(x, y, z);
    }
}

// The old terrain is dropped before the new one is tried, so a failed build leaves none, and
// heightAt then returns the point's own y.
bool PhysicsScene::buildTerrain(const std::string& configPath, std::string& error) {
    if (!world_) {
        error = "no physics world for the terrain";
        return false;
    }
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
        return std::string();
    }
    mazeNode_->attachObject(mazeEntity_);
    mazeNode_->yaw(Ogre::Radian(45));
    mazeNode_->setPosition(3000, -1, 3000);
    // The collision mesh is built from this transform, so it must already contain the turn and
    // position set above.
    mazeNode_->_update(true, false);
    MeshShapeBuilder builder(mazeEntity_, mazeNode_->_getFullTransform());
    maze_ = builder.createStaticTriangleMesh(sceneSpace_.get());
    const Ogre::Vector3 size = builder.size();
    return "Size: " + Ogre::StringConverter::toString(size.x) + " " +
           Ogre::StringConverter::toString(size.y) + " " +
           Ogre::StringConverter::toString(size.z);
}

// The lift goes only into the scene: with the marker at height 10 a box starts at 60, but its
// stored position says 10, and buildObstacle would start it at 10. The position is written even if
// nothing could be placed. The returned pointer is owned by obstacles_ and stays valid while the
// list grows.
PlacedObstacle* PhysicsScene::placeObstacle(Obstacle& obstacle, const Ogre::Vector3& marker,
                                            std::string& message) {
    const Ogre::Vector3 at = finiteOr(marker, Ogre::Vector3::ZERO);
    const PlacedObstacle::Kind kind = PlacedObstacle::kindOf(obstacle.type);
    const bool lifted = kind == PlacedObstacle::Kind::Box || kind == PlacedObstacle::Kind::Sphere;
    auto placed = PlacedObstacle::create(
        obstacle, lifted ? at + Ogre::Vector3(0, obstacleLift, 0) : at, message);
    obstacle.position = Vector3f{at.x, at.y, at.z};
    if (!placed) {
        return nullptr;
    }
    obstacles_.push_back(std::move(placed));
    return obstacles_.back().get();
}

PlacedObstacle* PhysicsScene::buildObstacle(const Obstacle& obstacle, std::string& message) {
    auto placed = PlacedObstacle::create(obstacle, toVector(obstacle.position), message);
    if (!placed) {
        return nullptr;
    }
    obstacles_.push_back(std::move(placed));
    return obstacles_.back().get();
}

// stepper_ is made and dropped together with world_, so the check on the world covers both. The
// nodes are synchronised even if no step was run.
int PhysicsScene::advance(double elapsed) {
    if (!world_) {
        return 0;
    }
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
    return terrain_ ? terrain_->heightAt(point) : point.y;
}

}  // namespace vandu
