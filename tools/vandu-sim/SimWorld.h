#pragma once

#include "model/SensorAttacher.h"

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class SceneManager;
}  // namespace Ogre

namespace vandu {
class HeadlessSceneGraph;
class PhysicsScene;
class Robot;
class Sensor;
class Simulation;
}  // namespace vandu

namespace vandu::sim {

// The world of a project without a window: the scene graph with no render
// system, and the physics world the world builder makes of the simulation,
// with the robots' plug-in sensors attached to it. It owns the simulation;
// robots go first, then the physics, then the scene graph.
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
    Ogre::SceneManager* sceneManager() const;
    // The robots of the simulation, in list order.
    std::vector<Robot*> robots() const;
    // What building the world had to say (for the log).
    const std::vector<std::string>& notes() const { return notes_; }

    // SensorAttacher
    void attachSensor(Sensor& sensor, RobotBody* body, int port) override;

private:
    SimWorld() = default;
    bool build(const std::string& mediaFolder, std::string& error);

    std::unique_ptr<HeadlessSceneGraph> graph_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<Simulation> simulation_;
    std::vector<std::string> notes_;
};

}  // namespace vandu::sim
