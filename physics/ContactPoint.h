#pragma once

#include <OGRE/OgreVector.h>
#include <ode/ode.h>

namespace vandu {

class CollisionShape;

// One ODE contact record while the contact rule decides about it: names the
// two shapes and sets the surface the contact joint will get.
class ContactPoint {
public:
    ContactPoint(dContact& contact, CollisionShape* first, CollisionShape* second)
        : contact_(contact), first_(first), second_(second) {}

    CollisionShape* firstShape() const { return first_; }
    CollisionShape* secondShape() const { return second_; }
    dGeomID firstGeometry() const { return contact_.geom.g1; }
    dGeomID secondGeometry() const { return contact_.geom.g2; }
    Ogre::Vector3 position() const;
    Ogre::Vector3 normal() const;
    double depth() const { return contact_.geom.depth; }

    void setFrictionMode(int flags) { contact_.surface.mode |= flags; }
    // A negative velocity leaves the bounce velocity as it is.
    void setBouncyness(double bounce, double velocity = -1.0);
    // A negative mu2 leaves the second friction value unset.
    void setCoulombFriction(double mu, double mu2 = -1.0);
    // A direction along the normal (the sine of the angle between them at
    // most kParallelSine), or without a length, is one the solver cannot
    // use: ignored.
    void setFrictionDirection(const Ogre::Vector3& direction);
    static constexpr double kParallelSine = 1e-9;
    void setAdditionalSlip(double slip);

    const dSurfaceParameters& surface() const { return contact_.surface; }

private:
    dContact& contact_;
    CollisionShape* first_;
    CollisionShape* second_;
};

}  // namespace vandu
