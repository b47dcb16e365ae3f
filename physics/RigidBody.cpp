/*
 * Couples an ODE body to the scene node it is attached to and guards the body's state against
 * values the libraries cannot take. The pose setters write to the body and then to the node;
 * during simulation, synchronise carries the pose from body to node. Poses that pass the bounds
 * test are kept as the last good one, and keepInWorld goes back to it when the state turns bad.
 * Access to the body depends on id(), which becomes null once the world is gone.
 */
#include "physics/RigidBody.h"

#include "model/NumberLimits.h"
#include "physics/FiniteValue.h"
#include "physics/PhysicsWorld.h"

#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace vandu {

const Ogre::String RigidBody::movableType = "Vandu::Body";

namespace {

Ogre::Vector3 toVector(const dReal* v) {
    return Ogre::Vector3(static_cast<Ogre::Real>(v[0]), static_cast<Ogre::Real>(v[1]),
                         static_cast<Ogre::Real>(v[2]));
}

}  // namespace

RigidBody::RigidBody(const Ogre::String& name)
    : Ogre::MovableObject(name), world_(PhysicsWorld::current()) {
    // Without a world there is nothing to simulate in; the caller made an
    // ordering mistake, and ODE would crash on a null world.
    body_ = world_ ? dBodyCreate(world_->id()) : nullptr;
    if (world_) {
        worldLifetime_ = world_->lifetime();
        dBodySetData(body_, this);
        // The cap is twice the spin that keepInWorld accepts, so a body spinning too fast still
        // shows up there and is held, instead of being clamped to a permitted speed unnoticed.
        dBodySetMaxAngularSpeed(body_, 2.0 * kMaxBodySpin);
        world_->registerBody(body_, this);
    }
}

RigidBody::~RigidBody() {
    // Once the lifetime has expired both world_ and body_ dangle, so neither may be touched. The
    // scene node is separate from the world and is left in either case.
    if (world_ && !worldLifetime_.expired()) {
        world_->unregisterBody(body_);
        dBodyDestroy(body_);
    }
    if (mParentNode) {
        static_cast<Ogre::SceneNode*>(mParentNode)->detachObject(this);
    }
}

RigidBody* RigidBody::ofNode(Ogre::SceneNode* node) {
    if (!node) {
        return nullptr;
    }
    for (Ogre::MovableObject* object : node->getAttachedObjects()) {
        // The type name is what makes the cast valid, since a node can carry entities and other
        // movable objects too.
        if (object->getMovableType() == movableType) {
            return static_cast<RigidBody*>(object);
        }
    }
    return nullptr;
}

void RigidBody::attachTo(Ogre::SceneNode* node) {
    // An OGRE object can hang on one node only, so the old node is left first. That also makes
    // attaching to the present node again work.
    if (mParentNode) {
        static_cast<Ogre::SceneNode*>(mParentNode)->detachObject(this);
    }
    while (RigidBody* other = ofNode(node)) {
        node->detachObject(other);
    }
    node->attachObject(this);
    setPosition(node->_getDerivedPosition());
    setOrientation(node->_getDerivedOrientation());
}

Ogre::SceneNode* RigidBody::node() const { return static_cast<Ogre::SceneNode*>(mParentNode); }

bool RigidBody::setBoxMass(double totalMass, const Ogre::Vector3& size) {
    // isValidMass vets the edges too, because the inertia is worked out from them: mass 12 with
    // edges 1, 2 and 3 gives 12 / 12 * (4 + 9) = 13 about x.
    if (!id() || !isValidMass(totalMass) || !isValidMass(size.x) || !isValidMass(size.y) ||
        !isValidMass(size.z)) {
        return false;
    }
    dMass mass;
    dMassSetBoxTotal(&mass, totalMass, size.x, size.y, size.z);
    dBodySetMass(body_, &mass);
    return true;
}

bool RigidBody::setSphereMass(double totalMass, double radius) {
    if (!id() || !isValidMass(totalMass) || !isValidMass(radius)) {
        return false;
    }
    dMass mass;
    dMassSetSphereTotal(&mass, totalMass, radius);
    dBodySetMass(body_, &mass);
    return true;
}

double RigidBody::mass() const {
    if (!id()) {
        return 0.0;
    }
    dMass mass;
    dBodyGetMass(body_, &mass);
    return mass.mass;
}

// Body and node are written independently: after the world is gone the node still moves, and a
// body without a node still moves in the simulation. A position that is not finite becomes the
// origin.
void RigidBody::setPosition(const Ogre::Vector3& position) {
    const Ogre::Vector3 p = finiteOr(position, Ogre::Vector3::ZERO);
    if (id()) {
        dBodySetPosition(body_, p.x, p.y, p.z);
        rememberPose();
    }
    if (node()) {
        node()->setPosition(p);
    }
}

void RigidBody::setOrientation(const Ogre::Quaternion& orientation) {
    Ogre::Quaternion q = orientation;
    // A quaternion of length zero describes no rotation and cannot be normalised, so it is
    // replaced just like one that is not finite.
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
        q.Norm() == 0) {
        q = Ogre::Quaternion::IDENTITY;
    }
    if (id()) {
        // Both libraries put w first, so the components carry over in order.
        dQuaternion odeQ = {q.w, q.x, q.y, q.z};
        dBodySetQuaternion(body_, odeQ);
        rememberPose();
    }
    if (node()) {
        node()->setOrientation(q);
    }
}

Ogre::Vector3 RigidBody::position() const {
    return id() ? toVector(dBodyGetPosition(body_)) : Ogre::Vector3::ZERO;
}

Ogre::Quaternion RigidBody::orientation() const {
    if (!id()) {
        return Ogre::Quaternion::IDENTITY;
    }
    const dReal* q = dBodyGetQuaternion(body_);
    return Ogre::Quaternion(static_cast<Ogre::Real>(q[0]), static_cast<Ogre::Real>(q[1]),
                            static_cast<Ogre::Real>(q[2]), static_cast<Ogre::Real>(q[3]));
}

Ogre::Vector3 RigidBody::linearVelocity() const {
    return id() ? toVector(dBodyGetLinearVel(body_)) : Ogre::Vector3::ZERO;
}

Ogre::Vector3 RigidBody::angularVelocity() const {
    return id() ? toVector(dBodyGetAngularVel(body_)) : Ogre::Vector3::ZERO;
}

bool RigidBody::isEnabled() const { return id() && dBodyIsEnabled(body_); }

void RigidBody::synchronise() {
    if (isEnabled()) {
        moveNode();
    }
}

void RigidBody::moveNode() {
    if (!node()) {
        return;
    }
    const Ogre::Vector3 p = position();
    const Ogre::Quaternion q = orientation();
    // A scene node never takes a pose that is not a number.
    if (p.isNaN() || !std::isfinite(p.x + p.y + p.z) || q.isNaN() ||
        !std::isfinite(q.w + q.x + q.y + q.z)) {
        return;
    }
    node()->setPosition(p);
    node()->setOrientation(q);
}

namespace {

bool inside(const dReal* values, int count, double bound) {
    for (int i = 0; i < count; ++i) {
        // Also false for NaN.
        if (!(std::fabs(values[i]) <= bound)) {
            return false;
        }
    }
    return true;
}

// Also false for NaN and for a length past what a double holds.
bool slowerThan(const dReal* v, double bound) {
    // Comparing squares saves the root: (3, 4, 0) gives 25, which passes a bound of 5 but not one
    // of 4.9.
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2] <= bound * bound;
}

// One NaN or infinite part spoils the sum, and opposite infinities add up to NaN, so a single test
// covers all three.
bool finite(const dReal* v) { return std::isfinite(v[0] + v[1] + v[2]); }

}  // namespace

// The setters call this so that a body placed by hand falls back to where it was put. If either
// the position or the rotation fails the test, both old values stay, so the kept pose is never a
// mix. Callers check id() first, because body_ is used unguarded here.
void RigidBody::rememberPose() {
    const dReal* p = dBodyGetPosition(body_);
    const dReal* q = dBodyGetQuaternion(body_);
    if (!inside(p, 3, kWorldBound) || !inside(q, 4, 1.0e3)) {
        return;
    }
    keepPose(p, q);
}

void RigidBody::keepPose(const dReal* p, const dReal* q) {
    for (int i = 0; i < 3; ++i) {
        lastPosition_[i] = p[i];
    }
    for (int i = 0; i < 4; ++i) {
        lastOrientation_[i] = q[i];
    }
}

bool RigidBody::keepInWorld(double bound) {
    if (!id()) {
        return false;
    }
    const dReal* p = dBodyGetPosition(body_);
    const dReal* q = dBodyGetQuaternion(body_);
    // Zeros pass the range test, hence the separate check for an all-zero quaternion. Force and
    // torque count as well, since a bad one would spoil the velocity in the next step. The speed
    // limits are capped by bound: with a bound of 50, a body moving at 60 is held wherever it is.
    const bool good = inside(p, 3, bound) && inside(q, 4, 1.0e3) &&
                      (q[0] != 0 || q[1] != 0 || q[2] != 0 || q[3] != 0) &&
                      slowerThan(dBodyGetLinearVel(body_), std::min(bound, kMaxBodySpeed)) &&
                      slowerThan(dBodyGetAngularVel(body_), std::min(bound, kMaxBodySpin)) &&
                      finite(dBodyGetForce(body_)) && finite(dBodyGetTorque(body_));
    if (good) {
        // Within the world's bound the pose has passed rememberPose's test
        // already; this runs for every body before every step.
        if (bound <= kWorldBound) {
            keepPose(p, q);
        } else {
            // With a wider bound a body can be good here and still lie beyond kWorldBound, so the
            // stricter test decides whether its pose is kept.
            rememberPose();
        }
        return false;
    }
    // Velocity, force and torque are cleared along with the pose; otherwise the next step would
    // carry the same bad motion on from the restored place. The node is not moved here:
    // synchronise does that for an enabled body.
    dBodySetPosition(body_, lastPosition_[0], lastPosition_[1], lastPosition_[2]);
    const dQuaternion back = {lastOrientation_[0], lastOrientation_[1], lastOrientation_[2],
                              lastOrientation_[3]};
    dBodySetQuaternion(body_, back);
    dBodySetLinearVel(body_, 0, 0, 0);
    dBodySetAngularVel(body_, 0, 0, 0);
    dBodySetForce(body_, 0, 0, 0);
    dBodySetTorque(body_, 0, 0, 0);
    return true;
}

// The box is empty because the body draws nothing and must not widen its node's bounds. It is
// static because a reference to it is returned.
const Ogre::AxisAlignedBox& RigidBody::getBoundingBox() const {
    static const Ogre::AxisAlignedBox empty;
    return empty;
}

}  // namespace vandu
