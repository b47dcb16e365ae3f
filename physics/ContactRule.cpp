/*
 * Passes a contact through the test for bodies already joined or touching, then the extra filters,
 * then the choice of surface, where a wheel goes before the default friction. The filter list and
 * the counts derived from it share one mutex, so a change to the list ends in a recount under the
 * lock.
 */
#include "physics/ContactRule.h"

#include "physics/CollisionShape.h"
#include "physics/ContactPoint.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/RobotWheel.h"
#include "physics/ShapeUserObject.h"

#include <algorithm>

namespace vandu {

namespace {

RobotWheel* wheelOf(const CollisionShape* shape) {
    ShapeUserObject* object = shape ? shape->userObject() : nullptr;
    return object ? object->asWheel() : nullptr;
}

dGeomID geometryOf(const CollisionShape* shape) { return shape ? shape->geometry() : nullptr; }

}  // namespace

// Spares contacts nobody watches the walk through the filters. One unrestricted filter is enough
// to make every contact count; otherwise one of the two geometries must be watched, and a null one
// never matches.
bool ContactRule::concerns(dGeomID a, dGeomID b) const {
    if (watchingEvery_ > 0) {
        return true;
    }
    if (watchers_.empty()) {
        return false;
    }
    return (a && watchers_.count(a)) || (b && watchers_.count(b));
}

bool ContactRule::collision(ContactPoint& contact) {
    const CollisionShape* first = contact.firstShape();
    const CollisionShape* second = contact.secondShape();
    // A shape without a body skips this test, so a body can touch static ground at several points
    // in one step.
    if (first && second && first->body() && second->body()) {
        const dBodyID a = first->body()->id();
        const dBodyID b = second->body()->id();
        // A contact accepted earlier in this step counts as a joint, as if
        // its joint had been made at once: two bodies touch at one point.
        const PhysicsWorld* world = PhysicsWorld::current();
        if (a && b && (dAreConnected(a, b) || (world && world->contacts().touching(a, b)))) {
            return false;
        }
    }
    {
        // Held while the filters run, which makes removeContactFilter wait for a call in progress.
        // A filter must not add, remove or watch from inside collision, as one thread cannot lock
        // a std::mutex twice.
        std::lock_guard<std::mutex> guard(filtersLock_);
        const dGeomID a = geometryOf(first);
        const dGeomID b = geometryOf(second);
        if (concerns(a, b)) {
            for (const Extra& extra : filters_) {
                if (extra.watchesOne &&
                    (!extra.geometry || (extra.geometry != a && extra.geometry != b))) {
                    continue;
                }
                if (!extra.filter->collision(contact)) {
                    return false;
                }
            }
        }
    }
    // Between two wheels, only the first shape's wheel prepares the contact.
    if (RobotWheel* wheel = wheelOf(first)) {
        wheel->prepareContact(contact);
        return true;
    }
    if (RobotWheel* wheel = wheelOf(second)) {
        wheel->prepareContact(contact);
        return true;
    }
    // Runs after the filters, so a mu set by one of them is replaced here.
    contact.setCoulombFriction(defaultFriction);
    return true;
}

void ContactRule::addContactFilter(ContactFilter* filter) {
    std::lock_guard<std::mutex> guard(filtersLock_);
    const bool listed = std::any_of(filters_.begin(), filters_.end(),
                                    [filter](const Extra& extra) { return extra.filter == filter; });
    if (filter && !listed) {
        filters_.push_back({filter, false, nullptr});
        recount();
    }
}

void ContactRule::removeContactFilter(ContactFilter* filter) {
    std::lock_guard<std::mutex> guard(filtersLock_);
    filters_.erase(std::remove_if(filters_.begin(), filters_.end(),
                                  [filter](const Extra& extra) { return extra.filter == filter; }),
                   filters_.end());
    recount();
}

void ContactRule::watchGeometry(ContactFilter* filter, dGeomID geometry) {
    std::lock_guard<std::mutex> guard(filtersLock_);
    for (Extra& extra : filters_) {
        if (extra.filter == filter) {
            extra.watchesOne = true;
            extra.geometry = geometry;
        }
    }
    recount();
}

// Rebuilt from nothing, so removed or re-aimed filters leave no stale entries. One unrestricted
// filter and two watching the same geometry give watchingEvery_ 1 and a count of 2 for that
// geometry.
void ContactRule::recount() {
    watchingEvery_ = 0;
    watchers_.clear();
    for (const Extra& extra : filters_) {
        if (!extra.watchesOne) {
            ++watchingEvery_;
        } else if (extra.geometry) {
            ++watchers_[extra.geometry];
        }
    }
}

}  // namespace vandu
