#include "model/Obstacle.h"
#include "physics/MotorOutputs.h"
#include "tests/physics/PhysicsFixture.h"

#include <OGRE/OgreSceneNode.h>

namespace vandu {
namespace {

// A default robot on flat ground, heading +z, in the middle of the square.
class BehaviourTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        flatTerrain(0);
        robot = &placeRobot("1", start);
        run(1);  // settle on the wheels
        settled = robot->chassis().position();
    }

    void drive(int mode0, int mode2, double seconds) {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            scene->advance(0.02);
            driveFromMotorModes(*robot, mode0, mode2, 0.02);
        }
    }

    double upright() const {
        return (robot->chassis().orientation() * Ogre::Vector3::UNIT_Y).y;
    }

    const Ogre::Vector3 start{500, 4, 500};
    RobotVehicle* robot = nullptr;
    Ogre::Vector3 settled;
};

TEST_F(BehaviourTest, RestsOnItsWheels) {
    EXPECT_NEAR(settled.y, 3.5, 0.5);
    EXPECT_GT(upright(), 0.99);
    EXPECT_LT(settled.distance(start), 1.0);
}

TEST_F(BehaviourTest, DrivesForwardAlongItsHeadingAndStaysUpright) {
    const Ogre::Vector3 heading = robot->heading();
    drive(MotorForward, MotorForward, 2);
    const Ogre::Vector3 moved = robot->chassis().position() - settled;
    EXPECT_GT(moved.dotProduct(heading), 5.0) << moved;
    EXPECT_LT(std::abs(moved.x), 0.1 * moved.z) << moved;
    EXPECT_GT(upright(), 0.95);
    EXPECT_NEAR(robot->chassis().position().y, settled.y, 1.0);
}

TEST_F(BehaviourTest, DrivesBackwardWhenBothMotorsRunBackward) {
    drive(MotorBackward, MotorBackward, 2);
    const Ogre::Vector3 moved = robot->chassis().position() - settled;
    EXPECT_LT(moved.z, -5.0) << moved;
    EXPECT_LT(std::abs(moved.x), 0.1 * -moved.z) << moved;
    EXPECT_GT(upright(), 0.95);
}

TEST_F(BehaviourTest, OppositeMotorsTurnItOnTheSpot) {
    const Ogre::Vector3 before = robot->heading();
    drive(MotorForward, MotorBackward, 2);
    const Ogre::Vector3 after = robot->heading();
    const double turned = std::acos(std::clamp<double>(before.dotProduct(after), -1, 1));
    EXPECT_GT(turned, 0.3);
    // On the spot: about the middle of its wheels, 1.75 behind the chassis.
    EXPECT_LT(robot->chassis().position().distance(settled), 3.0);
    EXPECT_GT(upright(), 0.95);
    // Motor 0 drives the left wheels (x = +6.5): forward on the left turns
    // the robot to the right, about -y.
    EXPECT_LT(before.crossProduct(after).y, 0.0);
}

TEST_F(BehaviourTest, BrakingStopsIt) {
    drive(MotorForward, MotorForward, 2);
    EXPECT_GT(robot->chassis().linearVelocity().length(), 5.0);
    drive(MotorNone, MotorNone, 1.5);
    EXPECT_LT(robot->chassis().linearVelocity().length(), 0.5);
    const Ogre::Vector3 stopped = robot->chassis().position();
    drive(MotorNone, MotorNone, 1);
    EXPECT_LT(robot->chassis().position().distance(stopped), 0.5);
}

TEST_F(BehaviourTest, ARestingRobotWakesWhenItsMotorsStart) {
    // As auto-disable leaves a robot that came to rest.
    dBodyDisable(robot->chassis().id());
    for (const auto& wheel : robot->wheels()) {
        dBodyDisable(wheel->body().id());
    }
    run(0.5, false);
    EXPECT_FALSE(robot->chassis().isEnabled());
    drive(MotorForward, MotorForward, 2);
    EXPECT_GT((robot->chassis().position() - settled).z, 5.0);
}

Obstacle obstacle(const std::string& id, const std::string& type, const std::string& mesh,
                  float mass) {
    Obstacle o;
    o.id = id;
    o.label = mesh;
    o.type = type;
    o.mesh = mesh;
    o.mass = mass;
    return o;
}

TEST_F(BehaviourTest, ADroppedBoxComesToRestOnTheGround) {
    Obstacle crate = obstacle("900", "box", "Crate.mesh", 1);
    std::string message;
    PlacedObstacle* placed = scene->placeObstacle(crate, Ogre::Vector3(300, 0, 300), message);
    ASSERT_TRUE(placed) << message;
    ASSERT_TRUE(placed->body());
    EXPECT_EQ(placed->body()->position(), Ogre::Vector3(300, 50, 300));
    EXPECT_EQ(crate.position, (Vector3f{300, 0, 300}));
    run(6, false);
    EXPECT_NEAR(placed->body()->position().y, 5.0, 0.5);
    EXPECT_NEAR(placed->node()->getPosition().y, 5.0, 0.5);
    EXPECT_LT(placed->body()->linearVelocity().length(), 0.1);
}

TEST_F(BehaviourTest, ARobotDrivenIntoABoxPushesItOrStopsAtIt) {
    // A crate 30 ahead; the robot's bumpers reach 8.4 in front of its centre.
    Obstacle crate = obstacle("901", "box", "Crate.mesh", 0.2f);
    std::string message;
    crate.position = Vector3f{settled.x, 5, settled.z + 30};
    PlacedObstacle* placed = scene->buildObstacle(crate, message);
    ASSERT_TRUE(placed && placed->body()) << message;
    drive(MotorForward, MotorForward, 4);
    const double robotFront = robot->chassis().position().z + 8.5;
    const double boxBack = placed->body()->position().z - 5;
    EXPECT_LT(robotFront, boxBack + 1.0);  // never through it
    EXPECT_GT(robotFront, settled.z + 8.5 + 10);  // got there
    EXPECT_GT(upright(), 0.9);
}

TEST_F(BehaviourTest, ObstacleTypesDecideTheirPhysics) {
    const struct {
        const char* type;
        const char* mesh;
        float mass;
        PlacedObstacle::Kind kind;
        bool lifted;
        bool body;
    } cases[] = {
        {"box", "Crate.mesh", 1, PlacedObstacle::Kind::Box, true, true},
        {"sphere", "Ball.mesh", 1, PlacedObstacle::Kind::Sphere, true, true},
        {"static", "Crate.mesh", -99, PlacedObstacle::Kind::Static, false, false},
        {"Box", "Crate.mesh", 1, PlacedObstacle::Kind::Visual, false, false},
        {"", "Crate.mesh", 1, PlacedObstacle::Kind::Visual, false, false},
        {"box", "Crate.mesh", -99, PlacedObstacle::Kind::Visual, true, false},
        {"sphere", "Ball.mesh", 0, PlacedObstacle::Kind::Visual, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.mass));
        Obstacle o = obstacle(std::to_string(1000 + n++), c.type, c.mesh, c.mass);
        std::string message;
        PlacedObstacle* placed = scene->placeObstacle(o, Ogre::Vector3(100, 0, 100 + 30 * n), message);
        ASSERT_TRUE(placed) << message;
        EXPECT_EQ(placed->kind(), c.kind);
        EXPECT_EQ(placed->body() != nullptr, c.body);
        EXPECT_EQ(placed->node()->getPosition().y, c.lifted ? 50.0f : 0.0f);
        EXPECT_EQ(o.position.y, 0.0f);
        // Only the box and sphere without a valid mass are reported.
        EXPECT_EQ(message.empty(), c.body || c.kind != PlacedObstacle::Kind::Visual || !c.lifted);
    }
    // The static crate is solid: a dropped ball lands on it.
    Obstacle ball = obstacle("2000", "sphere", "Ball.mesh", 1);
    ball.position = Vector3f{100, 20, 190};
    std::string message;
    PlacedObstacle* dropped = scene->buildObstacle(ball, message);
    ASSERT_TRUE(dropped && dropped->body());
    run(3, false);
    EXPECT_NEAR(dropped->body()->position().y, 5 + 3, 0.5);
}

}  // namespace
}  // namespace vandu
