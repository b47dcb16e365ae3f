#include "physics/ContactPoint.h"

#include <cmath>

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
    // The solver's second friction direction is the normal crossed with this
    // one. Exactly along the normal (a robot's wheel pressed square into the
    // wheel of a robot beside it) that is no direction at all: the solver
    // divides by its zero weight and every body of the island turns into
    // NaN. The contact then keeps the solver's own friction directions. A
    // direction merely close to the normal is still usable and kept.
    const dReal* n = contact_.geom.normal;
    const double d[3] = {direction.x, direction.y, direction.z};
    const double across[3] = {n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2],
                              n[0] * d[1] - n[1] * d[0]};
    const double acrossLength = std::sqrt(across[0] * across[0] + across[1] * across[1] +
                                          across[2] * across[2]);
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!std::isfinite(acrossLength) || !std::isfinite(length) ||
        !(acrossLength > kParallelSine * length)) {
        return;
    }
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
