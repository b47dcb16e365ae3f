#include "model/Obstacle.h"
#include "physics/MotorOutputs.h"
#include "tests/physics/PhysicsFixture.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneNode.h>

#include <utility>
#include <vector>

namespace vandu {
namespace {

// A default robot on flat ground, heading +z, in the middle of the square.
class BehaviourTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        flatTerrain(0);
        robot = &placeRobot("1", start, robotSettings.get());
        run(1);  // settle on the wheels
        settled = robot->chassis().position();
    }

    void drive(int mode0, int mode2, double seconds) {
        drive(MotorOutput{mode0, kFullMotorPower}, MotorOutput{mode2, kFullMotorPower}, seconds);
    }

    void drive(MotorOutput output0, MotorOutput output2, double seconds) {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            scene->advance(0.02);
            driveFromMotorOutputs(*robot, output0, output2, 0.02);
        }
    }

    // The fastest spin of a wheel about its axle.
    double fastestWheelSpin() const {
        double fastest = 0;
        for (const auto& wheel : robot->wheels()) {
            const dReal* w = dBodyGetAngularVel(wheel->body().id());
            const Ogre::Vector3 relative = Ogre::Vector3(float(w[0]), float(w[1]), float(w[2])) -
                                           angularVelocity(robot->chassis());
            fastest = std::max<double>(fastest, relative.length());
        }
        return fastest;
    }

    static Ogre::Vector3 angularVelocity(const RigidBody& body) {
        const dReal* w = dBodyGetAngularVel(body.id());
        return Ogre::Vector3(float(w[0]), float(w[1]), float(w[2]));
    }

    // Drives for seconds and returns the heading change in radians, positive
    // to the left (about +y), summed over tenths of a second so that turns
    // beyond half a circle count in full.
    double driveTurning(MotorOutput output0, MotorOutput output2, double seconds) {
        double turned = 0;
        for (int tenth = 0; tenth < static_cast<int>(seconds * 10 + 0.5); ++tenth) {
            const Ogre::Vector3 before = robot->heading();
            drive(output0, output2, 0.1);
            turned += turnedSince(before);
        }
        return turned;
    }

    // Heading change in radians since before, positive to the left (about +y).
    double turnedSince(const Ogre::Vector3& before) const {
        const Ogre::Vector3 after = robot->heading();
        const double angle = std::acos(std::clamp<double>(before.dotProduct(after), -1, 1));
        return before.crossProduct(after).y < 0 ? -angle : angle;
    }

    // The height of the chassis's own up axis, which is the cosine of its tilt: 1 when level, 0 on
    // its side, -1 upside down. The limit 0.95 used below allows about 18 degrees.
    double upright() const {
        return (robot->chassis().orientation() * Ogre::Vector3::UNIT_Y).y;
    }

    Ogre::Vector3 start{500, 4, 500};
    // The robot to place; the default robot when none.
    std::unique_ptr<RobotSettings> robotSettings;
    // Set by SetUp from the reference placeRobot returns, and not deleted here.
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
    // Sideways drift may be a tenth of the way ahead: after 10 units forward, less than 1 to the
    // side.
    EXPECT_LT(std::abs(moved.x), 0.1 * moved.z) << moved;
    EXPECT_GT(upright(), 0.95);
    EXPECT_NEAR(robot->chassis().position().y, settled.y, 1.0);
}

TEST_F(BehaviourTest, DrivesBackwardWhenBothMotorsRunBackward) {
    drive(MotorBackward, MotorBackward, 2);
    const Ogre::Vector3 moved = robot->chassis().position() - settled;
    EXPECT_LT(moved.z, -5.0) << moved;
    // moved.z is negative here, so it is negated to keep the bound positive.
    EXPECT_LT(std::abs(moved.x), 0.1 * -moved.z) << moved;
    EXPECT_GT(upright(), 0.95);
}

TEST_F(BehaviourTest, OppositeMotorsTurnItOnTheSpot) {
    const Ogre::Vector3 before = robot->heading();
    drive(MotorForward, MotorBackward, 2);
    const Ogre::Vector3 after = robot->heading();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN,
    // hence the clamp. The result is in radians, so the 0.3 below is about 17 degrees.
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
    // Makes sure the robot is moving fast, or the stop below would prove nothing.
    EXPECT_GT(robot->chassis().linearVelocity().length(), 5.0);
    drive(MotorNone, MotorNone, 1.5);
    EXPECT_LT(robot->chassis().linearVelocity().length(), 0.5);
    const Ogre::Vector3 stopped = robot->chassis().position();
    // A second stretch without drive shows that the robot stays put and does not creep on slowly.
    drive(MotorNone, MotorNone, 1);
    EXPECT_LT(robot->chassis().position().distance(stopped), 0.5);
}

// The example simulation's robots: default settings with the media folder's
// robot and wheel extents (wheels of radius 2.5, top speed 25).
std::unique_ptr<RobotSettings> exampleRobotSettings() {
    auto settings = std::make_unique<RobotSettings>("example");
    settings->mesh = "ExampleRobot.mesh";
    for (WheelSettings& wheel : settings->wheels) {
        wheel.mesh = "ExampleWheel.mesh";
    }
    return settings;
}

class ExampleRobotTest : public BehaviourTest {
protected:
    void SetUp() override {
        robotSettings = exampleRobotSettings();
        start.y = 6;  // the wheels reach 5 below the chassis
        BehaviourTest::SetUp();
    }
};

// Stop and no command both brake: from the speed of a second's drive the
// wheels stop turning within a second and the robot stays where it stopped.
// (From top speed braking takes about four seconds: a brake strong enough to
// stop sooner stands the robot on its nose.)
TEST_F(ExampleRobotTest, BrakeStopsTheWheelsWithinASecond) {
    for (int mode : {MotorBrake, MotorNone}) {
        SCOPED_TRACE(mode);
        drive(MotorForward, MotorForward, 1);
        EXPECT_GT(robot->chassis().linearVelocity().length(), 2.5);
        EXPECT_GT(fastestWheelSpin(), 1.0);
        drive(mode, mode, 1);
        EXPECT_LT(fastestWheelSpin(), 0.05);
        EXPECT_LT(robot->chassis().linearVelocity().length(), 0.1);
        const Ogre::Vector3 stopped = robot->chassis().position();
        drive(mode, mode, 1);
        EXPECT_LT(robot->chassis().position().distance(stopped), 0.1);
        EXPECT_GT(upright(), 0.95);
    }
}

// Float takes drive and brake away: from the same speed the robot rolls on
// much further than a braked one, and then comes to rest by itself.
TEST_F(ExampleRobotTest, FloatRollsOnFurtherThanBrakeAndComesToRest) {
    const auto rolled = [this](int mode) {
        drive(MotorForward, MotorForward, 2);
        const Ogre::Vector3 from = robot->chassis().position();
        const double speed = robot->chassis().linearVelocity().length();
        drive(mode, mode, 0.5);
        const double after = robot->chassis().linearVelocity().length();
        drive(mode, mode, 9.5);
        EXPECT_LT(robot->chassis().linearVelocity().length(), 0.05) << mode;
        EXPECT_LT(fastestWheelSpin(), 0.05) << mode;
        return std::make_pair(robot->chassis().position().distance(from), after / speed);
    };
    const auto [braked, brakedKept] = rolled(MotorBrake);
    const auto [floated, floatedKept] = rolled(MotorFloat);
    EXPECT_GT(braked, 1.0);
    EXPECT_GT(floated, 1.5 * braked);
    // Half a second after letting go the floating robot is still well under way.
    EXPECT_GT(floatedKept, 0.7);
    EXPECT_LT(brakedKept, floatedKept);
}

// The power level sets the speed: each level drives further than the one
// below in the same time, and the lowest ones clearly less than full power.
TEST_F(ExampleRobotTest, SpeedGrowsWithThePowerLevel) {
    const int levels[] = {0, 1, 4, 7};
    std::vector<double> distances;
    for (int power : levels) {
        robot->resetPose(settled);
        run(0.5, false);
        const Ogre::Vector3 from = robot->chassis().position();
        drive({MotorForward, power}, {MotorForward, power}, 6);
        const Ogre::Vector3 moved = robot->chassis().position() - from;
        EXPECT_LT(std::abs(moved.x), 0.1 * moved.z) << power;
        distances.push_back(moved.z);
        drive(MotorBrake, MotorBrake, 3);
    }
    for (std::size_t i = 1; i < distances.size(); ++i) {
        EXPECT_GT(distances[i], distances[i - 1] * 1.1) << levels[i];
    }
    EXPECT_LT(distances[1], 0.5 * distances[3]);
    EXPECT_GT(distances[0], 1.0);  // the lowest level still turns the wheels
}

// Unequal powers on the two sides steer toward the slower side; equal ones
// drive straight.
TEST_F(ExampleRobotTest, UnequalPowersTurnTowardTheSlowerSide) {
    const struct {
        int power0;  // motor 0: the left wheels
        int power2;
        double minTurn;  // radians to the left in 6 s; negative: to the right
        double maxTurn;
    } cases[] = {
        {7, 3, -3.0, -0.3},
        {3, 7, 0.3, 3.0},
        {7, 1, -4.0, -0.6},
        {5, 5, -0.03, 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.power0) + "/" + std::to_string(c.power2));
        robot->resetPose(settled);
        run(0.5, false);
        const Ogre::Vector3 before = robot->heading();
        const Ogre::Vector3 from = robot->chassis().position();
        drive({MotorForward, c.power0}, {MotorForward, c.power2}, 6);
        const double turned = turnedSince(before);
        EXPECT_GT(turned, c.minTurn);
        EXPECT_LT(turned, c.maxTurn);
        EXPECT_GT(robot->chassis().position().distance(from), 20.0);  // an arc, not a spin
        EXPECT_GT(upright(), 0.95);
        drive(MotorBrake, MotorBrake, 3);
    }
}

// Opposite directions at full power spin the robot on the spot: once under
// way (the motors bring it up to speed as slowly as they do in a straight
// line) it turns at more than 30 degrees a second, wanders less than half
// its length as its wheels slide, and stays upright.
TEST_F(ExampleRobotTest, OppositeDirectionsSpinItOnTheSpotAtThirtyDegreesASecond) {
    const struct {
        int mode0;  // the left wheels
        int mode2;
        double sign;  // forward on the left turns right (about -y)
    } cases[] = {{MotorForward, MotorBackward, -1}, {MotorBackward, MotorForward, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode0);
        robot->resetPose(settled);
        run(0.5, false);
        const Ogre::Vector3 from = robot->chassis().position();
        const double spinUp = driveTurning({c.mode0, 7}, {c.mode2, 7}, 3);
        EXPECT_GT(spinUp * c.sign, 0.0);
        const double turned = driveTurning({c.mode0, 7}, {c.mode2, 7}, 2);
        const double degreesPerSecond = turned * c.sign / 2 * 180 / 3.14159265;
        EXPECT_GT(degreesPerSecond, 30.0);
        EXPECT_LT(degreesPerSecond, 250.0);  // no faster than the wheels' top speed allows
        EXPECT_LT(robot->chassis().position().distance(from), 8.0);
        EXPECT_GT(upright(), 0.95);
        drive(MotorBrake, MotorBrake, 3);
    }
}

// One side braked, the other driven: the robot pivots about its braked
// side toward it, at a plausible rate, and the braked wheels stay near
// where they were while the driven ones go round them.
TEST_F(ExampleRobotTest, ABrakedSideMakesItPivotAboutThatSide) {
    const Ogre::Vector3 leftWheel = robot->wheels()[0]->position();
    const Ogre::Vector3 rightWheel = robot->wheels()[2]->position();
    const double turned = driveTurning({MotorBrake, 7}, {MotorForward, 7}, 5);
    const double degrees = turned * 180 / 3.14159265;
    // The right side drives: it turns left, about +y.
    EXPECT_GT(degrees, 45.0);
    EXPECT_LT(degrees, 5 * 150.0);
    const double brakedMoved = robot->wheels()[0]->position().distance(leftWheel);
    const double drivenMoved = robot->wheels()[2]->position().distance(rightWheel);
    EXPECT_LT(brakedMoved, 0.5 * drivenMoved);
    EXPECT_GT(upright(), 0.95);
}

// Tyres slide sideways only beyond half their load: a robot standing across
// a hillside of 15 degrees (steeper than 98 in 100 places of the example
// terrain's hills) stays where it stands, braked and floating alike.
class HillsideTest : public test::PhysicsFixture {};

TEST_F(HillsideTest, ARobotStandingAcrossAHillsideStaysPut) {
    // Rising toward +x, to the robot's left: 400 x 400 at 15 degrees.
    const double rise = 400 * std::tan(15 * 3.14159265 / 180);
    const std::string folder = test::temporaryFolder("hillside");
    const std::string config =
        test::writeTerrain(folder, 17, 400, rise, [](int i, int) { return i * 255 / 16; });
    std::string error;
    ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
    const auto settings = exampleRobotSettings();
    RobotVehicle& robot = placeRobot("hill", Ogre::Vector3(200, float(rise / 2 + 8), 200), settings.get());
    for (int mode : {MotorBrake, MotorFloat}) {
        SCOPED_TRACE(mode);
        for (int frame = 0; frame < 100; ++frame) {
            scene->advance(0.02);
            driveFromMotorModes(robot, mode, mode, 0.02);
        }
        // Standing on the slope: tilted by it about its heading.
        const Ogre::Vector3 up = robot.chassis().orientation() * Ogre::Vector3::UNIT_Y;
        EXPECT_NEAR(std::acos(up.y) * 180 / 3.14159265, 15.0, 3.0);
        const Ogre::Vector3 stood = robot.chassis().position();
        for (int frame = 0; frame < 150; ++frame) {
            scene->advance(0.02);
            driveFromMotorModes(robot, mode, mode, 0.02);
        }
        EXPECT_LT(robot.chassis().position().distance(stood), 0.5);
    }
}

TEST_F(BehaviourTest, ARestingRobotWakesWhenItsMotorsStart) {
    // As auto-disable leaves a robot that came to rest.
    dBodyDisable(robot->chassis().id());
    // ODE wakes a disabled body that a joint or contact connects to an enabled one, so the wheels
    // must sleep along with the chassis.
    for (const auto& wheel : robot->wheels()) {
        dBodyDisable(wheel->body().id());
    }
    // Shows that stepping alone leaves the robot asleep, so the movement below is due to the
    // motors.
    run(0.5, false);
    EXPECT_FALSE(robot->chassis().isEnabled());
    drive(MotorForward, MotorForward, 2);
    EXPECT_GT((robot->chassis().position() - settled).z, 5.0);
}

Obstacle obstacle(const std::string& id, const std::string& type, const std::string& mesh,
                  float mass) {
    // The position is left at its default: the caller sets it before buildObstacle, while
    // placeObstacle fills it in.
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
    // The body starts 50 above the given point, but the obstacle records the point itself: y = 50
    // for the body, y = 0 in crate.position.
    PlacedObstacle* placed = scene->placeObstacle(crate, Ogre::Vector3(300, 0, 300), message);
    ASSERT_TRUE(placed) << message;
    ASSERT_TRUE(placed->body());
    EXPECT_EQ(placed->body()->position(), Ogre::Vector3(300, 50, 300));
    EXPECT_EQ(crate.position, (Vector3f{300, 0, 300}));
    run(6, false);
    // The crate is 10 high, so its centre rests 5 above the ground. The scene node must have
    // followed the body down.
    EXPECT_NEAR(placed->body()->position().y, 5.0, 0.5);
    EXPECT_NEAR(placed->node()->getPosition().y, 5.0, 0.5);
    EXPECT_LT(placed->body()->linearVelocity().length(), 0.1);
}

TEST_F(BehaviourTest, ARobotDrivenIntoABoxPushesItOrStopsAtIt) {
    // A crate 30 ahead; the robot's bumpers reach 8.4 in front of its centre.
    Obstacle crate = obstacle("901", "box", "Crate.mesh", 0.2f);
    std::string message;
    // At y = 5 the crate already stands on the ground. Its near face is 25 ahead of settled.z and
    // the robot's front 8.5, which leaves a gap of 16.5.
    crate.position = Vector3f{settled.x, 5, settled.z + 30};
    PlacedObstacle* placed = scene->buildObstacle(crate, message);
    ASSERT_TRUE(placed && placed->body()) << message;
    drive(MotorForward, MotorForward, 4);
    const double robotFront = robot->chassis().position().z + 8.5;
    const double boxBack = placed->body()->position().z - 5;
    EXPECT_LT(robotFront, boxBack + 1.0);  // never through it
    // The front must have advanced more than 10 of those 16.5 units, otherwise a robot that never
    // moved would pass the check above.
    EXPECT_GT(robotFront, settled.z + 8.5 + 10);  // got there
    EXPECT_GT(upright(), 0.9);
}

TEST_F(BehaviourTest, ObstacleTypesDecideTheirPhysics) {
    // The type is matched with its case, so "Box" is only visual. A box or sphere whose mass is
    // not positive is lifted like the others but gets no body.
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
        // n is raised within this statement, so the z below uses the new value: the first case
        // stands at z = 130 and the third, the static crate, at 190.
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
    // Straight above the static crate at z = 190.
    ball.position = Vector3f{100, 20, 190};
    std::string message;
    PlacedObstacle* dropped = scene->buildObstacle(ball, message);
    ASSERT_TRUE(dropped && dropped->body());
    run(3, false);
    // The static crate's centre is at y = 0, so its top is at 5, and the ball's radius of 3 puts
    // its centre at 8.
    EXPECT_NEAR(dropped->body()->position().y, 5 + 3, 0.5);
}

// Obstacles read from a project file stand where the file says, lying into
// each other at will. A ball resting beside or inside a ramp, both at
// y = 0, must neither stop the program nor leave the world.
class ObstaclesTogetherTest : public test::PhysicsFixture {};

// An obstacle's name is text from the project file: names that repeat, or
// that match a robot's id, still give every obstacle its own scene objects.
TEST_F(ObstaclesTogetherTest, ObstaclesOfOneNameAreAllShown) {
    // The robot has the same id as the obstacles below, so their scene names must not clash with
    // its own either.
    placeRobot("7", Ogre::Vector3(0, 4, 0));
    const char* const types[] = {"box", "sphere", "static", "box", "visual"};
    std::vector<PlacedObstacle*> placed;
    int n = 0;
    for (const char* type : types) {
        SCOPED_TRACE(type);
        Obstacle same = obstacle("7", type, "Crate.mesh", 1);
        // Raising n first puts the five obstacles at x = 40, 80, 120, 160 and 200.
        same.position = Vector3f{40.0f * static_cast<float>(++n), 5, 40};
        std::string message;
        placed.push_back(scene->buildObstacle(same, message));
        ASSERT_TRUE(placed.back()) << message;
        EXPECT_TRUE(placed.back()->entity()->isAttached());
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // Starting at i + 1 compares each pair once and no obstacle with itself.
        for (std::size_t k = i + 1; k < placed.size(); ++k) {
            EXPECT_NE(placed[i]->node()->getName(), placed[k]->node()->getName());
            EXPECT_NE(placed[i]->node()->getPosition(), placed[k]->node()->getPosition());
        }
    }
}

TEST_F(ObstaclesTogetherTest, ABallAtARampsFootStaysInTheWorld) {
    flatTerrain(0);
    const Ogre::Vector3 offsets[] = {{0, 0, 0},   {5, 0, 0},    {10, 0, 10},  {20, 0, 0},  {25, 0, 0},
                                     {0, 0, 20},  {15, 0, -15}, {-20, 0, 40}, {0, 0, 45}, {23, 0, 43},
                                     {20, 0, 10}, {-14, 0, 33}, {3, 0, -12},  {20, 0, 40}, {-26, 0, -5}};
    std::vector<PlacedObstacle*> balls;
    int n = 0;
    for (const Ogre::Vector3& offset : offsets) {
        // Lays the ramps out in rows of seven, 120 apart in x and 150 in z, to keep the pairs away
        // from each other: number 8 stands at x = 220, z = 250.
        const Ogre::Vector3 ramp(100.0f + 120.0f * static_cast<float>(n % 7), 0, 100.0f + 150.0f * static_cast<float>(n / 7));
        std::string message;
        Obstacle wedge = obstacle(std::to_string(3000 + n), "static", "Ramp.mesh", 1);
        wedge.position = Vector3f{ramp.x, ramp.y, ramp.z};
        ASSERT_TRUE(scene->buildObstacle(wedge, message)) << message;
        Obstacle ball = obstacle(std::to_string(4000 + n), "sphere", "Ball.mesh", 0.02f);
        // The ball's centre is at ground height, so it starts partly in the ground and, with an
        // offset of zero, inside the ramp. The solver has to push it out.
        ball.position = Vector3f{ramp.x + offset.x, 0, ramp.z + offset.z};
        PlacedObstacle* placed = scene->buildObstacle(ball, message);
        ASSERT_TRUE(placed && placed->body()) << message;
        balls.push_back(placed);
        ++n;
    }
    run(15, false);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE(offsets[i]);
        const Ogre::Vector3 at = balls[i]->body()->position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        // The farthest ramp is less than 900 from the origin, so a ball may roll a long way but
        // not be flung off.
        EXPECT_LT(at.length(), 2000.0f);
        EXPECT_GT(at.y, -10.0f);  // not through the ground
        const Ogre::Quaternion turn = balls[i]->body()->orientation();
        // A rotation must remain a unit quaternion; a norm away from 1 means that the integration
        // has broken down.
        EXPECT_NEAR(turn.Norm(), 1.0, 1e-3);
        EXPECT_EQ(balls[i]->node()->getPosition(), at);
    }
}

}  // namespace
}  // namespace vandu
