#pragma once

#include "physics/CollisionSpace.h"
#include "physics/MeshShapeBuilder.h"

#include <OGRE/OgreVector.h>

#include <memory>
#include <string>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class Obstacle;
class PhysicsWorld;
class TriangleMeshShape;

// One obstacle in the world: its entity on a scene node of a name unique in
// the process (never the obstacle's id, which comes from the file),
// its own collision space, and by its type a dynamic box or sphere body
// fitted to the mesh ("box", "sphere"), a static triangle mesh ("static"),
// or no physics at all (any other type, compared exactly).
class PlacedObstacle {
public:
    enum class Kind { Box, Sphere, Static, Visual };

    // Places obstacle with its node at position in the current world. Null,
    // with message set, when the mesh cannot be shown. A box or sphere whose
    // mass is not positive cannot have a body: it is placed without physics
    // and message says so.
    static std::unique_ptr<PlacedObstacle> create(const Obstacle& obstacle,
                                                  const Ogre::Vector3& position,
                                                  std::string& message);
    ~PlacedObstacle();
    PlacedObstacle(const PlacedObstacle&) = delete;
    PlacedObstacle& operator=(const PlacedObstacle&) = delete;

    static Kind kindOf(const std::string& type);

    Kind kind() const { return kind_; }
    Ogre::SceneNode* node() const { return node_; }
    Ogre::Entity* entity() const { return entity_; }
    RigidBody* body() const { return dynamic_.body.get(); }
    CollisionShape* shape() const;
    // Null for an obstacle without physics.
    const CollisionSpace* space() const { return shape() ? space_.get() : nullptr; }

private:
    PlacedObstacle(Ogre::SceneManager* sceneManager, Kind kind);
    bool build(const Obstacle& obstacle, const Ogre::Vector3& position, std::string& message);

    Ogre::SceneManager* sceneManager_;
    Kind kind_;
    Ogre::Entity* entity_ = nullptr;
    Ogre::SceneNode* node_ = nullptr;
    std::unique_ptr<CollisionSpace> space_;
    MeshBody dynamic_;
    std::unique_ptr<TriangleMeshShape> static_;
};

}  // namespace vandu
