/*
 * Drives the simulation scene through its public operations and checks what they leave behind in
 * the Ogre scene, the physics, the robots' settings and the log. Each test starts from the
 * fixture's active scene in configuration mode with an empty simulation. Robots usually enter by
 * way of the marker, while the tests of opened worlds store positions in the simulation first and
 * then build from them. Frames are fired by hand, so time moves by exactly the seconds a test asks
 * for. Several tests clear the log just before the call they look at, because the setup already
 * wrote to it.
 */
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgrePass.h>

#include "model/Obstacle.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "render/ManualDriveListener.h"
#include "render/RobotColourMaterial.h"
#include "render/RunListener.h"
#include "render/SimulationConfListener.h"
#include "render/TerrainView.h"
#include "render/WorldCommands.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

// Compares axis by axis, so a failure tells which coordinate is off; the tolerance holds for each
// axis and not for the distance.
void expectNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, double tolerance = 1e-3) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Ogre::Vector3 toOgre(const Vector3f& v) { return Ogre::Vector3(v.x, v.y, v.z); }

// Adds views into the scene that several tests share. The listeners are not asked whether they are
// registered; that is concluded from what a frame does to them.
class SimulationSceneTest : public SimulationSceneFixture {
protected:
    Ogre::SceneManager& scenery() { return *scene->sceneManager(); }

    // Which listeners take part in a frame: those the root calls.
    std::string registeredListeners() {
        // A listener that the root calls changes its key timer during the frame, so a timer that
        // differs afterwards marks it as registered. This costs a real frame of 0.01 s: anything
        // that moves goes on moving while the question is asked.
        const double before[3] = {timerOf(scene->confListener()), timerOf(scene->runListener()),
                                  timerOf(scene->driveListener())};
        frame(0.01);
        std::string names;
        const char* labels[3] = {"conf", "run", "drive"};
        const double after[3] = {timerOf(scene->confListener()), timerOf(scene->runListener()),
                                 timerOf(scene->driveListener())};
        // Names are joined in the fixed order conf, run, drive. Two listeners stepping at once
        // would give, for example, "conf+run", which fails a comparison with a single name.
        for (int i = 0; i < 3; ++i) {
            if (after[i] != before[i]) names += std::string(names.empty() ? "" : "+") + labels[i];
        }
        return names;
    }

    // A listener that does not exist yet reads -1 before and after the frame, so it counts as not
    // registered.
    static double timerOf(const SceneFrameListener* listener) { return listener ? listener->keyTimer() : -1; }

    bool markerShown() { return scene->markerEntity()->isAttached(); }
    // Gives an empty string while the ring hangs on no node, which is how the tests express that
    // it is hidden.
    std::string ringParent() {
        Ogre::SceneNode* parent = scene->ringEntity()->getParentSceneNode();
        return parent != nullptr ? parent->getName() : std::string();
    }
};

TEST_F(SimulationSceneTest, CreateSceneBuildsTheNamedObjectsWithTheCameraLookingDownOnTheTerrainMiddle) {
    EXPECT_EQ(scenery().getAmbientLight(), Ogre::ColourValue(0.25f, 0.25f, 0.25f, 1.0f));
    ASSERT_TRUE(scenery().hasLight("Spot"));
    Ogre::Light* spot = scenery().getLight("Spot");
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(spot->getSpecularColour(), Ogre::ColourValue(1.0f, 1.0f, 0.8f));
    // No picture is drawn here that would refresh the nodes, so the light's node is updated by
    // hand before its derived direction is read. The expected direction is (-1, -2, -1) divided by
    // its length, the square root of 6.
    spot->getParentSceneNode()->_update(true, false);
    expectNear(spot->getDerivedDirection(), Ogre::Vector3(-0.40824828f, -0.81649655f, -0.40824828f));
    EXPECT_TRUE(scenery().isSkyDomeEnabled());

    const double side = scene->terrainView()->sideLength();
    ASSERT_GT(side, 0);
    // The start view: back from and above the middle, looking down at it,
    // with the marker already on the ground there.
    const double middle = side * 0.5;
    const Ogre::Vector3 centre(middle, groundAt(middle, middle), middle);
    Ogre::SceneNode* eye = scenery().getSceneNode("PlayerCamera_Node");
    expectNear(eye->getPosition(), centre + Ogre::Vector3(0, 200, 200));
    // An Ogre camera looks along its own negative z axis. A dot product above 0.9999 with the unit
    // vector to the centre allows an error of about 0.8 degrees.
    const Ogre::Vector3 sight = eye->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    EXPECT_GT(sight.dotProduct((centre - eye->getPosition()).normalisedCopy()), 0.9999);
    // The eye's right-hand axis has to be level, so the view is not rolled to one side.
    EXPECT_NEAR((eye->getOrientation() * Ogre::Vector3::UNIT_X).y, 0, 1e-5);
    EXPECT_EQ(cameraParent(), "PlayerCamera_Node");
    EXPECT_EQ(scene->camera()->getNearClipDistance(), 5);

    Ogre::SceneNode* marker = scenery().getSceneNode("Marker_Node");
    expectNear(marker->getPosition(), centre, 0.5);
    expectNear(marker->getScale(), Ogre::Vector3(0.125f, 0.06f, 0.125f));
    EXPECT_EQ(scenery().getEntity("Marker")->getParentSceneNode(), marker);
    // The ring is made along with the scene but hangs nowhere, as no robot is selected yet.
    EXPECT_FALSE(scenery().getEntity("Torus")->isAttached());
    EXPECT_TRUE(scenery().hasSceneNode("Maze_Node"));

    ASSERT_NE(scene->physics(), nullptr);
    EXPECT_NE(scene->physics()->terrainShape(), nullptr);
    EXPECT_NE(scene->physics()->world(), nullptr);
    // The physics terrain is the terrain that is drawn.
    EXPECT_EQ(scene->physics()->terrainShape()->heightMap().sideLength(), side);

    EXPECT_TRUE(scene->configurationMode());
    EXPECT_FALSE(scene->manualDriveOn());
}

// An opened world starts with the camera where all its robots and obstacles
// are in sight (a first picture of bare ground hid them), near enough to
// tell the robots apart, with the maze beside them behind them; what stands
// off the terrain is left out of the framing, and Home comes back to this
// view.
TEST_F(SimulationSceneTest, AnOpenedWorldStartsWithItsRobotsAndObstaclesInSight) {
    // One world to open: robots and obstacles as (x, z) pairs, and how close the start view must
    // come. A false mazeInSight means that the maze is not checked, not that it must be hidden.
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> robots, obstacles;
        double robotsWithin;  // 0: not looked at
        bool mazeInSight;
    };
    const Case cases[] = {
        {"one robot in a corner", {{150, 200}}, {}, 200, false},
        {"a cluster beside the middle", {{2880, 2450}, {3120, 2450}, {3000, 2350}}, {{2900, 2200}, {3100, 2200}}, 560,
         true},
        {"far apart", {{500, 800}, {1400, 1500}}, {{900, 400}}, 0, false},
        {"one off the terrain", {{700, 700}, {-5000, 1e9f}}, {}, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene and one simulation, so what the case before left is taken out
        // first.
        controller.simulation()->takeRobots();
        controller.simulation()->setObstacles({});
        std::vector<Ogre::Vector3> shown;
        for (const auto& [x, z] : c.robots) {
            addRobot().settings().position = Vector3f{x, 5, z};
            // This condition singles out the robot at (-5000, 1e9) in the last case and is no
            // general test of the terrain's edges. Another position off the terrain needs its own
            // condition here, or the test would demand to see it.
            if (x >= 0 && z < 1e8f) shown.emplace_back(x, groundAt(x, z) + 5, z);
        }
        for (const auto& [x, z] : c.obstacles) {
            Obstacle obstacle;
            obstacle.position = Vector3f{x, 0, z};
            controller.simulation()->addObstacle(obstacle);
            shown.emplace_back(x, groundAt(x, z), z);
        }
        scene->createScene();
        Ogre::SceneNode* eye = scenery().getSceneNode("PlayerCamera_Node");
        // Visibility is worked out from the node's derived transform, which is brought up to date
        // here because no picture is drawn.
        eye->_update(true, false);
        for (const Ogre::Vector3& at : shown) EXPECT_TRUE(scene->camera()->isVisible(at)) << at;
        const Ogre::Vector3 startAt = eye->getPosition();
        // Near enough to tell the robots apart (a robot is about 13 units
        // long), and with the maze beside them in the picture too.
        double farthestRobot = 0;
        // Robots were put into shown before obstacles, so the first entries are the robots. The
        // second bound matters in the last case, where two robots left just one point.
        for (std::size_t i = 0; i < c.robots.size() && i < shown.size(); ++i)
            farthestRobot = std::max(farthestRobot, double(startAt.distance(shown[i])));
        if (c.robotsWithin > 0) {
            EXPECT_LE(farthestRobot, c.robotsWithin);
        }
        const Ogre::Vector3 maze = scenery().getSceneNode("Maze_Node")->_getDerivedPosition();
        if (c.mazeInSight) {
            EXPECT_TRUE(scene->camera()->isVisible(maze));
        }
        EXPECT_GT(startAt.y, groundAt(startAt.x, startAt.z));

        // The eye is moved far off first; otherwise a reset that did nothing would pass as well.
        eye->setPosition(1, 2, 3);
        scene->resetCameraView();
        EXPECT_TRUE(eye->getPosition().positionEquals(startAt, 1e-3f));
    }
}

TEST_F(SimulationSceneTest, CreateSceneLogsItsStepsInOrder) {
    // Activating the scene in SetUp built it once already, so its lines are dropped to leave those
    // of this second build.
    clearLog();
    scene->createScene();
    const auto defined = std::find(log.begin(), log.end(), "terrain geometry defined");
    const auto built = std::find(log.begin(), log.end(), "terrain geometry");
    const auto maze = std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("Size: ", 0) == 0; });
    ASSERT_NE(defined, log.end());
    ASSERT_NE(built, log.end());
    ASSERT_NE(maze, log.end());
    // The iterators point into the same vector, so comparing them compares the order in which the
    // lines were logged.
    EXPECT_LT(defined, built);
    EXPECT_LT(built, maze);
    // Made again, the scene starts over: no listener, not in configuration mode.
    EXPECT_EQ(scene->confListener(), nullptr);
    EXPECT_FALSE(scene->configurationMode());
    // Creating the scene alone registers nobody; the fixture's first scene had its listener from
    // activate.
    EXPECT_EQ(registeredListeners(), "");
}

TEST_F(SimulationSceneTest, ModesSwapTheRegisteredListenerMarkerRingAndCamera) {
    Robot& robot = addPlacedRobot(300, 300);
    const std::string robotCamera = robot.id() + "_Node_Cam";
    const std::string ringNode = robot.id() + "_CurrentRoboMarker_Node";

    // One operation and the whole state expected after it. The steps form a chain: each starts
    // from the state the one before left, so inserting or moving a row changes what the following
    // rows must expect.
    struct Step {
        const char* what;
        void (SimulationScene::*operation)();
        const char* listeners;
        bool marker;
        bool ring;
        std::string camera;
        // This stays true during manual drive, which belongs to configuring; the manual flag is
        // what tells the two apart.
        bool configuration;
        bool manual;
    };
    const Step steps[] = {
        {"after activate", nullptr, "conf", true, true, "PlayerCamera_Node", true, false},
        {"run", &SimulationScene::toggleRun, "run", false, false, "PlayerCamera_Node", false, false},
        {"configure", &SimulationScene::toggleRun, "conf", true, true, "PlayerCamera_Node", true, false},
        {"drive", &SimulationScene::switchToManualDrive, "drive", false, false, robotCamera, true, true},
        {"stop driving", &SimulationScene::switchToManualDrive, "conf", true, true, "PlayerCamera_Node", true, false},
        {"drive again", &SimulationScene::switchToManualDrive, "drive", false, false, robotCamera, true, true},
        // Running takes over from manual drive: only one listener steps.
        {"run from drive", &SimulationScene::toggleRun, "run", false, false, "PlayerCamera_Node", false, false},
        // While the programs run, manual drive is refused.
        {"drive while running", &SimulationScene::switchToManualDrive, "run", false, false, "PlayerCamera_Node", false,
         false},
        {"configure again", &SimulationScene::toggleRun, "conf", true, true, "PlayerCamera_Node", true, false},
        {"remove listeners", &SimulationScene::removeListeners, "", true, true, "PlayerCamera_Node", true, false},
        {"add listeners", &SimulationScene::addListeners, "conf", true, true, "PlayerCamera_Node", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The first row has no operation and checks the state after activation and the placing of
        // the robot.
        if (step.operation != nullptr) (scene.get()->*step.operation)();
        EXPECT_EQ(registeredListeners(), step.listeners);
        EXPECT_EQ(markerShown(), step.marker);
        EXPECT_EQ(ringParent(), step.ring ? ringNode : "");
        EXPECT_EQ(cameraParent(), step.camera);
        EXPECT_EQ(scene->configurationMode(), step.configuration);
        EXPECT_EQ(scene->manualDriveOn(), step.manual);
    }
}

TEST_F(SimulationSceneTest, ManualDriveStaysAloneAcrossAVisitToTheStudio) {
    addPlacedRobot(300, 300);
    // Placing the robot selected it, which is what lets manual drive start here.
    scene->switchToManualDrive();
    // The main frame listener's view switch: away and back.
    scene->removeListeners();
    // In configuration mode removeListeners leaves nobody registered, but a driving listener
    // stays. Adding the listeners back must then not bring the configuration listener in beside
    // it.
    EXPECT_EQ(registeredListeners(), "drive");
    scene->addListeners();
    EXPECT_EQ(registeredListeners(), "drive");
}

TEST_F(SimulationSceneTest, ManualDriveNeedsASelectedPlacedRobot) {
    // The simulation has no robot at this point, so nothing is selected. The request is refused
    // without making a drive listener, yet its log line is still written.
    scene->switchToManualDrive();
    EXPECT_FALSE(scene->manualDriveOn());
    EXPECT_EQ(scene->driveListener(), nullptr);
    EXPECT_EQ(registeredListeners(), "conf");
    EXPECT_EQ(logged("SimulationScene::switchToManualDrive"), 1);
}

TEST_F(SimulationSceneTest, FirstPlacementMakesTheVehicleAtTheMarkerAndSelectsIt) {
    Robot& robot = addRobot();
    putMarker(250, 400, 4);
    // The position is read back from the marker node because its height depends on the terrain
    // under (250, 400), here plus a lift of 4.
    const Ogre::Vector3 at = scene->markerNode()->getPosition();
    clearLog();
    scene->placeRobot(robot);

    RobotVehicle* vehicle = vehicleOf(robot);
    ASSERT_NE(vehicle, nullptr);
    expectNear(vehicle->chassis().position(), at);
    expectNear(toOgre(robot.settings().position), at);
    EXPECT_EQ(controller.selectedRobot(), &robot);
    EXPECT_EQ(ringParent(), robot.id() + "_CurrentRoboMarker_Node");
    EXPECT_EQ(logged("SimSc::placeRobot"), 1);
    // logged compares whole entries, so the line break at the end belongs to the expected text,
    // and the numbers go through the same Ogre conversion to match digit for digit.
    EXPECT_EQ(logged("placeRobot: x = " + Ogre::StringConverter::toString(at.x) + "; y = " +
                     Ogre::StringConverter::toString(at.y) + "; z = " + Ogre::StringConverter::toString(at.z) + "\n"),
              1);
    // Wheels keep their places relative to the chassis.
    const auto& wheels = vehicle->wheels();
    ASSERT_EQ(wheels.size(), robot.settings().wheels.size());
    // Adding the stored wheel position to the chassis position is enough because the new vehicle
    // is not turned; with a heading, the offset would have to be rotated first.
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        expectNear(wheels[i]->position(), at + toOgre(robot.settings().wheels[i].position));
    }
}

// Add robot and Place right after a world opened, before the view ever had
// the focus: what is placed lands where the start view looks, on the ground
// in the middle, not at the origin off the terrain.
TEST_F(SimulationSceneTest, PlacingBeforeTheViewHadTheFocusUsesWhereTheStartViewLooks) {
    input.setFocused(false);
    // The configuration listener gets a frame without the focus, and the marker must still stand
    // where creating the scene put it.
    frame(0.01);
    const double middle = scene->terrainView()->sideLength() * 0.5;
    Robot& robot = addRobot();
    scene->placeRobot(robot);
    ASSERT_NE(vehicleOf(robot), nullptr);
    expectNear(toOgre(robot.settings().position), Ogre::Vector3(middle, groundAt(middle, middle), middle), 0.5);
}

TEST_F(SimulationSceneTest, PlacingAPlacedRobotMovesItsVehicleAndKeepsTheSelection) {
    Robot& first = addPlacedRobot(200, 200);
    Robot& second = addPlacedRobot(400, 400);
    EXPECT_EQ(controller.selectedRobot(), &second);
    // Remembered so that the second placing can be shown to move this same vehicle instead of
    // making another one.
    RobotVehicle* vehicle = vehicleOf(first);

    putMarker(600, 300, 5);
    const Ogre::Vector3 at = scene->markerNode()->getPosition();
    scene->placeRobot(first);

    EXPECT_EQ(vehicleOf(first), vehicle);
    expectNear(vehicle->chassis().position(), at);
    expectNear(toOgre(first.settings().position), at);
    // Only the first placing of a robot selects it. The second robot was placed last as a new one,
    // so it keeps both the selection and the ring.
    EXPECT_EQ(controller.selectedRobot(), &second);
    EXPECT_EQ(ringParent(), second.id() + "_CurrentRoboMarker_Node");
}

TEST_F(SimulationSceneTest, BuildRobotsPlacesEveryRobotAtItsStoredPositionWithoutSelecting) {
    Robot& first = addRobot();
    Robot& second = addRobot();
    // Building takes the stored height as it is, so the ground's height is added here to start
    // each robot 3 above it.
    first.settings().position = Vector3f{150, static_cast<float>(groundAt(150, 250) + 3), 250};
    second.settings().position = Vector3f{450, static_cast<float>(groundAt(450, 350) + 3), 350};
    clearLog();
    scene->buildRobots();

    for (Robot* robot : {&first, &second}) {
        ASSERT_NE(vehicleOf(*robot), nullptr);
        expectNear(vehicleOf(*robot)->chassis().position(), toOgre(robot->settings().position));
    }
    EXPECT_EQ(controller.selectedRobot(), nullptr);
    EXPECT_FALSE(scene->ringEntity()->isAttached());
    // This is the line that placing by hand writes once, so building from stored positions must
    // leave it out.
    EXPECT_EQ(logged("SimSc::placeRobot"), 0);
}

TEST_F(SimulationSceneTest, RemoveRobotTakesTheBodyOutAndHandsTheRobotBack) {
    Robot& robot = addPlacedRobot(300, 300);
    // The node and entity names are derived from the id and are looked up after the removal.
    const std::string id = robot.id();
    clearLog();
    scene->removeRobot(robot);

    EXPECT_EQ(logged("SimulationScene::removeRobot"), 1);
    // The test controller keeps the robots handed back, which is why the reference can still be
    // used below. With deleteRemovedRobots(true) it would dangle.
    ASSERT_EQ(controller.removed().size(), 1u);
    EXPECT_EQ(controller.removed()[0].get(), &robot);
    EXPECT_EQ(robot.body(), nullptr);
    EXPECT_TRUE(controller.simulation()->robots().empty());
    EXPECT_FALSE(scenery().hasSceneNode(id + "_Node"));
    EXPECT_FALSE(scenery().hasEntity(id + "_Entity"));
    // The ring survives its robot.
    EXPECT_TRUE(scenery().hasEntity("Torus"));
    EXPECT_FALSE(scene->ringEntity()->isAttached());
}

TEST_F(SimulationSceneTest, RemovingTheRobotARunningCameraVisitedLeavesNoCameraOnItsNodes) {
    Robot& robot = addPlacedRobot(300, 300);
    scene->toggleRun();
    // The run listener now has the camera on a node that belongs to the robot. Going back to
    // configuring does not delete that listener, so it could still remember the node after the
    // robot is gone.
    scene->runListener()->switchCamera();
    EXPECT_EQ(cameraParent(), robot.id() + "_Node_Cam");
    scene->toggleRun();
    scene->removeRobot(robot);

    EXPECT_EQ(scene->runListener()->cameraNode(), scene->playerCameraNode());
    scene->toggleRun();
    // The next run has to move a live node: from the start view, which looks towards negative z,
    // the up key makes z smaller.
    press(KC_UP);
    const Ogre::Vector3 before = scene->playerCameraNode()->getPosition();
    frame(0.1);
    EXPECT_LT(scene->playerCameraNode()->getPosition().z, before.z);
}

TEST_F(SimulationSceneTest, UpdateRobotPhysicsActionAppliesTheRobotsCurrentSettings) {
    Robot& placed = addPlacedRobot(300, 300);
    const Vector3f moved{320, static_cast<float>(groundAt(320, 340) + 6), 340};
    // Changing the settings does not move the vehicle by itself; the update below carries the
    // position and the friction over to it.
    placed.settings().position = moved;
    placed.settings().wheels[2].friction = 0.25f;
    // The neighbouring wheel serves as a check that the new friction of 0.25 reaches wheel 2 and
    // not its neighbour.
    const float otherFriction = placed.settings().wheels[1].friction;
    clearLog();
    scene->updateRobotPhysicsAction(placed);

    // The text is matched exactly as logged, although the call goes through the scene.
    EXPECT_EQ(logged("SimulationConfListener::updateRobotPhysicsAction"), 1);
    expectNear(vehicleOf(placed)->chassis().position(), toOgre(moved));
    EXPECT_FLOAT_EQ(vehicleOf(placed)->wheels()[2]->friction(), 0.25f);
    EXPECT_FLOAT_EQ(vehicleOf(placed)->wheels()[1]->friction(), otherFriction);

    // This robot was added but not placed. Updating it must not give it a body.
    Robot& loose = addRobot();
    scene->updateRobotPhysicsAction(loose);
    EXPECT_EQ(loose.body(), nullptr);
}

TEST_F(SimulationSceneTest, ObstaclesStartAboveTheMarkerWhenPlacedAndAtTheirPositionWhenRebuilt) {
    Obstacle crate;
    crate.type = "box";
    crate.mesh = "box.mesh";
    crate.mass = 5.0f;
    Obstacle& placed = controller.simulation()->addObstacle(crate);
    putMarker(500, 500, 0);
    const Ogre::Vector3 at = scene->markerNode()->getPosition();
    clearLog();
    scene->placeObstacle(placed);

    // An obstacle placed by hand is logged with this text as well, so the count of 0 further down
    // shows that rebuilding takes no such step.
    EXPECT_EQ(logged("SimulationScene::placeRobot"), 1);
    expectNear(toOgre(placed.position), at);
    ASSERT_EQ(scene->physics()->obstacles().size(), 1u);
    ASSERT_NE(scene->physics()->obstacles()[0]->body(), nullptr);
    // The body starts 50 above the marker while the stored position stays at the marker. A rebuild
    // therefore starts at the stored point itself and does not add the 50 again.
    expectNear(scene->physics()->obstacles()[0]->body()->position(), at + Ogre::Vector3(0, 50, 0));

    // A reopened simulation: the same obstacle starts where it was stored.
    scene->createScene();
    scene->toggleRun();
    clearLog();
    scene->buildObstacles();
    EXPECT_EQ(logged("SimulationScene::placeRobot"), 0);
    ASSERT_EQ(scene->physics()->obstacles().size(), 1u);
    expectNear(scene->physics()->obstacles()[0]->body()->position(), at);
}

// An opened world builds its obstacles, then its robots (as vandu-sim
// does); what starts inside what is said once the robots stand too.
TEST_F(SimulationSceneTest, AnOpenedWorldSaysWhatOverlapsOnceItsRobotsStand) {
    Obstacle crate;
    crate.type = "box";
    crate.mesh = "box.mesh";
    crate.mass = 5.0f;
    crate.position = Vector3f{600, static_cast<float>(groundAt(600, 600)), 600};
    controller.simulation()->addObstacle(crate);
    Robot& robot = addRobot();
    // The robot gets the crate's x and z and a position 3 higher, close enough for the two to
    // overlap.
    robot.settings().position = Vector3f{600, static_cast<float>(groundAt(600, 600) + 3), 600};
    // Copies the matching lines while holding the lock, so the result can be looked at after other
    // threads may log again.
    const auto overlapLines = [this] {
        std::lock_guard<std::mutex> guard(logMutex);
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.find("These start overlapping each other") != std::string::npos) lines.push_back(line);
        return lines;
    };
    clearLog();
    scene->buildObstacles();
    // After the obstacles alone nothing may be said, since the robots are still to come; a report
    // at this point would leave them out.
    EXPECT_TRUE(overlapLines().empty());
    scene->buildRobots();
    const std::vector<std::string> lines = overlapLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(2)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Robot"), std::string::npos) << lines[0];
}

TEST_F(SimulationSceneTest, GravityCommandReachesTheWorld) {
    // A lift of 200 keeps the robot in the air for the whole test, which takes 15 frames of 0.02
    // s, so the ground does not disturb its speed.
    Robot& robot = addPlacedRobot(2400, 2400, 200);
    for (int i = 0; i < 5; ++i) frame(0.02);
    const double falling = vehicleOf(robot)->chassis().linearVelocity().y;
    EXPECT_LT(falling, -0.5);

    // Weightless, the robot keeps the speed it had.
    queueWorldCall(*scene, [](SimulationScene& in) { in.setGravity(0, 0, 0); });
    for (int i = 0; i < 5; ++i) frame(0.02);
    EXPECT_NEAR(vehicleOf(robot)->chassis().linearVelocity().y, falling, 0.05);

    // Five frames at -20 make 0.1 s and a change of -2.0. The limit of 1.5 holds even if one frame
    // passes before the command takes effect: four frames still give -1.6.
    queueWorldCall(*scene, [](SimulationScene& in) { in.setGravity(0, -20, 0); });
    for (int i = 0; i < 5; ++i) frame(0.02);
    EXPECT_LT(vehicleOf(robot)->chassis().linearVelocity().y, falling - 1.5);
}

TEST_F(SimulationSceneTest, SelectedRobotGetsItsColourMaterialOnlyWhenItExists) {
    Robot& robot = addPlacedRobot(300, 300);
    // Part 3 of the robot's mesh is the one that takes the colour; its material is noted before
    // any colouring to have the mesh's own name.
    Ogre::SubEntity* coloured = scenery().getEntity(robot.id() + "_Entity")->getSubEntity(3);
    const std::string original = coloured->getMaterialName();

    struct Case {
        const char* what;
        Colour colour;
        bool makeMaterial;
        std::string expected;
    };
    // The order matters: the first two cases expect the mesh's own material, which the third
    // replaces. The expected name strings the components together without separators, so 0.5, 0.25
    // and 1 become 0.50.251.
    const Case cases[] = {
        {"no colour chosen", Colour{-1, -1, -1, 1}, false, original},
        {"material never made", Colour{0.3f, 0.6f, 0.9f, 1}, false, original},
        {"chosen colour", Colour{0.5f, 0.25f, 1, 1}, true, "roboColour_rgb_0.50.251"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        robot.settings().colour = each.colour;
        // colourRobots looks for a material and does not make one, so the last case makes it
        // beforehand.
        if (each.makeMaterial) robotColourMaterial(each.colour.r, each.colour.g, each.colour.b);
        scene->colourRobots();
        EXPECT_EQ(coloured->getMaterialName(), each.expected);
    }
}

// An opened world's robots are drawn in the colours they were saved with,
// each one (not only the selected one), and the material is made if the
// studio never made it; a robot without a colour keeps the mesh's own.
TEST_F(SimulationSceneTest, BuiltRobotsWearTheirSavedColours) {
    Robot& plain = addRobot();
    Robot& red = addRobot();
    Robot& blue = addRobot();
    // Negative components stand for no chosen colour.
    plain.settings().colour = Colour{-1, -1, -1, 1};
    red.settings().colour = Colour{0.9f, 0.1f, 0.1f, 1};
    blue.settings().colour = Colour{0.1f, 0.2f, 0.95f, 1};
    for (auto [robot, x] : {std::pair{&plain, 300.0f}, {&red, 500.0f}, {&blue, 700.0f}}) {
        robot->settings().position = Vector3f{x, static_cast<float>(groundAt(x, 300) + 3), 300};
    }
    // The red material must not exist beforehand, or finding it later would not show that building
    // the robots made it.
    ASSERT_FALSE(findRobotColourMaterial(0.9f, 0.1f, 0.1f));
    scene->buildRobots();

    const auto material = [this](Robot& robot) {
        return scenery().getEntity(robot.id() + "_Entity")->getSubEntity(3)->getMaterialName();
    };
    EXPECT_EQ(material(red), robotColourMaterialName(0.9f, 0.1f, 0.1f));
    EXPECT_EQ(material(blue), robotColourMaterialName(0.1f, 0.2f, 0.95f));
    // Searching backwards from position 0 can match only at the start of the name, so npos means
    // that the name does not have this prefix.
    EXPECT_EQ(material(plain).rfind("roboColour_rgb_", 0), std::string::npos) << material(plain);
    ASSERT_TRUE(findRobotColourMaterial(0.9f, 0.1f, 0.1f));
    EXPECT_EQ(findRobotColourMaterial(0.9f, 0.1f, 0.1f)->getTechnique(0)->getPass(0)->getDiffuse(),
              Ogre::ColourValue(0.9f, 0.1f, 0.1f, 1));
}

TEST_F(SimulationSceneTest, SensorsFindTheirVehicleWhileTheReadingsAreTaken) {
    Robot& robot = addPlacedRobot(300, 300);
    // Sensors come from the plug-ins loaded in SetUp; without this one the reading below would
    // have no source.
    ASSERT_NE(robot.sensor(1), nullptr) << "the compass plug-in is missing";
    // Turned a quarter left, the compass reads 270 degrees.
    vehicleOf(robot)->chassis().setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    // A frame of zero seconds still takes the sensor readings but leaves no time for the chassis
    // to turn away from the set heading.
    frame(0);
    EXPECT_EQ(robot.emulator().sensorValue(1), 270);
    // Outside the hand-over nobody is answered with a vehicle that may go.
    EXPECT_EQ(scene->physics()->vehicleOf(robot.sensor(1)), nullptr);
}

TEST_F(SimulationSceneTest, DestroySceneLetsGoOfEverythingBeforeTheSceneManagerIsCleared) {
    // The scene has to release its nodes and entities while they still exist; clearing the scene
    // manager first would leave it holding pointers to destroyed objects.
    scene->destroyScene();
    EXPECT_EQ(scene->physics(), nullptr);
    EXPECT_FALSE(scenery().hasSceneNode("Marker_Node"));
    EXPECT_FALSE(scenery().hasSceneNode("PlayerCamera_Node"));
    EXPECT_FALSE(scenery().hasSceneNode("Maze_Node"));
    EXPECT_FALSE(scenery().hasEntity("Torus"));
    EXPECT_FALSE(scenery().hasLight("Spot"));
    EXPECT_EQ(registeredListeners(), "");
    // Ogre refuses a second object with a name already in use, so the manager is emptied before
    // activate builds the named objects again.
    registry->clearScene(1);
    // A new simulation in the cleared scene.
    ASSERT_TRUE(scene->activate());
    EXPECT_TRUE(scenery().hasSceneNode("Marker_Node"));
    EXPECT_EQ(registeredListeners(), "conf");
}

}  // namespace
}  // namespace vandu::test
