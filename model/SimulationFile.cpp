/*
 * Carries a simulation between memory and its project file. Saving has two stages: the live state
 * is copied into a snapshot, then the document is built from the snapshot alone, so the slow
 * writing needs no lock on the simulation. Paths are made relative to the project's folder on the
 * way out and resolved against that folder on the way in, before the simulation and its robots are
 * built.
 */
#include "model/SimulationFile.h"

#include "model/ProjectDocument.h"
#include "model/ProjectPaths.h"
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
        // Copied under the position lock, which is held until this pass of the loop ends.
        auto settings = std::make_unique<RobotSettings>(robot->settings());
        // A copy of the settings leaves the source list out; the file keeps it.
        settings->programSources = robot->settings().programSources;
        snapshot.robots.push_back(std::move(settings));
    }
    for (const Obstacle* obstacle : simulation.obstacles()) snapshot.obstacles.push_back(*obstacle);
    return snapshot;
}

bool saveSimulation(const SimulationSnapshot& snapshot, const std::string& path) {
    // A default-made snapshot has no world; it is refused before anything is written.
    if (!snapshot.world) return false;
    // The files inside the project's folder are named relative to it, so
    // that a copy of the folder names its own files.
    const std::string folder = projectFolderOf(path);
    // The path changes go into copies, so the caller's snapshot keeps its own paths and can be
    // written again to another folder.
    WorldSettings world(*snapshot.world);
    world.terrain = projectRelativePath(world.terrain, folder);
    // Owns the changed copies that robots points to, so it must live until the document is built.
    std::vector<std::unique_ptr<RobotSettings>> written;
    std::vector<const RobotSettings*> robots;
    for (const auto& robot : snapshot.robots) {
        auto settings = std::make_unique<RobotSettings>(*robot);
        settings->programBinary = projectRelativePath(robot->programBinary, folder);
        // Emptied first, so the list holds just the relative paths, whatever the copy brought
        // along.
        settings->programSources.clear();
        for (const std::string& source : robot->programSources)
            settings->programSources.push_back(projectRelativePath(source, folder));
        // The pointer is taken before the move, which leaves settings null.
        robots.push_back(settings.get());
        written.push_back(std::move(settings));
    }
    std::vector<const Obstacle*> obstacles;
    for (const Obstacle& obstacle : snapshot.obstacles) obstacles.push_back(&obstacle);
    const auto document = buildProjectDocument(world, robots, obstacles);
    return writeProjectDocument(*document, path);
}

bool saveSimulation(const Simulation& simulation, const std::string& path) {
    return saveSimulation(snapshotOf(simulation), path);
}

std::unique_ptr<Simulation> readSimulation(const std::string& path, MessageSink& messages) {
    ProjectContents contents;
    if (!readProjectFile(path, Simulation::now(), messages, contents)) return nullptr;
    const std::string folder = projectFolderOf(path);
    // Paths are resolved while contents still owns the settings; the moves below hand them over.
    contents.world->terrain = resolveProjectPath(contents.world->terrain, folder);
    for (auto& settings : contents.robots) {
        settings->programBinary = resolveProjectPath(settings->programBinary, folder);
        for (std::string& source : settings->programSources) source = resolveProjectPath(source, folder);
    }
    auto simulation = std::make_unique<Simulation>(std::move(contents.world));
    std::vector<std::unique_ptr<Robot>> robots;
    for (auto& settings : contents.robots) robots.push_back(std::make_unique<Robot>(std::move(settings), false));
    simulation->setRobots(std::move(robots));
    simulation->setObstacles(std::move(contents.obstacles));
    return simulation;
}

}  // namespace vandu
