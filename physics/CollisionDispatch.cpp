/*
 * Breaks the pairs ODE reports for a space down to single shapes, which then make their own
 * contacts. The world travels through each level of the recursion as the callback's data pointer.
 */
#include "physics/CollisionDispatch.h"

#include "physics/CollisionShape.h"
#include "physics/CollisionSpace.h"
#include "physics/PhysicsWorld.h"

namespace vandu {

namespace {

void nearCallback(void* data, dGeomID a, dGeomID b) {
    auto* world = static_cast<PhysicsWorld*>(data);
    const bool aIsSpace = dGeomIsSpace(a) != 0;
    const bool bIsSpace = dGeomIsSpace(b) != 0;
    if (aIsSpace || bIsSpace) {
        if (aIsSpace) {
            dSpaceCollide2(a, b, data, &nearCallback);
        } else {
            dSpaceCollide2(b, a, data, &nearCallback);
        }
        // dSpaceCollide2 pairs the contents of one side with the other, not with each other, so
        // collisions inside a space need this separate pass.
        for (dGeomID geometry : {a, b}) {
            CollisionSpace* space = CollisionSpace::fromGeometry(geometry);
            if (space && space->internalCollisions()) {
                space->collide();
            }
        }
        return;
    }
    CollisionShape* first = CollisionShape::fromGeometry(a);
    CollisionShape* second = CollisionShape::fromGeometry(b);
    // Geometries without a shape behind them give null and are skipped.
    if (first && second) {
        first->collideWith(*second, world->contactFilter());
    }
}

}  // namespace

void collideSpace(PhysicsWorld& world, dSpaceID space) {
    dSpaceCollide(space, &world, &nearCallback);
}

}  // namespace vandu
