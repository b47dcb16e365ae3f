/*
 * Owns the robots, obstacles and world of one simulation and gives new objects their ids. Both add
 * methods go through freeId, which checks the two lists together, so a robot and an obstacle added
 * here cannot share an id. The lists handed out hold plain pointers that stay valid only while the
 * simulation keeps the objects.
 */
#include "model/Simulation.h"

#include <algorithm>
#include <chrono>

namespace vandu {

Simulation::Simulation(std::unique_ptr<WorldSettings> world) : world_(std::move(world)) {
    // world() dereferences without a check, so a null argument is replaced by default settings.
    if (!world_) world_ = std::make_unique<WorldSettings>();
}

Simulation::~Simulation() {
    robots_.clear();
    obstacles_.clear();
    world_.reset();
}

std::int64_t Simulation::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Simulation::isTaken(const std::string& id) const {
    return std::any_of(robots_.begin(), robots_.end(), [&](const auto& robot) { return robot->id() == id; }) ||
           std::any_of(obstacles_.begin(), obstacles_.end(),
                       [&](const auto& obstacle) { return obstacle->id == id; });
}

std::string Simulation::freeId() const {
    // If 1000 is now and both 1000 and 1001 are taken, the result is "1002".
    std::int64_t seconds = now();
    while (isTaken(std::to_string(seconds))) ++seconds;
    return std::to_string(seconds);
}

Robot& Simulation::addRobot() {
    robots_.push_back(std::make_unique<Robot>(freeId(), true));
    return *robots_.back();
}

Obstacle& Simulation::addObstacle(const Obstacle& obstacle) {
    auto added = std::make_unique<Obstacle>(obstacle);
    // Replaces the id copied from the argument, so one obstacle can serve as a template many
    // times.
    added->id = freeId();
    obstacles_.push_back(std::move(added));
    return *obstacles_.back();
}

std::unique_ptr<Robot> Simulation::removeRobot(const Robot& robot) {
    const auto found = std::find_if(robots_.begin(), robots_.end(),
                                    [&](const auto& each) { return each.get() == &robot; });
    if (found == robots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise delete the robot.
    std::unique_ptr<Robot> removed = std::move(*found);
    robots_.erase(found);
    return removed;
}

std::vector<std::unique_ptr<Robot>> Simulation::takeRobots() {
    std::vector<std::unique_ptr<Robot>> taken = std::move(robots_);
    robots_.clear();
    return taken;
}

std::vector<Robot*> Simulation::robots() const {
    std::vector<Robot*> list;
    for (const auto& robot : robots_) list.push_back(robot.get());
    return list;
}

std::vector<Obstacle*> Simulation::obstacles() const {
    std::vector<Obstacle*> list;
    for (const auto& obstacle : obstacles_) list.push_back(obstacle.get());
    return list;
}

// Deletes the robots held so far; the ids of the new ones are not checked for duplicates.
void Simulation::setRobots(std::vector<std::unique_ptr<Robot>> robots) { robots_ = std::move(robots); }

void Simulation::setObstacles(std::vector<std::unique_ptr<Obstacle>> obstacles) {
    obstacles_ = std::move(obstacles);
}

void Simulation::startAll() {
    // The result is ignored, so a robot that does not start does not hold back the rest.
    for (const auto& robot : robots_) robot->start();
}

void Simulation::stopAll() {
    for (const auto& robot : robots_) robot->stop();
}

}  // namespace vandu
