#pragma once

#include <memory>
#include <vector>

#include "model/Robot.h"
#include "model/RobotBody.h"
#include "model/Simulation.h"
#include "render/SceneController.h"

namespace vandu::test {

// The controller's side as the scenes see it: an open simulation of its own
// and the selection; robots the scene hands back are kept until the end.
class SceneTestController : public SceneController {
public:
    Simulation* simulation() override { return simulation_.get(); }
    Robot* selectedRobot() override { return selected_; }
    void setSelectedRobot(Robot* robot) override { selected_ = robot; }
    void robotRemoved(Robot* robot) override {
        if (selected_ == robot) selected_ = nullptr;
        if (!simulation_) return;
        std::unique_ptr<Robot> taken = simulation_->removeRobot(*robot);
        // The program's GUI thread may delete a robot handed back at any time.
        if (taken && !deleteRemoved_) removed_.push_back(std::move(taken));
    }
    void resizeRenderWindow() override {}
    void removeAllRobots() override {
        if (!simulation_) return;
        for (Robot* robot : simulation_->robots()) robot->takeBody().reset();
    }

    void open(std::unique_ptr<Simulation> simulation) { simulation_ = std::move(simulation); }
    // Robots handed back are deleted at once instead of kept.
    void deleteRemovedRobots(bool deleting) { deleteRemoved_ = deleting; }
    // Deletes the simulation and every robot handed back.
    void dropRobots() {
        removed_.clear();
        simulation_.reset();
        selected_ = nullptr;
    }
    const std::vector<std::unique_ptr<Robot>>& removed() const { return removed_; }

private:
    std::unique_ptr<Simulation> simulation_;
    Robot* selected_ = nullptr;
    bool deleteRemoved_ = false;
    std::vector<std::unique_ptr<Robot>> removed_;
};

}  // namespace vandu::test
