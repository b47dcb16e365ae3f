#include "physics/CollisionShape.h"

#include "physics/ContactFilter.h"
#include "physics/ContactPoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/RestingContacts.h"
#include "physics/RigidBody.h"

#include <cmath>
#include <utility>

namespace vandu {

CollisionShape::CollisionShape(dGeomID geometry)
    : geometry_(geometry), world_(PhysicsWorld::current()) {
    dGeomSetData(geometry_, this);
    if (world_) {
        worldLifetime_ = world_->lifetime();
        world_->registerShape(geometry_, this);
    }
}

CollisionShape::~CollisionShape() {
    if (world_ && !worldLifetime_.expired()) {
        world_->unregisterShape(geometry_);
    }
    dGeomDestroy(geometry_);
}

void CollisionShape::setBody(RigidBody* body) {
    body_ = body;
    dGeomSetBody(geometry_, body ? body->id() : nullptr);
}

void CollisionShape::setPosition(const Ogre::Vector3& position) {
    dGeomSetPosition(geometry_, position.x, position.y, position.z);
}

void CollisionShape::setOrientation(const Ogre::Quaternion& orientation) {
    dQuaternion q = {orientation.w, orientation.x, orientation.y, orientation.z};
    dGeomSetQuaternion(geometry_, q);
}

Ogre::Vector3 CollisionShape::position() const {
    const dReal* p = dGeomGetPosition(geometry_);
    return Ogre::Vector3(static_cast<Ogre::Real>(p[0]), static_cast<Ogre::Real>(p[1]),
                         static_cast<Ogre::Real>(p[2]));
}

bool CollisionShape::rests() const {
    dBodyID body = dGeomGetBody(geometry_);
    return body && !dBodyIsEnabled(body);
}

RestingContacts& CollisionShape::restingContacts() {
    if (!resting_) {
        resting_ = std::make_unique<RestingContacts>();
    }
    return *resting_;
}

CollisionShape* CollisionShape::fromGeometry(dGeomID geometry) {
    if (!geometry || dGeomIsSpace(geometry)) {
        return nullptr;
    }
    return static_cast<CollisionShape*>(dGeomGetData(geometry));
}

namespace {

dContactGeom& contactAt(dContactGeom* out, int index, int stride) {
    return *reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(out) + index * stride);
}

// A contact the solver can work with: finite place and depth, and a normal
// of unit length. The triangle-mesh collider gives a depth that is not a
// number when a sphere's centre lies in a triangle's plane (a ball resting
// at a ramp's foot, both at the same height); one such contact turns the
// ball's velocity and then its rotation into NaN, and the stepper aborts.
bool soundContact(dContactGeom& contact) {
    const dReal* p = contact.pos;
    dReal* n = contact.normal;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) ||
        !std::isfinite(contact.depth) || contact.depth < 0) {
        return false;
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!std::isfinite(length) || length < 1e-6) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        n[k] /= length;
    }
    return true;
}

}  // namespace

int CollisionShape::findContacts(CollisionShape& other, dContactGeom* out, int max, int stride) {
    const int found = dCollide(geometry_, other.geometry_, max, out, stride);
    int kept = 0;
    for (int i = 0; i < found; ++i) {
        if (!soundContact(contactAt(out, i, stride))) {
            continue;
        }
        if (kept != i) {
            contactAt(out, kept, stride) = contactAt(out, i, stride);
        }
        ++kept;
    }
    return kept;
}

int CollisionShape::findContactsReversed(CollisionShape& first, dContactGeom* out, int max,
                                         int stride) {
    const int found = findContacts(first, out, max, stride);
    for (int i = 0; i < found; ++i) {
        auto* contact = reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(out) + i * stride);
        std::swap(contact->g1, contact->g2);
        std::swap(contact->side1, contact->side2);
        for (int k = 0; k < 3; ++k) {
            contact->normal[k] = -contact->normal[k];
        }
    }
    return found;
}

int CollisionShape::collideWith(CollisionShape& other, ContactFilter* filter) {
    // Two shapes without bodies cannot move: a joint between them would hold
    // nothing, so static pairs (terrain, maze, static obstacles) are skipped.
    if (!dGeomGetBody(geometry_) && !dGeomGetBody(other.geometry_)) {
        return 0;
    }
    // The terrain never meets triangle meshes.
    if ((isTerrain() && other.isTriangleMesh()) || (isTriangleMesh() && other.isTerrain())) {
        return 0;
    }
    const int found = other.isTerrain() && !isTerrain()
        ? other.findContactsReversed(*this, &contacts_[0].geom, maxContacts, sizeof(dContact))
        : findContacts(other, &contacts_[0].geom, maxContacts, sizeof(dContact));
    if (found <= 0 || !world_ || worldLifetime_.expired()) {
        return 0;
    }
    int made = 0;
    for (int i = 0; i < found; ++i) {
        dContact& contact = contacts_[i];
        contact.surface = dSurfaceParameters{};
        ContactPoint point(contact, this, &other);
        if (filter && !filter->collision(point)) {
            continue;
        }
        world_->contacts().offer(contact, dGeomGetBody(geometry_), dGeomGetBody(other.geometry_));
        ++made;
    }
    return made;
}

}  // namespace vandu
