/*
 * Creates an ODE space, stores the wrapper in the space's geometry data, and registers it with the
 * physics world current at construction, so that a bare ODE handle can be turned back into its
 * object.
 */
#include "physics/CollisionSpace.h"

#include "physics/CollisionDispatch.h"
#include "physics/PhysicsWorld.h"

namespace vandu {

CollisionSpace::CollisionSpace(SpaceKind kind, CollisionSpace* parent)
    : kind_(kind), world_(PhysicsWorld::current()) {
    dSpaceID parentId = parent ? parent->id() : nullptr;
    space_ = kind == SpaceKind::Hash ? dHashSpaceCreate(parentId) : dSimpleSpaceCreate(parentId);
    dSpaceSetCleanup(space_, 0);
    dGeomSetData(reinterpret_cast<dGeomID>(space_), this);
    if (world_) {
        worldLifetime_ = world_->lifetime();
        world_->registerSpace(space_, this);
    }
}

CollisionSpace::~CollisionSpace() {
    // The weak token tells whether the world still exists; the raw pointer alone would dangle if
    // the world went first.
    if (world_ && !worldLifetime_.expired()) {
        world_->unregisterSpace(space_);
    }
    dSpaceDestroy(space_);
}

void CollisionSpace::collide() {
    if (internalCollisions_ && world_ && !worldLifetime_.expired()) {
        collideSpace(*world_, space_);
    }
}

CollisionSpace* CollisionSpace::fromGeometry(dGeomID geometry) {
    if (!geometry || !dGeomIsSpace(geometry)) {
        return nullptr;
    }
    return static_cast<CollisionSpace*>(dGeomGetData(geometry));
}

}  // namespace vandu
