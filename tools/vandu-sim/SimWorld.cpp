#include "tools/vandu-sim/SimWorld.h"

#include "base/PluginManager.h"
#include "base/ResourceLocations.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>

namespace vandu::sim {

namespace {
}

std::unique_ptr<SimWorld> SimWorld::create(std::unique_ptr<Simulation> simulation, const std::string& mediaFolder,
                                           std::string& error) {
    std::unique_ptr<SimWorld> world(new SimWorld);
    world->simulation_ = std::move(simulation);
    if (!world->build(mediaFolder, error)) return nullptr;
    return world;
}

SimWorld::~SimWorld() {
    // Robots (with their vehicles and sensors) before the physics they live
    // in, the physics before the scene manager, the root before the buffers.
    simulation_.reset();
    Robot::setSensorAttacher(nullptr);
    physics_.reset();
    if (root_ && sceneManager_ != nullptr) root_->destroySceneManager(sceneManager_);
    if (Ogre::MeshManager::getSingletonPtr() != nullptr) Ogre::MeshManager::getSingleton().removeAll();
    root_.reset();
    logs_.reset();
    buffers_.reset();
}

bool SimWorld::build(const std::string& mediaFolder, std::string& error) {
    try {
        // The scene graph without a window: meshes stay in system memory.
        buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        logs_ = std::make_unique<Ogre::LogManager>();
        logs_->createLog("vandu-sim", true, false, true);
        root_ = std::make_unique<Ogre::Root>("", "", "");
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();
        std::vector<ResourceLocation> locations;
        if (!readResourceLocations(mediaFolder + "/config/resources.cfg", locations))
            notes_.push_back("cannot read " + mediaFolder + "/config/resources.cfg");
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        for (const ResourceLocation& location : locations) {
            try {
                resources.addResourceLocation(location.location, location.type, location.group, false);
            } catch (const Ogre::Exception& e) {
                notes_.push_back("cannot use resource location " + location.location + ": " + e.getDescription());
            }
        }
        sceneManager_ = root_->createSceneManager();
    } catch (const Ogre::Exception& e) {
        error = "cannot start the 3D engine's scene graph: " + e.getDescription();
        return false;
    }

    const WorldSettings& settings = simulation_->world();
    physics_ = std::make_unique<PhysicsScene>(sceneManager_);
    physics_->createWorld(Ogre::Vector3(settings.gravity.x, settings.gravity.y, settings.gravity.z));
    physics_->setVehicleLookup([this](const Sensor* sensor) { return vehicleOfSensor(sensor); });

    std::string problem;
    if (!physics_->buildTerrain(settings.terrain, problem) || !problem.empty())
        notes_.push_back("terrain: " + problem);
    problem.clear();
    const std::string mazeLine = physics_->buildMaze(PhysicsScene::mazeMesh, problem);
    notes_.push_back(mazeLine.empty() ? "no maze: " + problem : "maze " + mazeLine);

    for (Obstacle* obstacle : simulation_->obstacles()) {
        std::string message;
        physics_->buildObstacle(*obstacle, message);
        if (!message.empty()) notes_.push_back("obstacle " + obstacle->id + ": " + message);
    }

    for (Robot* robot : robots()) {
        std::string warnings;
        problem.clear();
        std::unique_ptr<RobotVehicle> vehicle = RobotVehicle::create(robot->settings(), problem, &warnings);
        if (!warnings.empty()) notes_.push_back("robot " + robot->settings().name + ": " + warnings);
        if (!vehicle) {
            notes_.push_back("robot " + robot->settings().name + " not built: " + problem);
            continue;
        }
        const Vector3f start = robot->position();
        vehicle->resetPose(Ogre::Vector3(start.x, start.y, start.z));
        robot->setBody(std::move(vehicle));
    }

    const std::string overlaps = PhysicsScene::overlapLine(physics_->overlapping());
    if (!overlaps.empty()) notes_.push_back(overlaps);

    // Sensors once the vehicles stand, as when a simulation opens.
    PluginManager::instance().loadPlugins(mediaFolder + "/plugins/release");
    Robot::setSensorAttacher(this);
    for (Robot* robot : robots()) {
        robot->makeSensors();
        for (int port = 0; port < RobotSettings::kSensorPortCount; ++port) {
            if (const Sensor* sensor = robot->sensor(port)) sensorVehicles_.emplace_back(sensor, vehicleOf(*robot));
        }
    }
    return true;
}

std::vector<Robot*> SimWorld::robots() const { return simulation_->robots(); }

RobotVehicle* SimWorld::vehicleOf(Robot& robot) {
    RobotBody* body = robot.body();
    return body != nullptr ? body->vehicle() : nullptr;
}

RobotVehicle* SimWorld::vehicleOfSensor(const Sensor* sensor) const {
    for (const auto& [known, vehicle] : sensorVehicles_)
        if (known == sensor) return vehicle;
    return nullptr;
}

void SimWorld::attachSensor(Sensor& sensor, RobotBody* body, int port) {
    sensor.attach(root_.get(), physics_ ? physics_->world() : nullptr, body != nullptr ? body->vehicle() : nullptr,
                  nullptr, port);
}

}  // namespace vandu::sim
