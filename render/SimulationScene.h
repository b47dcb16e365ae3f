#pragma once

#include <OgreVector.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/RunPlan.h"
#include "render/LockstepPace.h"
#include "render/RobotNameLabels.h"
#include "render/RunClock.h"
#include "render/MainFrameListenerHooks.h"

namespace Ogre {
class Camera;
class Entity;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class InputState;
class ManualDriveListener;
class Obstacle;
class PhysicsScene;
class Robot;
class RobotVehicle;
class RunListener;
class SceneController;
class SceneFrameListener;
class SceneRegistry;
class SimulationConfListener;
class SimulatedRun;
class TerrainView;
class WorldBuilder;

// The simulation scene: the terrain world with sky, light, maze, obstacles, robots, the
// placement marker and the selection ring. It owns the physics side and the
// three frame listeners, and switches between configuration, running and
// manual drive. Render thread only (apart from the listeners' queues).
class SimulationScene : public SimulationSceneHooks {
public:
    static constexpr const char* cameraNodeName = "PlayerCamera_Node";
    static constexpr const char* markerNodeName = "Marker_Node";
    static constexpr const char* markerEntityName = "Marker";
    static constexpr const char* ringEntityName = "Torus";
    // The start view of an empty world: the free camera this high over the
    // ground in the middle of the terrain and as far back from it, looking
    // down at it. A world with robots or obstacles is looked at from where
    // all of them are in sight, up to maxStartDistance back and up.
    static constexpr double cameraHeight = 200.0;
    static constexpr double maxStartDistance = 2000.0;
    // The start view of an opened world: how far down it looks, how much of
    // the view the framed things fill, the room kept around each robot and
    // obstacle, and how far from them the maze may stand to be framed too
    // (its middle, behind the robots).
    static constexpr double startPitchDegrees = 30.0;
    static constexpr double framingFill = 0.9;
    static constexpr double framingLowerFill = 0.55;
    static constexpr Ogre::Real framingMargin = 20;
    static constexpr double mazeFramingReach = 900.0;
    // The least height of the free camera over the ground below it.
    static constexpr double cameraClearance = 10.0;
    // How far from a shown robot the camera looks at it: back, and up.
    static constexpr double showDistance = 120.0;
    static constexpr double showHeight = 80.0;

    SimulationScene(Ogre::Root& root, Ogre::RenderWindow* window, SceneRegistry& registry,
                    SceneController& controller, InputState& input);
    ~SimulationScene() override;
    SimulationScene(const SimulationScene&) = delete;
    SimulationScene& operator=(const SimulationScene&) = delete;

    // Takes the simulation scene's manager and camera, builds the scene and
    // enters configuration mode. False (logged) when there is no simulation
    // scene.
    bool activate();
    // Lights, sky, physics world, terrain, maze, camera, marker and ring of
    // the open simulation; forgets the listeners of an earlier one.
    void createScene();
    // Takes the listeners, the physics world (terrain, maze, obstacles), the
    // terrain, marker, ring, light and camera node out of the simulation
    // scene. Call it after every robot's body is gone and before the
    // simulation scene's manager is cleared or destroyed: the objects are
    // destroyed through it. The destructor does the same.
    void destroyScene();

    // SimulationSceneHooks
    void addListeners() override;
    void removeListeners() override;
    void toggleRun() override;
    void switchToManualDrive() override;
    void stopListeners() override;
    void colourRobots() override;
    // Every robot shows its colour as its settings now hold it (a colour
    // chosen on a robot's page while the world is configured).
    void paintRobots();

    // Selection ring.
    void selectRobot(Robot* robot);
    void attachSelectionRing();
    void detachSelectionRing();

    // Physics operations (the configuration listener's commands).
    void placeRobot(Robot& robot);
    void buildRobots();
    void removeRobot(Robot& robot);
    void updateRobotPhysicsAction(Robot& robot);
    void placeObstacle(Obstacle& obstacle);
    void buildObstacles();
    void setGravity(double x, double y, double z);

    PhysicsScene* physics() const { return physics_.get(); }
    SimulationConfListener* confListener() const { return confListener_.get(); }
    RunListener* runListener() const { return runListener_.get(); }
    ManualDriveListener* driveListener() const { return driveListener_.get(); }
    bool configurationMode() const { return configurationMode_; }
    // The clock of the current run (restarted as running mode begins).
    RunClock& runClock() { return runClock_; }
    // How the runs keep time, from the next start on; the engine side sets
    // it (render thread).
    void setRunPlan(const RunPlan& plan) { runPlan_ = plan; }
    const RunPlan& runPlan() const { return runPlan_; }
    // The pace of a run on simulated time (kept from run to run).
    LockstepPace& pace() { return pace_; }
    // The run on simulated time while running mode lasts on that plan, else
    // null.
    SimulatedRun* simulatedRun() const { return simulatedRun_.get(); }
    // Frames step the physics by the host's clock and hand over the
    // readings: on the host's clock always; on simulated time only in manual
    // drive. The run steps the world itself, and configuring leaves it as it
    // was built, as vandu-sim builds it, until the start.
    bool hostClockSteps() const;
    // The frame's share of the run on simulated time: its steps, the clock,
    // and at the plan's end the record written out (running mode only).
    void advanceSimulatedRun(double elapsedSeconds);
    // The robots' names over them (N switches them off and on).
    RobotNameLabels& nameLabels() { return nameLabels_; }
    // Once a frame, before it is drawn: the names follow their robots, and
    // the placement marker is not drawn over a robot.
    void updateViewAids();
    // How near a robot the marker is left out of the picture.
    static constexpr double markerClearance = 30.0;
    bool manualDriveOn() const { return manualDriveOn_; }

    // The engine objects the listeners work with (null before activate).
    Ogre::Root& root() const { return root_; }
    Ogre::RenderWindow* renderWindow() const { return window_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    Ogre::Camera* camera() const { return camera_; }
    SceneController& controller() const { return controller_; }
    InputState& input() const { return input_; }
    const TerrainView* terrainView() const { return terrainView_.get(); }
    Ogre::SceneNode* markerNode() const { return markerNode_; }
    Ogre::Entity* markerEntity() const { return markerEntity_; }
    Ogre::Entity* ringEntity() const { return ringEntity_; }
    // "PlayerCamera_Node", the free camera's node.
    Ogre::SceneNode* playerCameraNode() const { return playerCameraNode_; }

    // The robots of the open simulation, in list order.
    std::vector<Robot*> robots() const;
    // The robot or obstacle of the open simulation with this id, or null.
    Robot* robotById(const std::string& id) const;
    Obstacle* obstacleById(const std::string& id) const;
    // The vehicle of a placed robot, or null.
    static RobotVehicle* vehicleOf(Robot& robot);
    // Hands every robot's sensor readings to its emulator, in robot order;
    // meanwhile each sensor finds its robot's vehicle through the physics
    // scene.
    void pushSensorValues();
    // Hangs the camera on node (detaching it from its node first).
    void moveCameraTo(Ogre::SceneNode* node);

    // Puts the free camera back at the start view, looking down on the
    // middle of the terrain, and the marker where it looks.
    void resetCameraView();
    // Lifts the free camera to its clearance over the ground if it is lower.
    void keepCameraAboveGround();
    // Puts the marker where the free camera's line of sight meets the
    // ground, or, when it meets none, at the ground point nearest to it.
    void placeMarkerAtSight();
    // Brings the free camera near the robot, looking at it, and shows the
    // view through it (not while the camera rides on a robot by hand).
    void showRobot(Robot& robot);
    // The same for the robot of that id; nothing when no robot has it.
    void showRobot(const std::string& robotId);
    // After Show the free camera follows the robot shown: it moves as the
    // robot moves (the camera keys still move it about the robot), until
    // Show on that robot again, Home, a hop onto a robot's camera or the
    // robot's removal. Render thread, each frame.
    void followShownRobot();
    void stopFollowing() { followedRobotId_.clear(); }
    // The id of the robot the free camera follows; empty for none.
    const std::string& followedRobotId() const { return followedRobotId_; }
    // What the view shows, for the overlay: whose camera it rides on or
    // which robot it follows; empty for the free camera.
    std::string cameraCaption() const;
    // The listener that acts in the current mode (manual drive, running or
    // configuration), or null before activate.
    SceneFrameListener* activeListener() const;

private:
    void forgetListeners();
    void createLights();
    void createSky();
    void createTerrain(WorldBuilder& builder);
    // What building the world had to say, into the program's log.
    static void logNotes(WorldBuilder& builder);
    void createCamera();
    // Gives the robot's entity its colour's material; makeMaterial makes a
    // missing one instead of leaving the entity as it is.
    void paintRobot(Robot& robot, bool makeMaterial);
    void chooseStartView();
    void createMarkerAndRing();
    void attachMarker();
    void detachMarker();
    void enterRunning();
    void enterConfiguration();
    void beginSimulatedRun();
    void endSimulatedRun();
    void leaveManualDrive();
    RobotVehicle* selectedVehicle() const;
    bool sceneIntact() const;
    void registerListener(SceneFrameListener* listener);
    void unregisterListener(SceneFrameListener* listener);

    Ogre::Root& root_;
    Ogre::RenderWindow* window_;
    SceneRegistry& registry_;
    SceneController& controller_;
    InputState& input_;
    Ogre::SceneManager* sceneManager_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<TerrainView> terrainView_;
    Ogre::SceneNode* playerCameraNode_ = nullptr;
    // Where the start view looks and how far back and up it stands, chosen
    // when the world is built; Home returns there.
    Ogre::Vector3 startTarget_ = Ogre::Vector3::ZERO;
    Ogre::Vector3 startEye_ = Ogre::Vector3::ZERO;
    Ogre::SceneNode* markerNode_ = nullptr;
    Ogre::Entity* markerEntity_ = nullptr;
    Ogre::Entity* ringEntity_ = nullptr;
    bool configurationMode_ = false;
    RunClock runClock_;
    RunPlan runPlan_;
    LockstepPace pace_;
    std::unique_ptr<SimulatedRun> simulatedRun_;
    bool recordFailed_ = false;
    RobotNameLabels nameLabels_;
    std::string followedRobotId_;
    Ogre::Vector3 followedAt_ = Ogre::Vector3::ZERO;
    bool manualDriveOn_ = false;
    std::unique_ptr<SimulationConfListener> confListener_;
    std::unique_ptr<RunListener> runListener_;
    std::unique_ptr<ManualDriveListener> driveListener_;
    Ogre::SceneNode* lightNode_ = nullptr;
};

}  // namespace vandu
