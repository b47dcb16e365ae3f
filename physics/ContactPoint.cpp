/*
 * Reads and edits one ODE contact in place; the setters for bounce, second friction, friction
 * direction and slip also set the mode bit without which ODE ignores the value, and no setter
 * clears a bit.
 */
#include "physics/ContactPoint.h"

namespace vandu {

Ogre::Vector3 ContactPoint::position() const {
    const dReal* p = contact_.geom.pos;
    return Ogre::Vector3(static_cast<Ogre::Real>(p[0]), static_cast<Ogre::Real>(p[1]),
                         static_cast<Ogre::Real>(p[2]));
}

Ogre::Vector3 ContactPoint::normal() const {
    const dReal* n = contact_.geom.normal;
    return Ogre::Vector3(static_cast<Ogre::Real>(n[0]), static_cast<Ogre::Real>(n[1]),
                         static_cast<Ogre::Real>(n[2]));
}

void ContactPoint::setBouncyness(double bounce, double velocity) {
    contact_.surface.bounce = bounce;
    if (velocity >= 0.0) {
        contact_.surface.bounce_vel = velocity;
    }
    contact_.surface.mode |= dContactBounce;
}

void ContactPoint::setCoulombFriction(double mu, double mu2) {
    contact_.surface.mu = mu;
    // Without the mode bit ODE uses mu for both friction directions, so a call with 15 alone gives
    // 15 along each.
    if (mu2 >= 0.0) {
        contact_.surface.mu2 = mu2;
        contact_.surface.mode |= dContactMu2;
    }
}

void ContactPoint::setFrictionDirection(const Ogre::Vector3& direction) {
    // Stored as given, without normalising: ODE expects a unit vector perpendicular to the contact
    // normal.
    contact_.fdir1[0] = direction.x;
    contact_.fdir1[1] = direction.y;
    contact_.fdir1[2] = direction.z;
    contact_.fdir1[3] = 0;
    contact_.surface.mode |= dContactFDir1;
}

void ContactPoint::setAdditionalSlip(double slip) {
    contact_.surface.slip2 = slip;
    contact_.surface.mode |= dContactSlip2;
}

}  // namespace vandu
