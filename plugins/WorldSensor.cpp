#include "plugins/WorldSensor.h"

#include "physics/PhysicsWorld.h"
#include "physics/SensorHost.h"

namespace vandu {

void WorldSensor::attach(Ogre::Root*, PhysicsWorld*, RobotVehicle* vehicle, SimulationScene*,
                         int port) {
    // Runs on the GUI thread: only remember, touch nothing of the world.
    attachedVehicle_ = vehicle;
    port_ = port;
}

void WorldSensor::detach() {}

SensorHost* WorldSensor::host() const {
    PhysicsWorld* world = PhysicsWorld::current();
    return world ? world->sensorHost() : nullptr;
}

RobotVehicle* WorldSensor::vehicle() const {
    if (SensorHost* sensors = host()) {
        return sensors->vehicleOf(this);
    }
    return attachedVehicle_;
}

}  // namespace vandu
