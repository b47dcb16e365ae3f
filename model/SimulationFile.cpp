#include "model/SimulationFile.h"

#include "model/ProjectDocument.h"
#include "model/Simulation.h"

#include <wx/xml/xml.h>

#include <mutex>
#include <vector>

namespace vandu {

bool saveSimulation(const Simulation& simulation, const std::string& path) {
    // Placing a robot writes its start position on the render thread: each
    // robot's position stays locked until the document is built.
    std::vector<std::unique_lock<std::mutex>> positionsHeld;
    std::vector<const RobotSettings*> robots;
    for (const Robot* robot : simulation.robots()) {
        positionsHeld.push_back(robot->lockPosition());
        robots.push_back(&robot->settings());
    }
    std::vector<const Obstacle*> obstacles;
    for (const Obstacle* obstacle : simulation.obstacles()) obstacles.push_back(obstacle);
    const auto document = buildProjectDocument(simulation.world(), robots, obstacles);
    return writeProjectDocument(*document, path);
}

std::unique_ptr<Simulation> readSimulation(const std::string& path, MessageSink& messages) {
    ProjectContents contents;
    if (!readProjectFile(path, Simulation::now(), messages, contents)) return nullptr;
    auto simulation = std::make_unique<Simulation>(std::move(contents.world));
    std::vector<std::unique_ptr<Robot>> robots;
    for (auto& settings : contents.robots) robots.push_back(std::make_unique<Robot>(std::move(settings), false));
    simulation->setRobots(std::move(robots));
    simulation->setObstacles(std::move(contents.obstacles));
    return simulation;
}

}  // namespace vandu
