#pragma once

#include "physics/CollisionSpace.h"
#include "physics/ContactRule.h"
#include "physics/FixedStepper.h"
#include "physics/PhysicsWorld.h"
#include "physics/PlacedObstacle.h"
#include "physics/SensorHost.h"
#include "physics/SensorVehicles.h"
#include "physics/StepListener.h"
#include "physics/TerrainHeightSource.h"
#include "physics/TerrainShape.h"
#include "physics/TriangleMeshShape.h"

#include <OGRE/OgreVector.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class Obstacle;

// The physics side of the simulation scene: the world with its set-up
// values, the scene space holding terrain and maze, the fixed stepper, the
// contact rule, and the placed obstacles. It is the world's step listener,
// the terrain's height source and the sensors' host. Render thread only
// (except the contact filter list, see SensorHost).
class PhysicsScene : public StepListener, public TerrainHeightSource, public SensorHost {
public:
    static constexpr double stepSize = 0.01;
    static constexpr double obstacleLift = 50.0;

    explicit PhysicsScene(Ogre::SceneManager* sceneManager);
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Replaces terrain, stepper, obstacles and world by a fresh world:
    // gravity as given (non-finite parts 0), CFM 0.0001, ERP 0.8,
    // auto-disable on, contact correcting velocity 1.0.
    void createWorld(const Ogre::Vector3& gravity);
    void setGravity(double x, double y, double z);

    // The terrain of a configuration file, in the scene space. False, with
    // error set, when no terrain can be built; a terrain that was built but
    // misses its height map returns true with error set.
    bool buildTerrain(const std::string& configPath, std::string& error);
    // The maze: entity "plane" from mesh on node "Maze_Node", turned by 45
    // radians about the vertical, at (3000, -1, 3000), as a static triangle
    // mesh in the scene space. Returns the log line "Size: x y z", or an
    // empty string (with error set) when the mesh cannot be shown.
    std::string buildMaze(const std::string& mesh, std::string& error);
    // The media folder's maze, which every world shows.
    static constexpr const char* mazeMesh = "Maze.mesh";

    // An obstacle placed at the marker, or when another robot, obstacle or
    // the maze stands there at the nearest free spot beside it
    // (freeSpotNear): box and sphere start obstacleLift above it; the
    // obstacle's position becomes that spot.
    PlacedObstacle* placeObstacle(Obstacle& obstacle, const Ogre::Vector3& marker,
                                  std::string& message);
    // An obstacle rebuilt at its stored position (no lift).
    PlacedObstacle* buildObstacle(const Obstacle& obstacle, std::string& message);

    // Where a thing whose shapes are those of space, now with its position
    // at thingPosition, can go near marker: the marker itself when the
    // column above its footprint (obstacleLift high, for what is dropped)
    // meets no shape of another robot, obstacle or the maze, else the first
    // free spot on rings of growing radius around it, at the ground's
    // height there; the marker when nothing near is free.
    Ogre::Vector3 freeSpotNear(const Ogre::Vector3& marker, const CollisionSpace& space,
                               const Ogre::Vector3& thingPosition);
    // The robots, obstacles and the maze that overlap another of them by
    // more than overlapDepth, sorted by name ("Obstacle 7 (Box)", "Robot
    // R2", "Robot R10", "the maze").
    std::vector<std::string> overlapping() const;
    static constexpr double overlapDepth = 1.0;
    // The log line that names what overlaps (the first few of them), or an
    // empty string when nothing does.
    static std::string overlapLine(const std::vector<std::string>& overlapping);

    // Advances the world by elapsed seconds in fixed steps, then moves every
    // scene node to its body. Returns the steps run.
    int advance(double elapsed);
    // Exactly one fixed step, then the nodes follow their bodies.
    void advanceOneStep();

    PhysicsWorld* world() const { return world_.get(); }
    CollisionSpace* sceneSpace() const { return sceneSpace_.get(); }
    FixedStepper* stepper() const { return stepper_.get(); }
    TerrainShape* terrainShape() const { return terrain_.get(); }
    ContactRule& contactRule() { return contactRule_; }
    const std::vector<std::unique_ptr<PlacedObstacle>>& obstacles() const { return obstacles_; }

    // Where vehicleOf finds a sensor's robot: filled from the robots while
    // their readings are taken.
    SensorVehicles& sensorVehicles() { return sensorVehicles_; }

    // StepListener
    bool preStep(double) override { return true; }
    // TerrainHeightSource
    double heightAt(const Ogre::Vector3& point) override;
    // SensorHost
    void addContactFilter(ContactFilter* filter) override { contactRule_.addContactFilter(filter); }
    void removeContactFilter(ContactFilter* filter) override {
        contactRule_.removeContactFilter(filter);
    }
    RobotVehicle* vehicleOf(const Sensor* sensor) override { return sensorVehicles_.vehicleOf(sensor); }
    const TerrainShape* terrain() const override { return terrain_.get(); }
    void watchContactsOf(ContactFilter* filter, dGeomID geometry) override {
        contactRule_.watchGeometry(filter, geometry);
    }

private:
    // The terrain's height under spot; NaN without terrain there.
    double groundHeight(const Ogre::Vector3& spot);
    // Above any terrain: where the downward ray for a height starts.
    static constexpr double terrainTop = 1.0e4;
    void destroyWorld();
    void destroyMaze();

    Ogre::SceneManager* sceneManager_;
    ContactRule contactRule_;
    SensorVehicles sensorVehicles_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<CollisionSpace> sceneSpace_;
    std::unique_ptr<FixedStepper> stepper_;
    std::unique_ptr<TerrainShape> terrain_;
    Ogre::Entity* mazeEntity_ = nullptr;
    Ogre::SceneNode* mazeNode_ = nullptr;
    std::unique_ptr<TriangleMeshShape> maze_;
    std::vector<std::unique_ptr<PlacedObstacle>> obstacles_;
};

}  // namespace vandu
