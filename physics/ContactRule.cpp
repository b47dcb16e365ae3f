#include "physics/ContactRule.h"

#include "physics/CollisionShape.h"
#include "physics/ContactPoint.h"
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

}  // namespace

bool ContactRule::collision(ContactPoint& contact) {
    const CollisionShape* first = contact.firstShape();
    const CollisionShape* second = contact.secondShape();
    if (first && second && first->body() && second->body() &&
        dAreConnected(first->body()->id(), second->body()->id())) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(filtersLock_);
        for (ContactFilter* filter : filters_) {
            if (!filter->collision(contact)) {
                return false;
            }
        }
    }
    if (RobotWheel* wheel = wheelOf(first)) {
        wheel->prepareContact(contact);
        return true;
    }
    if (RobotWheel* wheel = wheelOf(second)) {
        wheel->prepareContact(contact);
        return true;
    }
    contact.setCoulombFriction(defaultFriction);
    return true;
}

void ContactRule::addContactFilter(ContactFilter* filter) {
    std::lock_guard<std::mutex> guard(filtersLock_);
    if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) {
        filters_.push_back(filter);
    }
}

void ContactRule::removeContactFilter(ContactFilter* filter) {
    std::lock_guard<std::mutex> guard(filtersLock_);
    filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

}  // namespace vandu
