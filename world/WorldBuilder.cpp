/*
 * Fills a physics scene from a simulation's settings and gathers remarks as notes. build runs the
 * stages in their fixed order; each can also be called alone. A part that fails is noted and the
 * rest still goes on, so callers learn of trouble through notes or takeNotes and not from a return
 * value of build.
 */
#include "world/WorldBuilder.h"

#include "model/Obstacle.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorVehicles.h"

namespace vandu {

void WorldBuilder::build(Simulation& simulation) {
    buildGround(simulation.world());
    buildObstacles(simulation.obstacles());
    const std::vector<Robot*> robots = simulation.robots();
    buildRobots(robots);
    noteOverlaps();
    // Sensors once the vehicles stand: each is attached to its robot's.
    makeSensors(robots);
}

void WorldBuilder::buildGround(const WorldSettings& world) {
    buildTerrain(world.terrain);
    const std::string mazeLine = buildMaze();
    // Only a built maze is noted here; buildMaze has already noted a failure.
    if (!mazeLine.empty()) notes_.push_back("maze " + mazeLine);
}

void WorldBuilder::buildTerrain(const std::string& terrainFile) {
    std::string problem;
    // A terrain that was built can still come with a remark, so the text is checked as well as the
    // result.
    if (!physics_.buildTerrain(terrainFile, problem) || !problem.empty()) notes_.push_back("terrain: " + problem);
}

std::string WorldBuilder::buildMaze() {
    std::string problem;
    const std::string mazeLine = physics_.buildMaze(PhysicsScene::mazeMesh, problem);
    if (mazeLine.empty()) notes_.push_back("no maze: " + problem);
    return mazeLine;
}

void WorldBuilder::buildObstacles(const std::vector<Obstacle*>& obstacles) {
    for (Obstacle* obstacle : obstacles) {
        std::string message;
        physics_.buildObstacle(*obstacle, message);
        if (!message.empty()) notes_.push_back("obstacle " + obstacle->id + ": " + message);
    }
}

std::vector<Robot*> WorldBuilder::buildRobots(const std::vector<Robot*>& robots) {
    std::vector<Robot*> made;
    for (Robot* robot : robots) {
        const Vector3f start = robot->position();
        const Ogre::Vector3 at(start.x, start.y, start.z);
        // On a reset the existing body is moved back, not replaced, so it is missing from the
        // returned list of new vehicles.
        if (RobotVehicle* vehicle = SensorVehicles::vehicleOf(*robot)) {
            vehicle->resetPose(at);
            continue;
        }
        std::string problem;
        std::string warnings;
        std::unique_ptr<RobotVehicle> vehicle = RobotVehicle::create(robot->settings(), problem, &warnings);
        // Warnings are noted whether or not a vehicle came out.
        if (!warnings.empty()) notes_.push_back("robot " + robot->settings().name + ": " + warnings);
        if (!vehicle) {
            notes_.push_back("robot " + robot->settings().name + " not built: " + problem);
            // The robot keeps no vehicle, and the others are still built.
            continue;
        }
        vehicle->resetPose(at);
        // Handed over posed: whoever sees the body sees it at its start.
        robot->setBody(std::move(vehicle));
        made.push_back(robot);
    }
    return made;
}

void WorldBuilder::noteOverlaps() {
    // An empty line means there is nothing to report.
    const std::string overlaps = PhysicsScene::overlapLine(physics_.overlapping());
    if (!overlaps.empty()) notes_.push_back(overlaps);
}

void WorldBuilder::makeSensors(const std::vector<Robot*>& robots) {
    for (Robot* robot : robots) robot->makeSensors();
}

std::vector<std::string> WorldBuilder::takeNotes() {
    std::vector<std::string> taken;
    // The swap hands the notes over and leaves the builder's list empty, so no note is given out
    // twice.
    taken.swap(notes_);
    return taken;
}

}  // namespace vandu
