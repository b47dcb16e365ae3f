#pragma once

#include "base/SensorPlugin.h"

#include <atomic>
#include <cstdint>

namespace vandu {

class SensorHost;

// Base of the sensors that read the physics world. It keeps what attach
// hands over and finds the robot's vehicle at reading time: the vehicle
// given at attach may not exist yet (the robot is placed later), so the
// scene is asked for it through the world's sensor host.
class WorldSensor : public Sensor {
public:
    void attach(Ogre::Root* root, PhysicsWorld* world, RobotVehicle* vehicle,
                SimulationScene* scene, int port) override;
    void detach() override;

protected:
    // The sensor host of the current world, or null. Render thread.
    SensorHost* host() const;
    // The vehicle carrying this sensor now, or null. Render thread.
    RobotVehicle* vehicle() const;
    int port() const { return port_; }

private:
    RobotVehicle* attachedVehicle_ = nullptr;
    int port_ = 0;
};

}  // namespace vandu
