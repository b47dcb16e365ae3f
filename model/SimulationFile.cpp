/*
 * Saves a simulation to a project file and builds one from it. Saving first copies everything into
 * a snapshot and then writes from that copy, so no position lock is held during the file work.
 * Reading fills a ProjectContents and moves its parts into a new Simulation.
 */
#include "model/SimulationFile.h"

#include "model/ProjectDocument.h"
#include "model/Simulation.h"

#include <wx/xml/xml.h>

#include <mutex>
#include <vector>

namespace vandu {

SimulationSnapshot snapshotOf(const Simulation& simulation) {
    SimulationSnapshot snapshot;
    snapshot.world = std::make_unique<WorldSettings>(simulation.world());
    for (const Robot* robot : simulation.robots()) {
        // The start position has a lock of its own (the render thread writes
        // it when it places the robot).
        std::unique_lock<std::mutex> position = robot->lockPosition();
        auto settings = std::make_unique<RobotSettings>(robot->settings());
        // A copy of the settings leaves the source list out; the file keeps it.
        settings->programSources = robot->settings().programSources;
        // The lock ends with each pass, so robots are locked one at a time.
        snapshot.robots.push_back(std::move(settings));
    }
    for (const Obstacle* obstacle : simulation.obstacles()) snapshot.obstacles.push_back(*obstacle);
    return snapshot;
}

bool saveSimulation(const SimulationSnapshot& snapshot, const std::string& path) {
    // A snapshot without a world cannot be written; this returns before the path is touched.
    if (!snapshot.world) return false;
    // These pointers borrow from the snapshot, which must outlive the document's building.
    std::vector<const RobotSettings*> robots;
    for (const auto& robot : snapshot.robots) robots.push_back(robot.get());
    std::vector<const Obstacle*> obstacles;
    for (const Obstacle& obstacle : snapshot.obstacles) obstacles.push_back(&obstacle);
    const auto document = buildProjectDocument(*snapshot.world, robots, obstacles);
    return writeProjectDocument(*document, path);
}

bool saveSimulation(const Simulation& simulation, const std::string& path) {
    return saveSimulation(snapshotOf(simulation), path);
}

std::unique_ptr<Simulation> readSimulation(const std::string& path, MessageSink& messages) {
    ProjectContents contents;
    if (!readProjectFile(path, Simulation::now(), messages, contents)) return nullptr;
    auto simulation = std::make_unique<Simulation>(std::move(contents.world));
    std::vector<std::unique_ptr<Robot>> robots;
    // Passing false leaves the sensors unmade; makeSensors has to run later, when the simulation
    // opens.
    for (auto& settings : contents.robots) robots.push_back(std::make_unique<Robot>(std::move(settings), false));
    simulation->setRobots(std::move(robots));
    simulation->setObstacles(std::move(contents.obstacles));
    return simulation;
}

}  // namespace vandu
