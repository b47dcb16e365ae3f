#pragma once

#include "model/ControllerCore.h"
#include "model/Obstacle.h"
#include "model/RenderSide.h"
#include "model/Robot.h"
#include "render/CommandQueue.h"
#include "render/RenderEngine.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vandu::testing {

// What happened, in order, from any thread.
class Journal {
public:
    void add(const std::string& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    int count(const std::string& entry) const {
        int found = 0;
        for (const std::string& each : entries())
            if (each == entry) ++found;
        return found;
    }
    // Position of the first entry equal to text, or -1.
    int indexOf(const std::string& entry) const {
        const std::vector<std::string> all = entries();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == entry) return int(i);
        return -1;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

// The render side without an engine: every command is recorded and goes to
// a real command queue as the call the scenes make on the controller when
// they run it (a removal calls robotRemoved, clearing the scene calls
// removeAllRobots). A thread of its own stands in for the rendering loop
// once the controller starts it; without it, runFrame runs the queue.
class QueueRenderSide : public RenderSide {
public:
    explicit QueueRenderSide(Journal& journal) : journal_(journal) {}
    ~QueueRenderSide() override { waitForRenderEnd(); }

    void setController(ControllerCore* controller) { controller_ = controller; }
    // Whether startRendering starts the loop thread.
    void allowLoop(bool allowed) { loopAllowed_ = allowed; }
    // Without the loop thread, whether the test's runFrame calls count as
    // a running loop (true) or no loop runs at all (false).
    void setManualFrames(bool manual) { manualFrames_ = manual; }
    // Holds the loop between frames while true.
    void pause(bool paused) { paused_.store(paused); }
    // Runs the queued commands as the listener's next frame would.
    void runFrame() {
        std::lock_guard<std::mutex> frame(frameMutex_);
        queue_.runPending();
    }
    std::size_t queued() const { return queue_.size(); }
    // Where placed obstacles go (written by frames only).
    Vector3f markerPosition{12.0f, 3.0f, 45.0f};

    void saveEngineConfiguration() override { journal_.add("saveEngineConfiguration"); }
    bool createView() override {
        journal_.add("createView");
        viewMade_ = true;
        return true;
    }
    void showSimulationScene() override { journal_.add("showSimulationScene"); }
    void startRendering() override {
        if (!loopAllowed_ || !viewMade_ || loop_.joinable()) return;
        journal_.add("startRendering");
        looping_.store(true);
        loop_ = std::thread([this] { loop(); });
    }
    bool rendering() const override { return loopAllowed_ ? looping_.load() : viewMade_ && manualFrames_; }
    void waitForRenderEnd() override {
        if (loop_.joinable()) loop_.join();
    }
    void clearSceneManagers() override { journal_.add("clearSceneManagers"); }
    void exclusive(const std::function<void()>& work) override {
        std::lock_guard<std::mutex> frame(frameMutex_);
        work();
    }

    // The main frame listener's calls exist once the view is made.
    void toggleView() override { toView("toggleView"); }
    void toggleRun() override { toView("toggleRun"); }
    void switchToManualDrive() override { toView("switchToManualDrive"); }
    void requestStop() override {
        if (toView("requestStop")) queue_.push([this] { stopRequested_.store(true); });
    }
    bool clearScene() override {
        if (!toView("clearScene")) return false;
        queue_.push([this] {
            journal_.add("removeAllRobots");
            controller_->removeAllRobots();
        });
        return true;
    }
    void resizeView() override { toView("resizeView"); }

    void placeRobot(const std::string& robotId) override { journal_.add("placeRobot" + named(robotId)); }
    void placeObstacle(const std::string& obstacleId) override {
        journal_.add("placeObstacle");
        // As the scene does, the frame writes the obstacle's position (the
        // marker's) with no lock of the controller held.
        if (controller_ != nullptr)
            for (Obstacle* obstacle : controller_->obstacles())
                if (obstacle->id == obstacleId) queue_.push([this, obstacle] { obstacle->position = markerPosition; });
    }
    void removeRobot(const std::string& robotId) override {
        journal_.add("removeRobot" + named(robotId));
        // As the scene does: the robot is looked up when the call runs.
        queue_.push([this, robotId] {
            if (Robot* removed = robotById(robotId)) {
                removed->takeBody();
                controller_->robotRemoved(removed);
            }
        });
    }
    void updateRobotPhysics(const std::string& robotId) override {
        journal_.add("updateRobotPhysicsAction" + named(robotId));
    }
    void setGravity(double x, double y, double z) override {
        journal_.add("setGravity(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + "," +
                     std::to_string(int(z)) + ")");
    }
    void buildRobots() override { journal_.add("buildRobots"); }
    void buildObstacles() override { journal_.add("buildObstacles"); }
    void showRobot(const std::string&) override { journal_.add("showRobot"); }

    void queueRobotColour(const std::string& robotId, float, float, float) override {
        journal_.add("changeRobotColour(" + nameOf(robotId) + ")");
    }
    void showInStudio(const std::string& robotId) override { journal_.add("showInStudio(" + nameOf(robotId) + ")"); }
    void selectRobot(const std::string& robotId) override {
        journal_.add("selectRobot(" + (robotId.empty() ? std::string() : nameOf(robotId)) + ")");
    }
    // Into the engine's log, as the engine side writes it.
    void setRunPlan(const RunPlan& plan) override {
        journal_.add(std::string("setRunPlan(") + (plan.simulatedTime ? "simulated" : "host") + ")");
    }
    void setRunSpeed(RunSpeed speed) override { journal_.add("setRunSpeed(" + speedText(speed) + ")"); }
    void stepOnce() override { journal_.add("stepOnce"); }
    void log(const std::string& line) override { RenderEngine::log(line); }

private:
    bool toView(const char* call) {
        if (!viewMade_) return false;
        journal_.add(call);
        return true;
    }
    Robot* robotById(const std::string& id) const {
        if (controller_ == nullptr) return nullptr;
        for (Robot* robot : controller_->robots())
            if (robot->id() == id) return robot;
        return nullptr;
    }
    std::string named(const std::string& id) const { return id.empty() ? "" : "(" + nameOf(id) + ")"; }
    std::string nameOf(const std::string& id) const {
        const Robot* robot = robotById(id);
        return robot != nullptr ? robot->settings().name : "gone " + id;
    }

    void loop() {
        while (!stopRequested_.load()) {
            if (!paused_.load()) runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        looping_.store(false);
    }

    Journal& journal_;
    ControllerCore* controller_ = nullptr;
    CommandQueue queue_;
    std::mutex frameMutex_;
    std::thread loop_;
    bool viewMade_ = false;
    bool loopAllowed_ = false;
    bool manualFrames_ = true;
    std::atomic<bool> looping_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace vandu::testing
