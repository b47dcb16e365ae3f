/*
 * Builds the scene graph, then the physics on top of it, then the robots and obstacles, and takes
 * them down in reverse. While the robots are made, this object is registered as the sensor
 * attacher, which routes each sensor to this graph and physics world.
 */
#include "tools/vandu-sim/SimWorld.h"

#include "base/PluginManager.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "world/HeadlessSceneGraph.h"
#include "world/WorldBuilder.h"

namespace vandu::sim {

std::unique_ptr<SimWorld> SimWorld::create(std::unique_ptr<Simulation> simulation, const std::string& mediaFolder,
                                           std::string& error) {
    // The constructor is private, which rules out make_unique. A failed build destroys the partly
    // filled world here, so the destructor has to cope with null members.
    std::unique_ptr<SimWorld> world(new SimWorld);
    world->simulation_ = std::move(simulation);
    if (!world->build(mediaFolder, error)) return nullptr;
    return world;
}

SimWorld::~SimWorld() {
    // Robots (with their vehicles and sensors) before the physics they live
    // in, the physics before the scene graph.
    simulation_.reset();
    // The registration is static and would otherwise keep pointing at a destroyed object.
    Robot::setSensorAttacher(nullptr);
    physics_.reset();
    graph_.reset();
}

bool SimWorld::build(const std::string& mediaFolder, std::string& error) {
    graph_ = HeadlessSceneGraph::create(mediaFolder, "vandu-sim", notes_, error);
    if (!graph_) return false;

    const WorldSettings& settings = simulation_->world();
    physics_ = std::make_unique<PhysicsScene>(graph_->sceneManager());
    physics_->createWorld(Ogre::Vector3(settings.gravity.x, settings.gravity.y, settings.gravity.z));

    // The sensors attach to this world as they are made.
    PluginManager::instance().loadPlugins(mediaFolder + "/plugins/release");
    // Has to come before the builder runs, since a sensor made earlier would not reach this world.
    Robot::setSensorAttacher(this);
    WorldBuilder builder(*physics_);
    builder.build(*simulation_);
    for (std::string& note : builder.takeNotes()) notes_.push_back(std::move(note));
    return true;
}

Ogre::SceneManager* SimWorld::sceneManager() const { return graph_->sceneManager(); }

std::vector<Robot*> SimWorld::robots() const { return simulation_->robots(); }

// A sensor without a body gets a null vehicle.
void SimWorld::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    sensor.attach(&graph_->root(), physics_ ? physics_->world() : nullptr, body != nullptr ? body->vehicle() : nullptr,
                  nullptr, port);
}

}  // namespace vandu::sim
