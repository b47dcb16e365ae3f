#pragma once

#include "model/ControllerState.h"
#include "model/RemovalEvents.h"
#include "model/RunPlan.h"
#include "model/RunSpeed.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vandu {

class MessageSink;
class Obstacle;
class RenderSide;
class Robot;
class RobotSettings;
class Simulation;
class StateListener;
class WorldSettings;

// The simulation controller's own logic, apart from the engine: the state
// that tells the windows which commands make sense, the open simulation, the
// selected robot and obstacle template, which command each request sends to
// the render side, and the way removed robots come back and get deleted.
//
// GUI thread, except robotRemoved and removeAllRobots, which the render
// thread calls from its commands, and the accessors the scenes use. The
// robot list is changed by the render thread (removals) and by the GUI
// thread only where no frame can overlap (RenderSide::exclusive); both do it
// under listMutex_, under which the GUI thread also copies it.
class ControllerCore {
public:
    explicit ControllerCore(RenderSide& render);
    // Removes all robots (their event is not processed any more) and deletes
    // the simulation, then the pending removals.
    ~ControllerCore();
    ControllerCore(const ControllerCore&) = delete;
    ControllerCore& operator=(const ControllerCore&) = delete;

    void addListener(StateListener* listener);
    void removeListener(StateListener* listener);
    void notifyListeners();
    // Tells every listener that robot is about to be deleted.
    void tellRobotRemoved(Robot& robot);

    // Where the readers' and writers' messages go.
    void setMessageSink(MessageSink* sink) { messages_ = sink; }

    bool newSimulation(std::unique_ptr<WorldSettings> world);
    bool openSimulation(const std::string& path);
    // False (after telling the user) when the file could not be written.
    bool saveSimulation(const std::string& path);
    // Writes the simulation as it is now to path as Save would, without
    // making path its file or counting it as saved; false (silently) when
    // it could not be written.
    bool writeSimulationCopy(const std::string& path);
    // The simulation just opened from a copy of unsaved work belongs to
    // originalPath (empty: to no file yet) and holds unsaved changes.
    void takeOverFile(const std::string& originalPath);
    void closeSimulation();
    // Whether a close waits for its robots to come back from the render thread.
    bool closePending() const { return closePending_; }

    Robot* addRobot();
    void placeRobot(Robot& robot);
    void removeRobot(Robot& robot);
    bool startSimulation();
    // Stops every program, puts every robot back at its start position and
    // loads its program again; the world keeps its obstacles. False without
    // a simulation.
    bool resetSimulation();
    void configureWorld();
    void configureRobot();
    void manualDrive();
    void selectRobot(Robot* robot);
    void showRobot(Robot& robot);
    void robotSettingsChanged(Robot& robot);
    void setRobotColour(Robot& robot, float r, float g, float b);
    void setGravity(double x, double y, double z);
    void setSelectedObstacle(const Obstacle* obstacleTemplate);
    const Obstacle* selectedObstacle() const { return selectedObstacleTemplate_; }
    Obstacle* addObstacle();

    // Runs work where no frame overlaps it: on the render thread while it
    // runs (the caller waits), else here. For reading the 3D side's state
    // and for changing what frames read.
    void runExclusive(const std::function<void()>& work);
    // Changes a robot's settings, between two frames (the render thread
    // reads them when it builds, updates or colours the robot's vehicle),
    // and marks the simulation changed.
    void editRobotSettings(Robot& robot, const std::function<void(RobotSettings&)>& edit);

    // How the runs keep time (host clock or simulated time), from the next
    // start on. On simulated time the start leaves the programs to the
    // render side, which starts them in lockstep.
    void setRunPlan(const RunPlan& plan);
    const RunPlan& runPlan() const { return runPlan_; }
    void setRunSpeed(RunSpeed speed);
    void stepOnce();

    void resizeRenderWindow();
    void requestRenderStop();

    // Whether the open simulation was changed since it was made, opened or
    // saved. Every change the controller makes marks it; the windows mark
    // the changes they make to a robot's settings themselves.
    bool modified() const { return modified_; }
    void markModified() { modified_ = true; }
    // The file the open simulation was opened from or last saved to; empty
    // for a new one.
    const std::string& filePath() const { return filePath_; }

    ControllerState state() const { return state_; }
    bool renderWindowPending() const { return renderWindowPending_; }
    Simulation* simulation();
    WorldSettings* world();
    std::vector<Robot*> robots() const;
    std::vector<Obstacle*> obstacles() const;
    Robot* selectedRobot() const { return selectedRobot_.load(); }
    void setSelectedRobot(Robot* robot) { selectedRobot_.store(robot); }

    // Render thread.
    void robotRemoved(Robot* robot);
    void removeAllRobots();

    RemovalEvents& removalEvents() { return *removals_; }

private:
    // Makes the view if it is still to be made, shows the simulation scene,
    // runs beforeRendering (if any), then lets frames run.
    void showSimulation(const std::function<void()>& beforeRendering = {});
    void install(std::unique_ptr<Simulation> simulation);
    // A close whose robots have not come back yet is finished first, so that
    // its last step deletes the closed simulation and nothing newer.
    void finishPendingClose();
    void onRobotRemoved(std::unique_ptr<Robot> robot);
    void onRobotsRemoved(std::vector<std::unique_ptr<Robot>> robots, const Simulation* from);
    void setState(ControllerState state);
    MessageSink& messages();

    RenderSide& render_;
    std::vector<StateListener*> listeners_;
    ControllerState state_ = ControllerState::NoSimulation;
    mutable std::mutex listMutex_;  // the simulation pointer and its robot and obstacle lists
    std::unique_ptr<Simulation> simulation_;
    const Obstacle* selectedObstacleTemplate_ = nullptr;
    std::atomic<Robot*> selectedRobot_{nullptr};
    bool renderWindowPending_ = true;
    bool closePending_ = false;
    bool modified_ = false;
    RunPlan runPlan_;
    std::string filePath_;
    MessageSink* messages_ = nullptr;
    std::unique_ptr<RemovalEvents> removals_;
};

}  // namespace vandu
