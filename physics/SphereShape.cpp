/*
 * Creates the ODE sphere inside the given space, or in no space when null.
 */
#include "physics/SphereShape.h"

#include "physics/CollisionSpace.h"

namespace vandu {

SphereShape::SphereShape(double radius, CollisionSpace* space)
    : CollisionShape(dCreateSphere(space ? space->id() : nullptr, radius)) {}

}  // namespace vandu
