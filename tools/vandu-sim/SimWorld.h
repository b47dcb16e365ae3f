#pragma once

#include "model/SensorAttacher.h"

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class DefaultHardwareBufferManager;
class LogManager;
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu {
class MessageSink;
class PhysicsScene;
class Robot;
class RobotVehicle;
class Sensor;
class Simulation;
}  // namespace vandu

namespace vandu::sim {

// The world of a project without a window: the 3D engine's scene graph with
// no render system (the physics takes meshes and node transforms from it),
// the physics scene with terrain, maze and obstacles, and the robots with
// their vehicles and plug-in sensors, built as the simulation scene builds
// them. It owns the simulation; robots go first, then the physics, then
// the engine.
class SimWorld : public SensorAttacher {
public:
    // Builds the world of the simulation from the media folder's meshes and
    // sensor plug-ins. Problems that leave a part out (no terrain, a robot
    // that cannot be built) are written to the log lines; null with error
    // when there is no world at all.
    static std::unique_ptr<SimWorld> create(std::unique_ptr<Simulation> simulation, const std::string& mediaFolder,
                                            std::string& error);
    ~SimWorld() override;
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    Simulation& simulation() { return *simulation_; }
    PhysicsScene& physics() { return *physics_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    // The robots of the simulation, in list order.
    std::vector<Robot*> robots() const;
    static RobotVehicle* vehicleOf(Robot& robot);
    // What building the world had to say (for the log).
    const std::vector<std::string>& notes() const { return notes_; }

    // SensorAttacher
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override;

private:
    SimWorld() = default;
    bool build(const std::string& mediaFolder, std::string& error);
    RobotVehicle* vehicleOfSensor(const Sensor* sensor) const;

    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<Ogre::LogManager> logs_;
    std::unique_ptr<Ogre::Root> root_;
    Ogre::SceneManager* sceneManager_ = nullptr;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<Simulation> simulation_;
    std::vector<std::pair<const Sensor*, RobotVehicle*>> sensorVehicles_;
    std::vector<std::string> notes_;
};

}  // namespace vandu::sim
