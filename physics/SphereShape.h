/*
 * A collision sphere that stores no radius itself: radius() asks the ODE geometry.
 */
#pragma once

#include "physics/CollisionShape.h"

namespace vandu {

class CollisionSpace;

class SphereShape : public CollisionShape {
public:
    SphereShape(double radius, CollisionSpace* space);
    double radius() const { return dGeomSphereGetRadius(geometry()); }
};

}  // namespace vandu
