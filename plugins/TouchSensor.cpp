/*
 * Turns contacts seen during physics steps into a pressed state that value() hands out and clears.
 * The first reading that finds a host registers the sensor as a contact filter, and later readings
 * keep the watched box current. In between, collision() sets the flag; detach() and the destructor
 * unregister the filter.
 */
#include "plugins/TouchSensor.h"

#include "physics/CollisionShape.h"
#include "physics/ContactPoint.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorHost.h"

namespace vandu {

TouchSensor::~TouchSensor() { stopWatching(); }

std::int32_t TouchSensor::value() {
    RobotVehicle* robot = vehicle();
    sensingBox_ = robot ? (side_ == Side::Left ? robot->leftTouchShape() : robot->rightTouchShape())
                        : nullptr;
    SensorHost* sensors = host();
    if (sensors && watchedBy_.load() != sensors) {
        stopWatching();
        sensors->addContactFilter(this);
        watchedBy_.store(sensors);
        // A new host has not been told which box to watch, so this forces the call below.
        narrowed_ = false;
    }
    // Only the sensing box's contacts matter here; the host then hands this
    // filter no others.
    if (sensors && (!narrowed_ || narrowedTo_ != sensingBox_)) {
        sensors->watchContactsOf(this, sensingBox_);
        narrowed_ = true;
        narrowedTo_ = sensingBox_;
    }
    const bool pressed = touched_ && sensingBox_;
    touched_ = false;
    return pressed ? 1 : 0;
}

void TouchSensor::detach() { stopWatching(); }

void TouchSensor::stopWatching() {
    // The exchange empties the pointer in one step, so a second call does not remove the filter
    // again.
    if (SensorHost* sensors = watchedBy_.exchange(nullptr)) {
        sensors->removeContactFilter(this);
    }
}

bool TouchSensor::collision(ContactPoint& contact) {
    if (sensingBox_) {
        const CollisionShape* first = contact.firstShape();
        const CollisionShape* second = contact.secondShape();
        if ((first && first->geometry() == sensingBox_) ||
            (second && second->geometry() == sensingBox_)) {
            touched_ = true;
        }
    }
    return true;
}

}  // namespace vandu
