#pragma once

namespace vandu {

class RobotBody;
class Sensor;

// How a robot's new sensor gets attached to the world: the simulation
// controller implements it (it knows the engine root, the physics world and
// the scene) and installs itself with Robot::setSensorAttacher. Until one is
// installed, new sensors stay unattached.
class SensorAttacher {
public:
    virtual ~SensorAttacher() = default;
    // body is null while the robot is not placed; port is 1, 2 or 3.
    virtual void attachSensor(Sensor& sensor, RobotBody* body, int port) = 0;
};

}  // namespace vandu
