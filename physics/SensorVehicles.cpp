/*
 * Fills a flat list of sensor and vehicle pairs from the robots' ports and searches it from the
 * front during the readings, so a lookup touches no robot.
 */
#include "physics/SensorVehicles.h"

#include "model/Robot.h"

namespace vandu {

RobotVehicle* SensorVehicles::vehicleOf(Robot& robot) {
    RobotBody* body = robot.body();
    return body != nullptr ? body->vehicle() : nullptr;
}

void SensorVehicles::learn(const std::vector<Robot*>& robots) {
    known_.clear();
    for (Robot* robot : robots) {
        RobotVehicle* vehicle = vehicleOf(*robot);
        for (int port = 0; port < RobotSettings::kSensorPortCount; ++port) {
            if (const Sensor* sensor = robot->sensor(port)) add(sensor, vehicle);
        }
    }
}

void SensorVehicles::add(const Sensor* sensor, RobotVehicle* vehicle) { known_.emplace_back(sensor, vehicle); }

RobotVehicle* SensorVehicles::vehicleOf(const Sensor* sensor) const {
    for (const auto& [known, vehicle] : known_) {
        if (known == sensor) return vehicle;
    }
    // Null here means an unlisted sensor; a listed one whose robot has no body gives null from the
    // loop as well.
    return nullptr;
}

void SensorVehicles::pushSensorValues(const std::vector<Robot*>& robots) {
    learn(robots);
    for (Robot* robot : robots) robot->pushSensorValues();
    forget();
}

}  // namespace vandu
