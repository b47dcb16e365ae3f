#pragma once

#include <ode/common.h>

namespace vandu {

class ContactFilter;
class RobotVehicle;
class Sensor;
class TerrainShape;

// What the simulation offers sensors besides the world itself. The physics
// world hands it out (PhysicsWorld::sensorHost) once the simulation scene has
// installed it. Every operation runs on the render thread, except the two
// filter operations, which may also be called from the GUI thread (a sensor
// that is detached there).
class SensorHost {
public:
    virtual ~SensorHost() = default;

    // Extra contact filters, asked in order for every contact of every step
    // before the contact rule shapes it; one that returns false suppresses
    // the contact.
    virtual void addContactFilter(ContactFilter* filter) = 0;
    virtual void removeContactFilter(ContactFilter* filter) = 0;

    // The vehicle of the placed robot that carries this sensor instance, or
    // null while that robot is not placed. Called from Sensor::value, that
    // is with the robot's lock already held: implementations must not take
    // robot locks.
    virtual RobotVehicle* vehicleOf(const Sensor* sensor) = 0;

    // The terrain of the scene, or null.
    virtual const TerrainShape* terrain() const = 0;

    // Narrows an added filter to the contacts that touch one geometry (null:
    // none); it is then asked about no other contact, which passes it as if
    // it had said yes. For filters that look at one shape only, such as a
    // bumper's sensing box. Render thread.
    virtual void watchContactsOf(ContactFilter* filter, dGeomID geometry) = 0;
};

}  // namespace vandu
