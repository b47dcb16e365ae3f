#pragma once

#include <utility>
#include <vector>

namespace vandu {

class Robot;
class RobotVehicle;
class Sensor;

// Which placed robot's vehicle carries each sensor: what the physics scene
// answers a sensor that asks for its vehicle. A sensor asks while its
// robot's lock is held (it is being read), so the answer cannot come from
// the robot; it is learnt from the robots just before the readings and
// forgotten after them, since a vehicle may go between two readings.
class SensorVehicles {
public:
    // The vehicle of a placed robot, or null.
    static RobotVehicle* vehicleOf(Robot& robot);

    // Learns every sensor of the robots with its robot's vehicle (taking
    // each robot's lock in turn), in place of what was known.
    void learn(const std::vector<Robot*>& robots);
    void add(const Sensor* sensor, RobotVehicle* vehicle);
    void forget() { known_.clear(); }
    // Null for a sensor of no placed robot, or when nothing is known.
    RobotVehicle* vehicleOf(const Sensor* sensor) const;

    // Hands every robot's sensor readings to its brick, in robot order;
    // meanwhile each sensor finds its vehicle here.
    void pushSensorValues(const std::vector<Robot*>& robots);

private:
    std::vector<std::pair<const Sensor*, RobotVehicle*>> known_;
};

}  // namespace vandu
