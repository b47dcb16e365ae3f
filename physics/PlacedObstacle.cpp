/*
 * Turns an obstacle's description into a mesh on a scene node and, depending on its type, a
 * simulated body or a fixed triangle mesh to go with it. create picks the kind, then build makes
 * the entity, the node, the collision space and the shape in that order. Without an entity or a
 * node there is no obstacle at all, whereas a bad mass or extent only lowers the kind to Visual.
 * The destructor takes down whatever build had finished.
 */
#include "physics/PlacedObstacle.h"

#include "model/Obstacle.h"
#include "physics/FiniteValue.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SceneObjects.h"
#include "physics/TriangleMeshShape.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <atomic>
#include <cstdint>

namespace vandu {

PlacedObstacle::Kind PlacedObstacle::kindOf(const std::string& type) {
    if (type == "box") {
        return Kind::Box;
    }
    if (type == "sphere") {
        return Kind::Sphere;
    }
    if (type == "static") {
        return Kind::Static;
    }
    return Kind::Visual;
}

std::unique_ptr<PlacedObstacle> PlacedObstacle::create(const Obstacle& obstacle,
                                                       const Ogre::Vector3& position,
                                                       std::string& message) {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) {
        message = "no physics world to place obstacle " + obstacle.id + " in";
        return nullptr;
    }
    std::unique_ptr<PlacedObstacle> placed(
        new PlacedObstacle(world->sceneManager(), kindOf(obstacle.type)));
    // On failure the half-built object is destroyed here, so the destructor also runs while node_
    // or entity_ is still null.
    if (!placed->build(obstacle, position, message)) {
        return nullptr;
    }
    return placed;
}

PlacedObstacle::PlacedObstacle(Ogre::SceneManager* sceneManager, Kind kind)
    : sceneManager_(sceneManager), kind_(kind) {}

namespace {

// Scene names the program makes: an obstacle's id is text from the project
// file, which may repeat or match another object's name.
std::string nextSceneName() {
    static std::atomic<std::uint64_t> placed{0};
    return "Obstacle#" + std::to_string(++placed);
}

}  // namespace

bool PlacedObstacle::build(const Obstacle& obstacle, const Ogre::Vector3& position,
                           std::string& message) {
    const std::string name = nextSceneName();
    entity_ = createEntity(sceneManager_, name + "_Entity", obstacle.mesh, message);
    if (!entity_) {
        return false;
    }
    node_ = createChildNode(sceneManager_->getRootSceneNode(), name, message);
    if (!node_) {
        return false;
    }
    node_->attachObject(entity_);
    node_->setPosition(finiteOr(position, Ogre::Vector3::ZERO));
    space_ = std::make_unique<CollisionSpace>(SpaceKind::Simple,
                                              &PhysicsWorld::current()->defaultSpace());
    space_->setInternalCollisions(false);
    // With id 7 and label Crate this reads "Obstacle 7 (Crate)"; without a label the brackets go
    // as well.
    const std::string owner =
        "Obstacle " + obstacle.id + (obstacle.label.empty() ? "" : " (" + obstacle.label + ")");
    space_->setOwner(owner);

    // Tested before a shape is made, so a refused box or sphere keeps its node and an empty space.
    // The result is still true: message is then a warning, not a failure.
    if ((kind_ == Kind::Box || kind_ == Kind::Sphere) && !isValidMass(obstacle.mass)) {
        message = "Obstacle " + obstacle.id + " (" + obstacle.label + ") has mass " +
                  std::to_string(obstacle.mass) +
                  ", which is not positive; it is placed without physics.";
        kind_ = Kind::Visual;
        return true;
    }
    switch (kind_) {
    case Kind::Box:
        dynamic_ = MeshShapeBuilder(entity_, Ogre::Matrix4::IDENTITY)
                       .createDynamicBox(obstacle.mass, space_.get());
        break;
    case Kind::Sphere:
        dynamic_ = MeshShapeBuilder(entity_, Ogre::Matrix4::IDENTITY)
                       .createDynamicSphere(obstacle.mass, space_.get());
        break;
    case Kind::Static:
        // The static mesh is built from the node's world transform, so the node is brought up to
        // date after setPosition and before that transform is read.
        node_->_update(true, false);
        static_ = MeshShapeBuilder(entity_, node_->_getFullTransform())
                      .createStaticTriangleMesh(space_.get());
        break;
    case Kind::Visual:
        break;
    }
    if (dynamic_.body) {
        dynamic_.body->setOwner(owner);
    }
    if ((kind_ == Kind::Box || kind_ == Kind::Sphere) && !dynamic_.body) {
        message = "Obstacle " + obstacle.id + " (" + obstacle.label +
                  ") has a mesh without extent; it is placed without physics.";
        kind_ = Kind::Visual;
    }
    return true;
}

PlacedObstacle::~PlacedObstacle() {
    // The shape and its body go before the space, and the node goes after the body, which detaches
    // itself from its node as it is destroyed.
    dynamic_.shape.reset();
    dynamic_.body.reset();
    static_.reset();
    space_.reset();
    destroyNode(sceneManager_, node_);
    destroyEntity(sceneManager_, entity_);
}

CollisionShape* PlacedObstacle::shape() const {
    if (dynamic_.shape) {
        return dynamic_.shape.get();
    }
    return static_.get();
}

}  // namespace vandu
