#pragma once

#include <ode/ode.h>

#include <memory>
#include <string>

namespace vandu {

class PhysicsWorld;

enum class SpaceKind { Hash, Simple };

// One ODE collision space, nested in a parent space or in none. Colliding a
// space tests its own shapes against each other only when internal
// collisions are on; nested spaces and shapes of different spaces meet in
// the dispatch callback. Auto-cleanup stays off: shape owners delete shapes.
class CollisionSpace {
public:
    CollisionSpace(SpaceKind kind, CollisionSpace* parent);
    ~CollisionSpace();
    CollisionSpace(const CollisionSpace&) = delete;
    CollisionSpace& operator=(const CollisionSpace&) = delete;

    void setInternalCollisions(bool on) { internalCollisions_ = on; }
    bool internalCollisions() const { return internalCollisions_; }
    void setAutoCleanup(bool on) { dSpaceSetCleanup(space_, on ? 1 : 0); }
    void collide();

    // What the space's shapes belong to, as the log names it ("Robot R12",
    // "Obstacle 7 (Box)"); empty for the scene's own space.
    void setOwner(const std::string& owner) { owner_ = owner; }
    const std::string& owner() const { return owner_; }

    dSpaceID id() const { return space_; }
    SpaceKind kind() const { return kind_; }
    // The CollisionSpace behind an ODE space geometry, or null.
    static CollisionSpace* fromGeometry(dGeomID geometry);

private:
    SpaceKind kind_;
    dSpaceID space_;
    PhysicsWorld* world_;
    std::weak_ptr<void> worldLifetime_;
    bool internalCollisions_ = false;
    std::string owner_;
};

}  // namespace vandu
