#pragma once

#include "model/Obstacle.h"
#include "model/Robot.h"
#include "model/WorldSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vandu {

// One open simulation: it owns its robots, its placed obstacles and its
// world. Robots and obstacles get ids from the clock in whole seconds since
// 1970; the scenes name objects after them, so an id already taken here is
// never given again: the next free second is used instead.
class Simulation {
public:
    explicit Simulation(std::unique_ptr<WorldSettings> world);
    // Robots first, then the obstacles, then the world.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // A new robot, with its sensors made, appended to the list.
    Robot& addRobot();
    // Gives the obstacle its id and appends it.
    Obstacle& addObstacle(const Obstacle& obstacle);
    // Takes the robot out of the list without deleting it; null when the
    // robot is not in the list.
    std::unique_ptr<Robot> removeRobot(const Robot& robot);
    // Takes every robot out of the list, in list order.
    std::vector<std::unique_ptr<Robot>> takeRobots();

    std::vector<Robot*> robots() const;
    std::vector<Obstacle*> obstacles() const;
    void setRobots(std::vector<std::unique_ptr<Robot>> robots);
    void setObstacles(std::vector<std::unique_ptr<Obstacle>> obstacles);
    WorldSettings& world() { return *world_; }
    const WorldSettings& world() const { return *world_; }

    void startAll();
    void stopAll();

    // The current time in whole seconds since 1970-01-01 UTC.
    static std::int64_t now();

private:
    // The first id from the current second on that no robot or obstacle of
    // this simulation has.
    std::string freeId() const;
    bool isTaken(const std::string& id) const;

    std::vector<std::unique_ptr<Robot>> robots_;
    std::vector<std::unique_ptr<Obstacle>> obstacles_;
    std::unique_ptr<WorldSettings> world_;
};

}  // namespace vandu
