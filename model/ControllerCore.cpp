#include "model/ControllerCore.h"

#include "model/MessageBoxSink.h"
#include "model/Obstacle.h"
#include "model/RenderSide.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "model/SimulationFile.h"
#include "model/StateListener.h"
#include "model/WorldSettings.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vandu {

// The callbacks capture this, so removals_ must not deliver an event once the controller's other
// members are gone.
ControllerCore::ControllerCore(RenderSide& render)
    : render_(render),
      removals_(std::make_unique<RemovalEvents>(
          [this](std::unique_ptr<Robot> robot) { onRobotRemoved(std::move(robot)); },
          [this](std::vector<std::unique_ptr<Robot>> robots, const Simulation* from) {
              onRobotsRemoved(std::move(robots), from);
          })) {}

ControllerCore::~ControllerCore() {
    if (simulation_) {
        // removeAllRobots locks listMutex_ itself and std::mutex is not recursive, so it has to
        // run before the lock below is taken.
        removeAllRobots();
        std::lock_guard<std::mutex> lock(listMutex_);
        simulation_.reset();
    }
    removals_.reset();
}

void ControllerCore::addListener(StateListener* listener) { listeners_.push_back(listener); }

// Takes out one registration; a listener that was never added is ignored.
void ControllerCore::removeListener(StateListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void ControllerCore::notifyListeners() {
    // A listener may add or remove listeners while it is told (the main
    // frame deletes robot panels when it rebuilds its notebook): one removed
    // meanwhile is not told any more, one added is told next time.
    const std::vector<StateListener*> listeners = listeners_;
    for (StateListener* listener : listeners)
        if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->refresh();
}

void ControllerCore::tellRobotRemoved(Robot& robot) {
    const std::vector<StateListener*> listeners = listeners_;
    for (StateListener* listener : listeners)
        if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->robotRemoved(robot);
}

// The fallback sink is built on first use and shared by all controllers.
MessageSink& ControllerCore::messages() {
    static MessageBoxSink boxes;
    return messages_ != nullptr ? *messages_ : boxes;
}

// The state is stored before the listeners are told, so a refresh that asks for it sees the new
// one.
void ControllerCore::setState(ControllerState state) {
    state_ = state;
    notifyListeners();
}

Simulation* ControllerCore::simulation() {
    std::lock_guard<std::mutex> lock(listMutex_);
    return simulation_.get();
}

WorldSettings* ControllerCore::world() {
    std::lock_guard<std::mutex> lock(listMutex_);
    return simulation_ ? &simulation_->world() : nullptr;
}

// Returns a copy of the list, so callers can loop over it without holding listMutex_. The pointers
// do not own the robots. Code that already holds the lock must ask simulation_ directly, as
// robotRemoved does, because a second lock on the same thread would deadlock.
std::vector<Robot*> ControllerCore::robots() const {
    std::lock_guard<std::mutex> lock(listMutex_);
    return simulation_ ? simulation_->robots() : std::vector<Robot*>{};
}

std::vector<Obstacle*> ControllerCore::obstacles() const {
    std::lock_guard<std::mutex> lock(listMutex_);
    return simulation_ ? simulation_->obstacles() : std::vector<Obstacle*>{};
}

// Ends a close that is still on its way, blocking until the render side has handed the robots back
// or has stopped rendering. closePending_ is checked again after handling the events, because
// onRobotsRemoved clears it when the close is complete.
void ControllerCore::finishPendingClose() {
    if (!closePending_) return;
    removals_->waitForRobotsRemoved([this] { return render_.rendering(); });
    removals_->handlePending();
    if (!closePending_) return;
    // The render loop ended before it ran the close: nothing on the render
    // side uses the robots any more, so the close ends here.
    removeAllRobots();
    removals_->handlePending();
}

// The first finishPendingClose is needed because closeSimulation returns at once while a close is
// pending; the second completes the close started here. Only then may simulation_ be replaced.
// Closing also clears modified_ and filePath_, so callers set them after this call.
void ControllerCore::install(std::unique_ptr<Simulation> simulation) {
    finishPendingClose();
    if (simulation_) {
        closeSimulation();
        finishPendingClose();
    }
    std::lock_guard<std::mutex> lock(listMutex_);
    simulation_ = std::move(simulation);
}

bool ControllerCore::newSimulation(std::unique_ptr<WorldSettings> world) {
    if (!world) return false;
    render_.saveEngineConfiguration();
    install(std::make_unique<Simulation>(std::move(world)));
    modified_ = false;
    filePath_.clear();
    showSimulation();
    return true;
}

bool ControllerCore::openSimulation(const std::string& path) {
    std::unique_ptr<Simulation> read = readSimulation(path, messages());
    if (!read) return false;
    install(std::move(read));
    modified_ = false;
    filePath_ = path;
    showSimulation([this] {
        // Plug-ins attach to the physics world, which frames step: all at
        // once, before the first frame, so nobody waits for one.
        const std::vector<Robot*> opened = robots();
        render_.exclusive([&opened] {
            for (Robot* robot : opened) robot->makeSensors();
        });
    });
    // Obstacles before robots, as vandu-sim builds them: the physics steps
    // bodies in the order they were made, and the two must run alike.
    render_.buildObstacles();
    render_.buildRobots();
    for (Robot* robot : robots()) robot->loadProgram();
    return true;
}

bool ControllerCore::saveSimulation(const std::string& path) {
    // A consistent copy between two frames (frames place robots and
    // obstacles, and take robots out); the file is written afterwards,
    // while the frames go on.
    std::optional<SimulationSnapshot> snapshot;
    render_.exclusive([&] {
        std::lock_guard<std::mutex> lock(listMutex_);
        if (simulation_) snapshot = snapshotOf(*simulation_);
    });
    if (!snapshot) return false;
    if (vandu::saveSimulation(*snapshot, path)) {
        modified_ = false;
        filePath_ = path;
        return true;
    }
    messages().showMessage("The file " + path + " could not be written.", kMessageCaption);
    return false;
}

bool ControllerCore::writeSimulationCopy(const std::string& path) {
    std::optional<SimulationSnapshot> snapshot;
    render_.exclusive([&] {
        std::lock_guard<std::mutex> lock(listMutex_);
        if (simulation_) snapshot = snapshotOf(*simulation_);
    });
    return snapshot && vandu::saveSimulation(*snapshot, path);
}

void ControllerCore::takeOverFile(const std::string& originalPath) {
    if (!simulation_) return;
    filePath_ = originalPath;
    modified_ = true;
}

// The view is made only for the first simulation and reused afterwards. beforeRendering must run
// ahead of startRendering, since openSimulation uses it to make the sensors before frames step the
// physics world.
void ControllerCore::showSimulation(const std::function<void()>& beforeRendering) {
    if (renderWindowPending_) {
        renderWindowPending_ = false;
        render_.createView();
    }
    render_.showSimulationScene();
    setState(ControllerState::Ready);
    if (beforeRendering) beforeRendering();
    render_.startRendering();
}

void ControllerCore::closeSimulation() {
    // A second close before the first has finished would empty whatever
    // simulation is open when its command runs: the first one is on its way.
    if (closePending_) return;
    modified_ = false;
    filePath_.clear();
    setState(ControllerState::NoSimulation);
    closePending_ = true;
    if (render_.rendering() && render_.clearScene()) return;
    // No render loop to run the command: the scene is not drawn, so the
    // robots are taken out here.
    removeAllRobots();
    removals_->handlePending();
}

Robot* ControllerCore::addRobot() {
    if (closePending_ || simulation() == nullptr) return nullptr;
    Robot* robot = nullptr;
    render_.exclusive([&] {
        std::lock_guard<std::mutex> lock(listMutex_);
        robot = &simulation_->addRobot();
    });
    render_.placeRobot(robot->id());
    modified_ = true;
    render_.log("create RobotConfScene");
    render_.startRendering();
    notifyListeners();
    return robot;
}

void ControllerCore::placeRobot(Robot& robot) {
    render_.placeRobot(robot.id());
    modified_ = true;
}

void ControllerCore::removeRobot(Robot& robot) {
    render_.removeRobot(robot.id());
    modified_ = true;
}

bool ControllerCore::startSimulation() {
    Simulation* open = simulation();
    if (open == nullptr || robots().empty()) return false;
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        // On simulated time the render side starts them in lockstep with
        // the world; a program started from its page on the host's clock
        // would run beside the lockstep run.
        if (runPlan_.simulatedTime)
            open->stopAll();
        else
            open->startAll();
    }
    render_.toggleRun();
    setState(ControllerState::Running);
    return true;
}

bool ControllerCore::resetSimulation() {
    if (closePending_ || simulation() == nullptr) return false;
    if (state_ == ControllerState::Running) configureWorld();
    // Programs started one by one from their robot's page run in Ready too.
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        if (simulation_) simulation_->stopAll();
    }
    // Building puts every robot's vehicle at its start position, at rest.
    render_.buildRobots();
    for (Robot* robot : robots()) robot->loadProgram();
    notifyListeners();
    return true;
}

void ControllerCore::configureWorld() {
    if (state_ == ControllerState::Running) {
        render_.toggleRun();
        {
            std::lock_guard<std::mutex> lock(listMutex_);
            if (simulation_) simulation_->stopAll();
        }
        setState(ControllerState::Ready);
    } else if (state_ == ControllerState::Configure) {
        render_.toggleView();
        setState(ControllerState::Ready);
    }
}

void ControllerCore::configureRobot() {
    render_.toggleView();
    setState(ControllerState::Configure);
}

void ControllerCore::manualDrive() {
    render_.log("SimulationController::manualDrive");
    render_.switchToManualDrive();
}

void ControllerCore::selectRobot(Robot* robot) {
    // The studio shows the robot of the selected page, always.
    if (state_ == ControllerState::Configure && robot != nullptr) render_.showInStudio(robot->id());
    render_.selectRobot(robot != nullptr ? robot->id() : std::string());
}

void ControllerCore::showRobot(Robot& robot) { render_.showRobot(robot.id()); }

void ControllerCore::robotSettingsChanged(Robot& robot) {
    render_.updateRobotPhysics(robot.id());
    modified_ = true;
}

void ControllerCore::setRobotColour(Robot& robot, float r, float g, float b) {
    render_.queueRobotColour(robot.id(), r, g, b);
    modified_ = true;
}

void ControllerCore::setGravity(double x, double y, double z) {
    render_.setGravity(x, y, z);
    modified_ = true;
}

// Choosing a template also places one obstacle from it at once; a null template only clears the
// choice, because addObstacle then returns early.
void ControllerCore::setSelectedObstacle(const Obstacle* obstacleTemplate) {
    selectedObstacleTemplate_ = obstacleTemplate;
    render_.log("setSelectedObstacle");
    addObstacle();
}

Obstacle* ControllerCore::addObstacle() {
    if (selectedObstacleTemplate_ == nullptr || closePending_ || simulation() == nullptr) return nullptr;
    const Obstacle placed = Obstacle::placedFrom(*selectedObstacleTemplate_);
    Obstacle* obstacle = nullptr;
    render_.exclusive([&] {
        std::lock_guard<std::mutex> lock(listMutex_);
        obstacle = &simulation_->addObstacle(placed);
    });
    render_.placeObstacle(obstacle->id);
    modified_ = true;
    notifyListeners();
    return obstacle;
}

void ControllerCore::runExclusive(const std::function<void()>& work) { render_.exclusive(work); }

void ControllerCore::editRobotSettings(Robot& robot, const std::function<void(RobotSettings&)>& edit) {
    render_.exclusive([&robot, &edit] {
        // The start position has a lock of its own: a restore of the
        // defaults writes it too.
        std::unique_lock<std::mutex> position = robot.lockPosition();
        edit(robot.settings());
    });
    modified_ = true;
}

void ControllerCore::setRunPlan(const RunPlan& plan) {
    runPlan_ = plan;
    render_.setRunPlan(plan);
}

void ControllerCore::setRunSpeed(RunSpeed speed) { render_.setRunSpeed(speed); }

void ControllerCore::stepOnce() { render_.stepOnce(); }

void ControllerCore::resizeRenderWindow() { render_.resizeView(); }

void ControllerCore::requestRenderStop() {
    render_.requestStop();
    render_.waitForRenderEnd();
}

// Moves the selection to a neighbour before the robot leaves the list: with A, B and C, removing B
// selects C and removing C selects B. With fewer than two robots the selection is cleared. The
// robot is handed on after the lock is released, because its deletion belongs to onRobotRemoved.
void ControllerCore::robotRemoved(Robot* robot) {
    if (robot == nullptr) return;
    std::unique_ptr<Robot> removed;
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        if (!simulation_) return;
        const std::vector<Robot*> list = simulation_->robots();
        if (list.size() < 2) {
            selectedRobot_.store(nullptr);
        } else {
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&](const Robot* each) { return each->id() == robot->id(); });
            if (found != list.end()) selectedRobot_.store(found + 1 != list.end() ? *(found + 1) : *(found - 1));
        }
        removed = simulation_->removeRobot(*robot);
    }
    if (removed) removals_->postRobotRemoved(std::move(removed));
}

void ControllerCore::removeAllRobots() {
    std::vector<std::unique_ptr<Robot>> robots;
    const Simulation* from = nullptr;
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        from = simulation_.get();
        if (simulation_) robots = simulation_->takeRobots();
    }
    // The selection must not outlive the robots on their way to deletion.
    selectedRobot_.store(nullptr);
    // Bodies are released here, on the calling thread, before the robots are handed over for
    // deletion.
    for (auto& robot : robots) robot->takeBody().reset();
    // Posted even when the list is empty, since this event is what completes a close.
    removals_->postRobotsRemoved(std::move(robots), from);
}

// Listeners get the robot while it still exists, then refresh, and only then is it deleted, so a
// window can drop its pointers first.
void ControllerCore::onRobotRemoved(std::unique_ptr<Robot> robot) {
    if (robot) tellRobotRemoved(*robot);
    notifyListeners();
    robot.reset();
}

void ControllerCore::onRobotsRemoved(std::vector<std::unique_ptr<Robot>> robots, const Simulation* from) {
    for (auto& robot : robots)
        if (robot) tellRobotRemoved(*robot);
    notifyListeners();
    for (auto& robot : robots) robot.reset();
    robots.clear();
    // The last step of a close: only the simulation that was closed goes.
    bool closed = false;
    {
        std::lock_guard<std::mutex> lock(listMutex_);
        // Comparing with the simulation the robots came from keeps a late event from deleting a
        // newer one.
        closed = simulation_.get() == from;
        if (closed) simulation_.reset();
    }
    if (!closed) return;
    selectedRobot_.store(nullptr);
    selectedObstacleTemplate_ = nullptr;
    // From here on robots and obstacles can be added again, once a new simulation is installed.
    closePending_ = false;
    render_.clearSceneManagers();
}

}  // namespace vandu
