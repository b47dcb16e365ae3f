/*
 * Checks how the scene's frame listeners turn keys, mouse, window focus and queued commands into
 * camera, marker, robot and motor changes. The tests set up input or push a command, step time
 * with frame(seconds), and then read the result from the scene, the controller or the log. A new
 * test starts in configuration mode with the free camera; toggleRun and switchToManualDrive work
 * as toggles, so a second call leaves the mode again. Commands in a listener's queue take effect
 * during a later frame, not when they are pushed. Robots must be placed before their vehicle can
 * be read, and tests that measure movement let them settle first.
 */
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "physics/DriveMotor.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "render/ManualDriveListener.h"
#include "render/RunListener.h"
#include "render/SimulationConfListener.h"
#include "render/WorldCommands.h"
#include "render/TerrainView.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

// Adds short ways to reach what the tests measure. motor and height follow the vehicle pointer
// without a check, so the robot must be placed before they are called.
class SceneListenerTest : public SimulationSceneFixture {
protected:
    Ogre::SceneNode* freeCamera() { return scene->playerCameraNode(); }
    // The index counts within the vehicle's own motor list. In manual drive the keys R, F and D
    // work motor 0, and I, J and K work motor 1.
    DriveMotor& motor(Robot& robot, std::size_t index) { return *vehicleOf(robot)->motors()[index]; }
    double height(Robot& robot) { return vehicleOf(robot)->chassis().position().y; }

    // Lets a placed robot come to rest on the terrain.
    void settle() {
        // 50 frames of 0.02 s make one simulated second. Small steps are used here, as in the
        // other tests that let a robot roll.
        for (int i = 0; i < 50; ++i) frame(0.02);
    }
};

TEST_F(SceneListenerTest, CameraKeysMoveTheFreeCameraInItsOwnAxes) {
    struct Case {
        KeyCode key;
        Ogre::Vector3 move;
    };
    // 200 units per second for a frame of 0.1 s.
    const Case cases[] = {
        {KC_UP, {0, 0, -20}},  {KC_DOWN, {0, 0, 20}},  {KC_RIGHT, {20, 0, 0}},
        {KC_LEFT, {-20, 0, 0}}, {KC_PGUP, {0, 20, 0}}, {KC_PGDOWN, {0, -20, 0}},
    };
    // Level and turned half round, the camera's own axes point the other way.
    freeCamera()->setOrientation(Ogre::Quaternion::IDENTITY);
    // A half turn about the vertical reverses x and z and leaves y alone. If the keys moved along
    // the world's axes instead, four of the six cases would come out with the wrong sign.
    freeCamera()->yaw(Ogre::Degree(180));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.key);
        // The camera is not put back between cases, so each one measures from where the last one
        // ended.
        const Ogre::Vector3 before = freeCamera()->getPosition();
        press(each.key);
        frame(0.1);
        // Without the release the next case would have two keys held and measure the sum of both
        // moves.
        release(each.key);
        const Ogre::Vector3 moved = freeCamera()->getPosition() - before;
        // KC_UP, for example, is listed as z -20 and is expected here as z +20, while KC_PGUP
        // stays y +20.
        const Ogre::Vector3 expected(-each.move.x, each.move.y, -each.move.z);
        EXPECT_NEAR(moved.x, expected.x, 1e-3);
        EXPECT_NEAR(moved.y, expected.y, 1e-3);
        EXPECT_NEAR(moved.z, expected.z, 1e-3);
    }
}

TEST_F(SceneListenerTest, RightButtonPansAndLeftButtonTurnsTheCamera) {
    freeCamera()->setOrientation(Ogre::Quaternion::IDENTITY);
    // This gives the mouse a known position before a button goes down. The start is read after the
    // frame, so the later moves count from (100, 100).
    input.mouseMoved(100, 100);
    frame(0.1);
    const Ogre::Vector3 start = freeCamera()->getPosition();

    input.buttonChanged(1, true);
    input.mouseMoved(110, 95);
    frame(0.1);
    const Ogre::Vector3 panned = freeCamera()->getPosition() - start;
    // The mouse went from (100, 100) to (110, 95) at 0.13 units per step: 1.3 to the right and
    // 0.65 up. Mouse y grows downwards, so a smaller y raises the camera.
    EXPECT_NEAR(panned.x, 10 * 0.13, 1e-4);
    EXPECT_NEAR(panned.y, 5 * 0.13, 1e-4);
    EXPECT_NEAR(panned.z, 0, 1e-4);

    input.buttonChanged(1, false);
    input.buttonChanged(0, true);
    // From 110 to 120 is 10 steps to the right, and y stays at 95 so that no pitch mixes into the
    // yaw.
    input.mouseMoved(120, 95);
    frame(0.1);
    // Turning right is a negative yaw: 10 steps at 0.13 degrees give -1.3 degrees.
    EXPECT_NEAR(freeCamera()->getOrientation().getYaw().valueDegrees(), -10 * 0.13, 1e-3);
    // Turning does not move the camera.
    const Ogre::Vector3 afterTurn = freeCamera()->getPosition() - start;
    EXPECT_NEAR(afterTurn.x, panned.x, 1e-4);
    EXPECT_NEAR(afterTurn.y, panned.y, 1e-4);
}

// The key stays down for the whole test, so the changes after the first come from the repeat and
// not from new presses.
TEST_F(SceneListenerTest, DetailKeyCyclesWireframePointsSolidAndRestsHalfASecondAfterEachChange) {
    press(KC_Q);
    std::vector<int> changes;
    std::vector<Ogre::PolygonMode> modes;
    Ogre::PolygonMode last = scene->camera()->getPolygonMode();
    // Two seconds in 20 frames. With a rest of five frames the changes fall on frames 1, 6, 11 and
    // 16, with six on 1, 7, 13 and 19, so either way there are enough for the whole cycle.
    for (int i = 1; i <= 20; ++i) {
        frame(0.1);
        const Ogre::PolygonMode now = scene->camera()->getPolygonMode();
        if (now != last) {
            changes.push_back(i);
            modes.push_back(now);
        }
        last = now;
    }
    // This has to stop the test on failure, because the lines below index the first three entries.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 1);
    EXPECT_EQ(modes[0], Ogre::PM_WIREFRAME);
    EXPECT_EQ(modes[1], Ogre::PM_POINTS);
    EXPECT_EQ(modes[2], Ogre::PM_SOLID);
    for (std::size_t i = 1; i < changes.size(); ++i) {
        // 0.5 s of rest at 0.1 s frames: the fifth or (rounding) sixth frame after.
        EXPECT_GE(changes[i] - changes[i - 1], 5);
        EXPECT_LE(changes[i] - changes[i - 1], 6);
    }
}

TEST_F(SceneListenerTest, MarkerFollowsTheCameraSightOntoTheTerrain) {
    freeCamera()->pitch(Ogre::Degree(-40));
    const Ogre::Vector3 before = scene->markerNode()->getPosition();
    frame(0.01);
    const Ogre::Vector3 marker = scene->markerNode()->getPosition();
    EXPECT_GT(marker.distance(before), 1.0);
    EXPECT_NEAR(marker.y, groundAt(marker.x, marker.z), 0.5);
    // On the line of sight.
    const Ogre::Vector3 eye = freeCamera()->getPosition();
    const Ogre::Vector3 sight = freeCamera()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    // The sight has length 1, so the length of the cross product is the marker's distance from the
    // line of sight in world units.
    EXPECT_LT((marker - eye).crossProduct(sight).length(), 0.5);
    // The distance alone would also accept a point on the same line behind the eye; a positive dot
    // product puts the marker in front.
    EXPECT_GT((marker - eye).dotProduct(sight), 0);

    // Turned about the vertical, the marker goes round with the sight.
    freeCamera()->yaw(Ogre::Degree(90), Ogre::Node::TS_PARENT);
    // The eye read above still holds after this frame, since a yaw changes the orientation and no
    // key moves the camera.
    frame(0.01);
    const Ogre::Vector3 turned = scene->markerNode()->getPosition();
    EXPECT_NEAR((turned - eye).crossProduct(freeCamera()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z).length(),
                0, 0.5);
    EXPECT_NEAR(turned.y, groundAt(turned.x, turned.z), 0.5);
}

TEST_F(SceneListenerTest, WithoutInputFocusNothingFollowsTheInputButTheWorldGoesOn) {
    // The robot starts high enough to fall, so its height shows whether the physics still runs.
    Robot& robot = addPlacedRobot(300, 300, 30);
    input.setFocused(false);
    freeCamera()->pitch(Ogre::Degree(-40));
    const Ogre::Vector3 camera = freeCamera()->getPosition();
    const Ogre::Vector3 marker = scene->markerNode()->getPosition();
    const double start = height(robot);
    // 999 is a mark put in by hand. If a later frame hands over the sensor readings, the mark is
    // overwritten.
    for (int port = 0; port < 3; ++port) robot.emulator().setSensorValue(port, 999);
    press(KC_UP);
    press(KC_Q);
    for (int i = 0; i < 10; ++i) frame(0.05);

    // The positions are compared exactly: the camera must not have been touched at all. The marker
    // stays behind too, although the camera was pitched by 40 degrees before the frames.
    EXPECT_EQ(freeCamera()->getPosition(), camera);
    EXPECT_EQ(scene->camera()->getPolygonMode(), Ogre::PM_SOLID);
    EXPECT_EQ(scene->markerNode()->getPosition(), marker);
    EXPECT_LT(height(robot), start - 1);
    EXPECT_NE(robot.emulator().sensorValue(0), 999);

    // Nothing is pressed again here. KC_UP is still down from before, so one frame with the focus
    // is enough to move the camera and bring the marker after it.
    input.setFocused(true);
    frame(0.05);
    EXPECT_NE(freeCamera()->getPosition(), camera);
    EXPECT_NE(scene->markerNode()->getPosition(), marker);
}

// The focus is the render panel's, whenever a listener was made: the
// running listener made after the view lost the focus ignores the keys too,
// and follows them once the view has the focus again.
TEST_F(SceneListenerTest, AListenerMadeWithoutTheFocusIgnoresTheKeysUntilItComes) {
    addPlacedRobot(300, 300, 30);
    input.setFocused(false);
    // The run listener comes into being with the first toggleRun, so the focus has to be lost
    // before that call for this test to mean anything.
    ASSERT_EQ(scene->runListener(), nullptr) << "made by the first run";
    scene->toggleRun();
    ASSERT_NE(scene->runListener(), nullptr);
    const Ogre::Vector3 camera = freeCamera()->getPosition();
    press(KC_PGUP);
    for (int i = 0; i < 5; ++i) frame(0.05);
    EXPECT_EQ(freeCamera()->getPosition(), camera);

    input.setFocused(true);
    press(KC_PGUP);
    frame(0.05);
    // Page up raises the camera, so y is compared for direction and not just for a difference.
    EXPECT_GT(freeCamera()->getPosition().y, camera.y);
    scene->toggleRun();
}

// A hidden (minimised) view moves no camera, but the world and the robots'
// readings go on: a program still hears its bumpers.
TEST_F(SceneListenerTest, InactiveWindowStepsTheWorldAndStillHandsOverTheReadings) {
    Robot& robot = addPlacedRobot(300, 300, 30);
    // The mark 999 must disappear from all three ports, which shows that the readings were handed
    // over while the window was inactive.
    for (int port = 0; port < 3; ++port) robot.emulator().setSensorValue(port, 999);
    input.setWindowActive(false);
    const double start = height(robot);
    press(KC_UP);
    const Ogre::Vector3 camera = freeCamera()->getPosition();
    for (int i = 0; i < 10; ++i) frame(0.05);

    EXPECT_LT(height(robot), start - 1);
    EXPECT_EQ(freeCamera()->getPosition(), camera);
    for (int port = 0; port < 3; ++port) EXPECT_NE(robot.emulator().sensorValue(port), 999) << port;

    // The marks are set anew, otherwise the values left by the inactive frames would let the
    // second check pass without a new reading.
    for (int port = 0; port < 3; ++port) robot.emulator().setSensorValue(port, 999);
    input.setWindowActive(true);
    frame(0.05);
    for (int port = 0; port < 3; ++port) EXPECT_NE(robot.emulator().sensorValue(port), 999) << port;
}

// The robot's response is not measured here, just the frames on which the held key acts, read from
// the log.
TEST_F(SceneListenerTest, HeldDriveKeyActsOnTheThirdFrameAndNeverTwoFramesRunning) {
    Robot& robot = addPlacedRobot(300, 300);
    scene->switchToManualDrive();
    clearLog();
    press(KC_R);
    std::vector<int> acted;
    for (int i = 1; i <= 20; ++i) {
        // The log is counted before and after the frame, so an action is tied to the frame that
        // caused it even though the same text comes again and again.
        const int before = logged("right & left forward");
        frame(0.05);
        if (logged("right & left forward") > before) acted.push_back(i);
    }
    ASSERT_FALSE(acted.empty());
    EXPECT_EQ(acted[0], 3);
    // With frame 3 as the first and a gap of at least two frames, no more than nine actions fit
    // into 20 frames (3, 5, and so on to 19). Six leaves room for some longer gaps.
    EXPECT_GE(acted.size(), 6u);
    for (std::size_t i = 1; i < acted.size(); ++i) EXPECT_GE(acted[i] - acted[i - 1], 2);
    EXPECT_TRUE(motor(robot, 0).isForward());
    EXPECT_EQ(motor(robot, 0).throttle(), 1.0);
}

// Every held key acts in the same frame, so both sides drive at once; of
// two keys of one motor the first acts.
TEST_F(SceneListenerTest, EachHeldDriveKeyWorksItsMotorAndTwoKeysOfOneMotorActAsTheFirst) {
    // One robot serves all the cases, so whatever a key leaves untouched on a motor carries over
    // from the case before. Keep that in mind when adding or reordering cases.
    Robot& robot = addPlacedRobot(300, 300);
    scene->switchToManualDrive();
    struct Effect {
        std::size_t motor;
        bool forward;
        double throttle, brake;
    };
    // The lines are compared as literal text and in order, and the wording does not tell the
    // motor's state: R and F log the same line but set opposite directions. The effects carry that
    // check.
    struct Case {
        const char* title;
        std::vector<KeyCode> keys;
        std::vector<Effect> effects;
        std::vector<std::string> lines;
    };
    // In "R and D" both keys belong to motor 0 and just R's line and effect are expected. In "F
    // and K" the line for K comes first although F is pressed first, so the order of the log does
    // not follow the order of the presses.
    const Case cases[] = {
        {"F", {KC_F}, {{0, false, 1, 0}}, {"right & left forward"}},
        {"D", {KC_D}, {{0, false, 0, 1}}, {"left forward & right backward"}},
        {"R and D", {KC_R, KC_D}, {{0, true, 1, 0}}, {"right & left forward"}},
        {"J", {KC_J}, {{1, false, 1, 0}}, {"right & left forward"}},
        {"I", {KC_I}, {{1, true, 1, 0}}, {"left backward & right foreward"}},
        {"K", {KC_K}, {{1, true, 0, 1}}, {"right & left backward"}},
        {"R and I", {KC_R, KC_I}, {{0, true, 1, 0}, {1, true, 1, 0}},
         {"right & left forward", "left backward & right foreward"}},
        {"F and K", {KC_F, KC_K}, {{0, false, 1, 0}, {1, true, 0, 1}},
         {"right & left backward", "right & left forward"}},
        {"D and J", {KC_D, KC_J}, {{0, false, 0, 1}, {1, false, 1, 0}},
         {"left forward & right backward", "right & left forward"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.title);
        for (int i = 0; i < 3; ++i) frame(0.05);  // the key timer passes 0.2
        clearLog();
        for (KeyCode key : each.keys) press(key);
        // The keys are down for this single frame, so both of a pair must act within it to pass.
        frame(0.05);
        for (KeyCode key : each.keys) release(key);
        EXPECT_EQ(log, each.lines);
        for (const Effect& effect : each.effects) {
            SCOPED_TRACE(effect.motor);
            const DriveMotor& worked = motor(robot, effect.motor);
            EXPECT_EQ(worked.isForward(), effect.forward);
            EXPECT_EQ(worked.throttle(), effect.throttle);
            EXPECT_EQ(worked.brakeInput(), effect.brake);
        }
    }
}

// Outputs 0 and 2 move the robot and output 1 alone does not. The titles of the cases give the
// meaning of the values: 1 forward, 2 backward, 4 float.
TEST_F(SceneListenerTest, RcxMotorOutputsDriveTheRobotInRunningMode) {
    struct Case {
        const char* what;
        int output0, output1, output2;
        int direction;  // along the robot's heading: 1 ahead, -1 back, 0 stays
    };
    // The float case relies on a new robot whose motors have not been driven yet: floating keeps
    // the state they had, which here is free.
    const Case cases[] = {
        {"both forward", 1, 0, 1, 1},
        {"both backward", 2, 0, 2, -1},
        {"only output 1", 0, 1, 0, 0},
        {"float keeps the motors as they were: free", 4, 0, 4, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // On the flat ground of the arena around the maze.
        Robot& robot = addPlacedRobot(2300 + 60 * (&each - cases), 2400, 1.5);
        // The cases start at x 2300, 2360, 2420 and 2480. Settling comes before the start is read,
        // so the drop onto the ground is not taken for driving.
        settle();
        scene->toggleRun();
        Emulator& rcx = robot.emulator();
        rcx.setMotorValue(0, each.output0);
        rcx.setMotorValue(1, each.output1);
        rcx.setMotorValue(2, each.output2);
        // Start and heading are both read before the frames, because the robot may turn while it
        // drives.
        const Ogre::Vector3 start = vehicleOf(robot)->chassis().position();
        const Ogre::Vector3 heading = vehicleOf(robot)->heading();
        for (int i = 0; i < 100; ++i) frame(0.02);
        // The projection onto the first heading gives a signed distance: ahead is positive, back
        // is negative, and movement across the heading adds nothing.
        const double moved = (vehicleOf(robot)->chassis().position() - start).dotProduct(heading);
        if (each.direction == 0) {
            EXPECT_LT(std::abs(moved), 1.0) << moved;
        } else {
            // Multiplying by the direction lets one comparison serve both ways: -8 moved with
            // direction -1 gives 8, which passes.
            EXPECT_GT(moved * each.direction, 5.0) << moved;
        }
        // Running mode ends and the robot goes before the next case, which adds its own robot and
        // switches to running again.
        scene->toggleRun();
        scene->removeRobot(robot);
    }
}

TEST_F(SceneListenerTest, ManualDriveMovesTheSelectedRobot) {
    Robot& robot = addPlacedRobot(2400, 2400, 1.5);
    settle();
    scene->switchToManualDrive();
    const Ogre::Vector3 start = vehicleOf(robot)->chassis().position();
    const Ogre::Vector3 heading = vehicleOf(robot)->heading();
    press(KC_R);
    // One frame may be too short for a key to act: in the test of the held drive key the first
    // action comes on the third frame. Five frames cover that.
    for (int i = 0; i < 5; ++i) frame(0.05);
    release(KC_R);
    press(KC_I);
    for (int i = 0; i < 5; ++i) frame(0.05);
    release(KC_I);
    // Two more seconds with no key held, in which the robot can cover the distance asked for
    // below.
    for (int i = 0; i < 100; ++i) frame(0.02);
    EXPECT_GT((vehicleOf(robot)->chassis().position() - start).dotProduct(heading), 5.0);
    // The camera rides along.
    EXPECT_EQ(cameraParent(), robot.id() + "_Node_Cam");
}

// The hops form a ring: the robots in the order they were placed, then the free camera, then the
// first robot again.
TEST_F(SceneListenerTest, HeldSVisitsEachRobotsCameraThenTheFreeCamera) {
    Robot& first = addPlacedRobot(200, 300);
    Robot& second = addPlacedRobot(400, 300);
    scene->toggleRun();
    clearLog();
    press(KC_S);
    std::vector<std::string> visited;
    std::string last = cameraParent();
    // The loop ends at the fourth hop, which keeps the count of log lines below at exactly 4. The
    // limit of 20 frames stops it if the camera does not change.
    for (int i = 0; i < 20 && visited.size() < 4; ++i) {
        frame(0.1);
        // The new parent is stored in last and in the list at once, so staying on a camera for
        // several frames counts as one visit.
        if (cameraParent() != last) visited.push_back(last = cameraParent());
    }
    const std::vector<std::string> expected{first.id() + "_Node_Cam", second.id() + "_Node_Cam", "PlayerCamera_Node",
                                            first.id() + "_Node_Cam"};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(logged("switch camera"), 4);
    EXPECT_FALSE(scene->markerEntity()->isAttached());
}

TEST_F(SceneListenerTest, FollowRobotSelectsTheRobotAndRidesOnIt) {
    Robot& first = addPlacedRobot(200, 300);
    Robot& second = addPlacedRobot(400, 300);
    scene->switchToManualDrive();
    // The robot placed last is the selected one, so manual drive begins on the second. That makes
    // the change to the first visible.
    EXPECT_EQ(cameraParent(), second.id() + "_Node_Cam");
    // The call goes through the queue and runs inside the frame below. The robot is captured by
    // address and has to live until then.
    scene->driveListener()->queue().push([listener = scene->driveListener(), &first] { listener->followRobot(&first); });
    frame(0.05);
    EXPECT_EQ(controller.selectedRobot(), &first);
    EXPECT_EQ(cameraParent(), first.id() + "_Node_Cam");
    EXPECT_EQ(scene->driveListener()->cameraNode()->getName(), first.id() + "_Node_Cam");
}

TEST_F(SceneListenerTest, CommandsNamingARobotThatHasLeftTheSimulationDoNothing) {
    // A removed robot is destroyed as well, so a command that kept a pointer would reach freed
    // memory. The commands here carry the id and look the robot up when they run.
    controller.deleteRemovedRobots(true);
    Robot& stays = addPlacedRobot(400, 300);
    // The id is copied into a string, as a reference into the robot would dangle once the robot is
    // deleted.
    const std::string goneId = addPlacedRobot(200, 300).id();
    controller.setSelectedRobot(&stays);
    for (const bool manualDrive : {false, true}) {
        SCOPED_TRACE(manualDrive ? "in manual drive" : "with the free camera");
        // The first pass uses up goneId, so manual drive needs a new robot of its own. Adding it
        // can change the selection, which is why the selection is set again below.
        const std::string id = manualDrive ? addPlacedRobot(600, 300).id() : goneId;
        controller.setSelectedRobot(&stays);
        if (manualDrive) scene->switchToManualDrive();
        // All in one batch: the robot is gone (and deleted) after the first.
        using RobotCall = std::function<void(SimulationScene&, Robot&)>;
        const RobotCall remove = [](SimulationScene& in, Robot& robot) { in.removeRobot(robot); };
        const RobotCall place = [](SimulationScene& in, Robot& robot) { in.placeRobot(robot); };
        const RobotCall update = [](SimulationScene& in, Robot& robot) { in.updateRobotPhysicsAction(robot); };
        // The first call removes the robot; place, update and the second remove then find no robot
        // under the id and must leave the scene as it is.
        for (const RobotCall& call : {remove, place, update, remove}) queueRobotCall(*scene, id, call);
        frame(0.02);
        // Selecting by the dead id comes in a frame of its own, after the batch, and must leave
        // the earlier selection in place.
        queueRobotSelection(*scene, id);
        frame(0.02);
        EXPECT_EQ(controller.simulation()->robots(), std::vector<Robot*>{&stays});
        EXPECT_EQ(controller.selectedRobot(), &stays);
        EXPECT_FALSE(scene->sceneManager()->hasSceneNode(id + "_Node"));
        EXPECT_NE(vehicleOf(stays), nullptr);
        if (manualDrive) {
            EXPECT_EQ(cameraParent(), stays.id() + "_Node_Cam");
            // Switches manual drive off again, since the call is a toggle.
            scene->switchToManualDrive();
        }
    }
}

TEST_F(SceneListenerTest, ManualDriveCanAlwaysBeSwitchedOff) {
    struct Case {
        const char* name;
        // What happens to the selection while the robot is driven.
        std::function<void(Robot& driven, Robot& unplaced)> meanwhile;
    };
    // The first and last cases queue a command that takes effect in the next frame; the two in the
    // middle change the selection directly in the controller.
    const Case cases[] = {
        {"a robot that is not placed is handed to manual drive",
         [this](Robot&, Robot& unplaced) { queueRobotSelection(*scene, unplaced.id()); }},
        {"a robot that is not placed becomes the selection",
         [this](Robot&, Robot& unplaced) { controller.setSelectedRobot(&unplaced); }},
        {"nothing is selected any more", [this](Robot&, Robot&) { controller.setSelectedRobot(nullptr); }},
        {"the driven robot is removed",
         [this](Robot& driven, Robot&) {
             queueRobotCall(*scene, driven.id(), [](SimulationScene& in, Robot& robot) { in.removeRobot(robot); });
         }},
    };
    double x = 200;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The x position grows by 150 for each case (350, 500, 650, 800), because driven robots of
        // earlier cases may still stand in the scene.
        Robot& driven = addPlacedRobot(x += 150, 300);
        Robot& unplaced = addRobot();
        // Set explicitly because manual drive takes the selected robot, and this has to be the
        // placed one.
        controller.setSelectedRobot(&driven);
        scene->switchToManualDrive();
        ASSERT_TRUE(scene->manualDriveOn());
        each.meanwhile(driven, unplaced);
        frame(0.02);
        // A case may already have ended manual drive by itself. Calling the toggle without asking
        // would then switch it on again.
        if (scene->manualDriveOn()) scene->switchToManualDrive();
        EXPECT_FALSE(scene->manualDriveOn());
        EXPECT_EQ(cameraParent(), "PlayerCamera_Node");
        EXPECT_TRUE(scene->markerEntity()->isAttached());
        // The configuration listener is back: its queue runs.
        bool ran = false;
        // The flag is captured by reference, so the frame that runs the command has to come within
        // this loop body.
        scene->confListener()->queue().push([&ran] { ran = true; });
        frame(0.02);
        EXPECT_TRUE(ran);
        scene->removeRobot(unplaced);
    }
}

TEST_F(SceneListenerTest, WorldCommandsRunWhileARobotIsDrivenByHand) {
    Robot& driven = addPlacedRobot(200, 300);
    scene->switchToManualDrive();
    ASSERT_TRUE(scene->manualDriveOn());
    // Added but not placed: it has no vehicle yet, so finding one later proves that the queued
    // placement ran.
    Robot& added = addRobot();
    putMarker(600, 300, 3);
    queueRobotCall(*scene, added.id(), [](SimulationScene& in, Robot& robot) { in.placeRobot(robot); });
    // Both commands are queued before the single frame below, so that one frame has to run them
    // while manual drive is on.
    queueWorldCall(*scene, [](SimulationScene& in) { in.setGravity(0, -3, 0); });
    frame(0.02);
    EXPECT_NE(vehicleOf(added), nullptr);
    EXPECT_NEAR(scene->physics()->world()->gravity().y, -3, 1e-9);
    // The driven robot stays the selected one, the camera stays on it.
    EXPECT_TRUE(scene->manualDriveOn());
    EXPECT_EQ(controller.selectedRobot(), &driven);
    EXPECT_EQ(cameraParent(), driven.id() + "_Node_Cam");
    EXPECT_FALSE(scene->ringEntity()->isAttached());
}

// Show brings the free camera near the robot, looking at it and level, in
// configuration and in running mode (where the camera may ride on another
// robot's camera node first); the selected robot is not what is shown.
TEST_F(SceneListenerTest, ShowRobotBringsTheFreeCameraToTheRobotInEveryMode) {
    // In the flat arena, so that no hill lifts the camera.
    Robot& shown = addPlacedRobot(2800, 3100);
    // Placed last and therefore selected. Showing the other robot must not change that, which the
    // end of each case checks.
    Robot& other = addPlacedRobot(3200, 2900);
    settle();
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"configuration", [] {}},
        {"running on another robot's camera",
         [&] {
             scene->toggleRun();
             // The first hop goes to the shown robot and the second to the other one, in the order
             // they were placed.
             scene->runListener()->switchCamera();
             scene->runListener()->switchCamera();
             // An ASSERT inside a lambda returns from the lambda and not from the test; the
             // failure is recorded but the case goes on.
             ASSERT_EQ(cameraParent(), other.id() + "_Node_Cam");
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        freeCamera()->setPosition(3000, 400, 3000);
        each.enter();
        SceneFrameListener* listener = scene->activeListener();
        ASSERT_NE(listener, nullptr);
        listener->queue().push([listener, id = shown.id()] { listener->showRobot(id); });
        // A frame of zero seconds runs the queue without letting time pass, so the robot is still
        // where the camera was aimed when the two are compared.
        frame(0);
        EXPECT_EQ(cameraParent(), "PlayerCamera_Node");
        EXPECT_EQ(listener->cameraNode(), freeCamera());
        const Ogre::Vector3 robot = vehicleOf(shown)->chassis().position();
        const Ogre::Vector3 eye = freeCamera()->getPosition();
        // The camera stands showDistance away along the ground and showHeight up, so the straight
        // distance is the hypotenuse of the two. The tolerance of 15 leaves room for uneven
        // ground.
        EXPECT_NEAR(eye.distance(robot), std::hypot(SimulationScene::showDistance, SimulationScene::showHeight), 15);
        const Ogre::Vector3 sight = freeCamera()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        // Both vectors have length 1, so this is the cosine of the angle between them; 0.9999
        // allows about 0.8 degrees.
        EXPECT_GT(sight.dotProduct((robot - eye).normalisedCopy()), 0.9999);
        // If the camera's right axis has no vertical part, the picture is not tilted to the side.
        EXPECT_NEAR((freeCamera()->getOrientation() * Ogre::Vector3::UNIT_X).y, 0, 1e-5);
        EXPECT_EQ(controller.selectedRobot(), &other);
    }
    // An id that names no robot changes nothing.
    const Ogre::Vector3 before = freeCamera()->getPosition();
    scene->activeListener()->queue().push([listener = scene->activeListener()] { listener->showRobot("no such"); });
    frame(0);
    EXPECT_EQ(freeCamera()->getPosition(), before);
}

// After Show the free camera moves with the robot it showed, and the view
// names it; following ends in each of these ways, after which the robot
// drives off without the camera.
TEST_F(SceneListenerTest, TheFreeCameraFollowsTheShownRobotUntilLetGo) {
    Robot& shown = addPlacedRobot(2800, 3100);
    Robot& other = addPlacedRobot(3200, 2900);
    shown.settings().name = "Bumper";
    other.settings().name = "Sender";
    settle();
    // Showing the same robot a second time ends the following, as the first case uses. The call at
    // the head of the loop therefore needs the case before to have let go.
    auto show = [&] {
        SceneFrameListener* listener = scene->activeListener();
        listener->queue().push([listener, id = shown.id()] { listener->showRobot(id); });
        frame(0.02);
    };
    // Sets the robot down at a new place instead of driving it, so the distance is known: (60,
    // -40) is about 72 units.
    auto carry = [&](double dx, double dz) {
        const Ogre::Vector3 at = vehicleOf(shown)->chassis().position();
        vehicleOf(shown)->resetPose(at + Ogre::Vector3(Ogre::Real(dx), 0, Ogre::Real(dz)));
    };
    auto robotAt = [&] { return vehicleOf(shown)->chassis().position(); };
    const struct {
        const char* how;
        std::function<void()> letGo;
        const char* captionAfter;
    } cases[] = {
        {"Show again", show, ""},
        {"Home", [&] { press(KC_HOME); frame(0.02); release(KC_HOME); }, ""},
        {"a hop onto the other robot's camera",
         [&] {
             scene->toggleRun();
             scene->runListener()->switchCamera();
             scene->runListener()->switchCamera();
             frame(0.02);
             ASSERT_EQ(cameraParent(), other.id() + "_Node_Cam");
         },
         "Camera of Sender"},
    };
    // The running case leaves the scene in running mode, and the check at the top of the loop
    // would bring a case added after it back to configuration mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (!scene->configurationMode()) scene->toggleRun();
        show();
        ASSERT_EQ(scene->followedRobotId(), shown.id());
        EXPECT_EQ(scene->cameraCaption(), "Following Bumper");
        for (int i = 0; i < 3; ++i) {
            const Ogre::Vector3 eye = freeCamera()->getPosition();
            const Ogre::Vector3 robot = robotAt();
            carry(60, -40);
            frame(0.02);
            const Ogre::Vector3 eyeMoved = freeCamera()->getPosition() - eye;
            const Ogre::Vector3 robotMoved = robotAt() - robot;
            EXPECT_NEAR(eyeMoved.x, robotMoved.x, 0.5);
            EXPECT_NEAR(eyeMoved.z, robotMoved.z, 0.5);
            // Guards the comparison above, which would also pass if neither robot nor camera had
            // moved.
            EXPECT_GT(robotMoved.length(), 50);
        }
        c.letGo();
        EXPECT_EQ(scene->followedRobotId(), "");
        EXPECT_EQ(scene->cameraCaption(), c.captionAfter);
        const Ogre::Vector3 eye = freeCamera()->getPosition();
        // The robot goes about 72 units back while the free camera may move less than 1. In the
        // last case the view rides on the other robot, but the free camera's own node is still
        // what is measured.
        carry(-60, 40);
        frame(0.02);
        EXPECT_LT(freeCamera()->getPosition().distance(eye), 1.0) << "the camera stays behind";
    }
}

// Each placed robot's name stands over it in the view, N switches the
// names off and on, and a name behind the camera is not drawn; the
// placement marker is left out while it lies on a robot.
TEST_F(SceneListenerTest, NamesStandOverTheirRobotsAndTheMarkerLeavesThemInSight) {
    Robot& shown = addPlacedRobot(2800, 3100);
    Robot& other = addPlacedRobot(3200, 2900);
    shown.settings().name = "Bumper";
    other.settings().name = "Sender";
    settle();
    SceneFrameListener* listener = scene->activeListener();
    listener->queue().push([listener, id = shown.id()] { listener->showRobot(id); });
    frame(0.02);
    // The same label pointer is read again in the steps below, so it has to stay valid while the
    // robot remains in the scene.
    const Ogre::TextAreaOverlayElement* label = scene->nameLabels().label(shown.id());
    ASSERT_NE(label, nullptr) << "no label (no overlay system or font?)";
    EXPECT_EQ(label->getCaption(), "Bumper");
    EXPECT_TRUE(label->isVisible());
    // Shown looks at the robot: its name stands in the middle, above it.
    EXPECT_NEAR(label->getLeft(), 0.5, 0.05);
    // The top counts from the upper edge as a share of the height, so less than 0.5 is above the
    // middle.
    EXPECT_LT(label->getTop(), 0.5);
    ASSERT_NE(scene->nameLabels().label(other.id()), nullptr);

    // The steps build on one another and depend on their order: the two half turns add up to a
    // full one. The first N ends with a frame of 0.6 s before N is pressed again, longer than the
    // half second that the detail key rests.
    const struct {
        const char* step;
        std::function<void()> act;
        bool visible;
    } steps[] = {
        {"N", [&] { press(KC_N); frame(0.02); release(KC_N); frame(0.6); }, false},
        {"N again", [&] { press(KC_N); frame(0.02); release(KC_N); frame(0.02); }, true},
        {"turned away", [&] { freeCamera()->yaw(Ogre::Degree(180)); frame(0.02); }, false},
        {"turned back", [&] { freeCamera()->yaw(Ogre::Degree(180)); frame(0.02); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(label->isVisible(), step.visible);
    }

    Ogre::Entity* marker = scene->markerEntity();
    ASSERT_TRUE(marker->isAttached());
    const Ogre::Vector3 robotAt = vehicleOf(shown)->chassis().position();
    // At 0 and 20 units from the robot the marker counts as lying on it and is hidden; at 60 it
    // shows.
    for (const auto& [offset, visible] : {std::pair<float, bool>{0, false}, {20, false}, {60, true}}) {
        SCOPED_TRACE(offset);
        scene->markerNode()->setPosition(robotAt + Ogre::Vector3(offset, -3, 0));
        // Called directly and not through a frame, because a frame in configuration mode would
        // move the marker back to the camera's line of sight.
        scene->updateViewAids();
        EXPECT_EQ(marker->getVisible(), visible);
    }
}

// Whatever the keys do, the free camera stays a little above the ground
// under it, also beside the terrain square.
TEST_F(SceneListenerTest, FreeCameraNeverGoesBelowTheGround) {
    struct Case {
        const char* name;
        Ogre::Vector3 start;
        Ogre::Degree pitch;
        KeyCode key;
    };
    const Case cases[] = {
        {"straight down", {3000, 60, 3000}, Ogre::Degree(0), KC_PGDOWN},
        {"forward into a hill", {600, 300, 600}, Ogre::Degree(-60), KC_UP},
        {"down beside the square", {-50, 30, 2000}, Ogre::Degree(0), KC_PGDOWN},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        freeCamera()->setPosition(each.start);
        freeCamera()->setOrientation(Ogre::Quaternion(each.pitch, Ogre::Vector3::UNIT_X));
        press(each.key);
        double lowest = 1e9;
        // Four seconds at 200 units per second allow up to 800 units of travel, more than enough
        // to reach the ground from these heights.
        for (int i = 0; i < 40; ++i) {
            frame(0.1);
            const Ogre::Vector3 at = freeCamera()->getPosition();
            // The lowest clearance of the whole run is kept, so a single frame below the limit
            // fails the test even if the camera comes up again later.
            lowest = std::min(lowest, at.y - scene->terrainView()->groundHeight(at.x, at.z));
        }
        release(each.key);
        EXPECT_GE(lowest, SimulationScene::cameraClearance - 1e-3);
        // It was driven into the ground, not kept away from it.
        EXPECT_LT(lowest, SimulationScene::cameraClearance + 1.0);
    }
}

// Home brings the camera back to the start view from wherever it went, in
// configuration mode and from a robot's camera while running.
TEST_F(SceneListenerTest, HomeKeyReturnsToTheStartView) {
    // The start view is recorded before the robot is added or the camera moved, so it is what Home
    // has to restore.
    const Ogre::Vector3 startAt = freeCamera()->getPosition();
    const Ogre::Quaternion startFacing = freeCamera()->getOrientation();
    const Ogre::Vector3 startMarker = scene->markerNode()->getPosition();
    Robot& robot = addPlacedRobot(300, 300, 30);

    // Lost: far off and looking at the sky.
    freeCamera()->setPosition(-900, 2000, 9000);
    freeCamera()->pitch(Ogre::Degree(70));
    press(KC_HOME);
    frame(0.05);
    release(KC_HOME);
    EXPECT_TRUE(freeCamera()->getPosition().positionEquals(startAt, 1e-3f));
    EXPECT_TRUE(freeCamera()->getOrientation().equals(startFacing, Ogre::Degree(0.01f)));
    EXPECT_TRUE(scene->markerNode()->getPosition().positionEquals(startMarker, 0.5f));

    scene->toggleRun();
    // With one robot in the scene, a single hop from the free camera lands on it.
    scene->runListener()->switchCamera();
    ASSERT_EQ(cameraParent(), robot.id() + "_Node_Cam");
    // The free camera is displaced while the view rides on the robot, so Home has to do two
    // things: bring the view back and reset the free camera's position.
    freeCamera()->setPosition(1, 2, 3);
    press(KC_HOME);
    frame(0.05);
    release(KC_HOME);
    EXPECT_EQ(cameraParent(), "PlayerCamera_Node");
    EXPECT_EQ(scene->runListener()->cameraNode(), freeCamera());
    EXPECT_TRUE(freeCamera()->getPosition().positionEquals(startAt, 1e-3f));
}

// A line of sight that meets no ground (at the sky, or out of the square)
// puts the marker on the ground point it points at most nearly, never at
// the origin.
TEST_F(SceneListenerTest, MarkerWithoutGroundInSightGoesToTheNearestGroundPoint) {
    struct Case {
        const char* name;
        Ogre::Vector3 eye;
        Ogre::Degree yaw, pitch;
    };
    const Case cases[] = {
        {"over the middle at the sky", {3000, 300, 3000}, Ogre::Degree(0), Ogre::Degree(30)},
        {"beside the square looking away", {-200, 100, 3000}, Ogre::Degree(90), Ogre::Degree(-10)},
        {"level at the horizon", {3000, 260, 100}, Ogre::Degree(0), Ogre::Degree(0)},
    };
    const TerrainView& terrain = *scene->terrainView();
    const double side = terrain.sideLength();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        freeCamera()->setPosition(each.eye);
        // The pitch is applied first and the yaw then turns about the world's vertical, which
        // keeps the camera level. In the second case a yaw of 90 degrees makes it look along
        // negative x, away from the square.
        freeCamera()->setOrientation(Ogre::Quaternion(each.yaw, Ogre::Vector3::UNIT_Y) *
                                     Ogre::Quaternion(each.pitch, Ogre::Vector3::UNIT_X));
        const Ogre::Vector3 sight = freeCamera()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        Ogre::Vector3 unused;
        // Makes sure that the case really has no ground in sight; otherwise the ordinary hit on
        // the terrain would be tested instead.
        ASSERT_FALSE(terrain.intersect(Ogre::Ray(each.eye, sight), unused));
        frame(0.01);
        const Ogre::Vector3 marker = scene->markerNode()->getPosition();
        EXPECT_NEAR(marker.y, terrain.groundHeight(marker.x, marker.z), 1e-3);
        ASSERT_GE(marker.x, 0);
        ASSERT_LE(marker.x, side);
        ASSERT_GE(marker.z, 0);
        ASSERT_LE(marker.z, side);
        // No ground point on a grid over the square lies nearer the sight.
        const double markerNearness = sight.dotProduct((marker - each.eye).normalisedCopy());
        // 41 by 41 points, with the edges included: a = 0 gives x = 0 and a = 40 gives x = side.
        // The tolerance allows the marker to fall slightly short of the best grid point.
        for (int a = 0; a <= 40; ++a) {
            for (int b = 0; b <= 40; ++b) {
                const double x = side * a / 40, z = side * b / 40;
                const Ogre::Vector3 ground(x, terrain.groundHeight(x, z), z);
                ASSERT_LE(sight.dotProduct((ground - each.eye).normalisedCopy()), markerNearness + 1e-3)
                    << x << ", " << z;
            }
        }
    }
}

TEST_F(SceneListenerTest, StoppedListenersOnlyRunTheirQueue) {
    // The robot starts in the air, so one physics step would already change its height. That is
    // why the height can be compared exactly below.
    Robot& robot = addPlacedRobot(300, 300, 30);
    scene->stopListeners();
    bool ran = false;
    scene->confListener()->queue().push([&ran] { ran = true; });
    const double start = height(robot);
    // The key timer must stand still as well, which shows that the listener skips its own work and
    // does not merely ignore the keys.
    const double timer = scene->confListener()->keyTimer();
    press(KC_UP);
    const Ogre::Vector3 camera = freeCamera()->getPosition();
    // The frame must still return true, since stopped listeners are not to end the rendering.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(frame(0.05));
    EXPECT_TRUE(ran);
    EXPECT_EQ(height(robot), start);
    EXPECT_EQ(scene->confListener()->keyTimer(), timer);
    EXPECT_EQ(freeCamera()->getPosition(), camera);
}

TEST_F(SceneListenerTest, QueuedCommandsWaitForTheirListenersMode) {
    Robot& robot = addRobot();
    putMarker(300, 300, 3);
    scene->toggleRun();
    // The command goes to the configuration listener while the simulation runs, so it has to wait.
    // The robot is captured by reference and must outlive the wait.
    scene->confListener()->queue().push([in = scene.get(), &robot] { in->placeRobot(robot); });
    frame(0.05);
    EXPECT_EQ(robot.body(), nullptr);
    // Back in configuration mode the next frame runs the waiting command: it was held back and not
    // dropped.
    scene->toggleRun();
    frame(0.05);
    EXPECT_NE(robot.body(), nullptr);
}

}  // namespace
}  // namespace vandu::test
