/*
 * Builds robots in a physics scene and checks how their settings and motor commands end up in the
 * ODE bodies and joints. A command goes from a motor mode, or a mode with a power level, to a
 * DriveMotor's inputs, and an update then writes a target velocity and a force limit to the
 * hinge-2 joints of that motor's wheels. Setting inputs alone moves nothing; the update has to
 * follow. The later tests change settings, use impossible ones, and look at what the contact rule
 * lets touch and with which surface.
 */
#include "physics/ContactPoint.h"
#include "physics/MotorOutputs.h"
#include "physics/SphereShape.h"
#include "tests/physics/PhysicsFixture.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <limits>

namespace vandu {
namespace {

// The helpers read back from ODE what the vehicle code last wrote to a wheel's joint, so a test
// sees the effect on the simulation and not a value kept by the wheel.
class VehicleTest : public test::PhysicsFixture {
protected:
    // Direction of the wheel's spin axis in world coordinates. Reversing a motor turns this axis
    // round, so its sign tells forward from backward.
    static Ogre::Vector3 axle(const RobotWheel& wheel) {
        dVector3 a;
        dJointGetHinge2Axis2(wheel.joint(), a);
        return Ogre::Vector3(static_cast<float>(a[0]), static_cast<float>(a[1]),
                             static_cast<float>(a[2]));
    }
    // The velocity the axle motor is asked to reach, not the speed at which the wheel is turning.
    static double vel2(const RobotWheel& wheel) {
        return dJointGetHinge2Param(wheel.joint(), dParamVel2);
    }
    // The largest torque the axle motor may use to reach its target velocity. At 0 ODE applies no
    // motor at all, whatever the target is.
    static double fmax2(const RobotWheel& wheel) {
        return dJointGetHinge2Param(wheel.joint(), dParamFMax2);
    }
};

// Object names are built from the robot's id, and wheel names count from 0, so "Wheel_2" is the
// third wheel. Other code can look scene objects up by these names, which makes them part of the
// contract.
TEST_F(VehicleTest, BuildsNamedSceneObjectsWheelsAndMotors) {
    RobotVehicle& v = placeRobot("100", Ogre::Vector3::ZERO);
    EXPECT_EQ(v.robotNode()->getName(), "100_Node");
    EXPECT_EQ(v.chassis().getName(), "100_Body");
    EXPECT_EQ(v.meshNode()->getName(), "Trans_100_Node");
    EXPECT_EQ(v.cameraNode()->getName(), "100_Node_Cam");
    EXPECT_EQ(v.markerNode()->getName(), "100_CurrentRoboMarker_Node");
    EXPECT_EQ(v.entity()->getName(), "100_Entity");
    EXPECT_EQ(v.meshNode()->getPosition(), Ogre::Vector3(0, 0.5f, 0));
    EXPECT_EQ(v.cameraNode()->getPosition(), Ogre::Vector3(0, 20, -50));
    EXPECT_EQ(v.markerNode()->getScale(), Ogre::Vector3(19, 19, 3));
    EXPECT_NEAR(v.chassis().mass(), 0.1, 1e-6);
    ASSERT_EQ(v.wheels().size(), 4u);
    EXPECT_EQ(v.wheels()[2]->name(), "100_Entity_Wheel_2");
    EXPECT_EQ(v.wheels()[2]->node()->getName(), "100_Entity_Wheel_2_Node");
    EXPECT_EQ(v.wheels()[2]->body().getName(), "100_Entity_Wheel_2_Body");
    EXPECT_DOUBLE_EQ(v.wheels()[0]->radius(), 1.0);
    // Wheels 1 and 2 (x = +6.5) on motor 0, wheels 3 and 4 on motor 1.
    ASSERT_EQ(v.motors().size(), 2u);
    EXPECT_EQ(v.motors()[0]->wheels(),
              (std::vector<RobotWheel*>{v.wheels()[0].get(), v.wheels()[1].get()}));
    EXPECT_EQ(v.motors()[1]->wheels(),
              (std::vector<RobotWheel*>{v.wheels()[2].get(), v.wheels()[3].get()}));
    EXPECT_EQ(v.hullShapes().size(), 5u);
    // The touch shapes are no extra geometry: they are the ODE handles of the third and fifth hull
    // pieces, so the order in which the hull is built matters here.
    EXPECT_EQ(v.rightTouchShape(), v.hullShapes()[2]->geometry());
    EXPECT_EQ(v.leftTouchShape(), v.hullShapes()[4]->geometry());
}

TEST_F(VehicleTest, PlacementMovesTheWheelsAlongAndKeepsOneVehicle) {
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(100, 20, 300));
    EXPECT_EQ(v.chassis().position(), Ogre::Vector3(100, 20, 300));
    EXPECT_EQ(v.robotNode()->getPosition(), Ogre::Vector3(100, 20, 300));
    // Wheel offsets from the chassis centre in the default settings. The chassis is not rotated,
    // so they simply add to its position: wheel 0 belongs at (106.5, 17.5, 302.5).
    const Ogre::Vector3 settingsPositions[] = {
        {6.5f, -2.5f, 2.5f}, {6.5f, -2.5f, -6.0f}, {-6.5f, -2.5f, 2.5f}, {-6.5f, -2.5f, -6.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(v.wheels()[i]->position().positionEquals(
            Ogre::Vector3(100, 20, 300) + settingsPositions[i], 1e-4f))
            << i;
    }
    // Placing again moves the same bodies.
    v.setPosition(Ogre::Vector3(-5, 1, 2));
    EXPECT_TRUE(v.wheels()[3]->position().positionEquals(
        Ogre::Vector3(-5, 1, 2) + settingsPositions[3], 1e-4f));
    // One chassis and four wheels. A second placement that built new bodies would leave more than
    // five.
    EXPECT_EQ(scene->world()->bodyCount(), 5u);
}

// A reset puts a vehicle that has tumbled and rolled back as it was built.
TEST_F(VehicleTest, ResetPoseStandsTheVehicleUprightAtRestWithItsWheelsInPlace) {
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(0, 30, 0));
    const Ogre::Vector3 settingsPositions[] = {
        {6.5f, -2.5f, 2.5f}, {6.5f, -2.5f, -6.0f}, {-6.5f, -2.5f, 2.5f}, {-6.5f, -2.5f, -6.0f}};
    // Spin about all three axes together with a sideways push, so that orientation, position and
    // both velocities have something to be reset from.
    dBodySetAngularVel(v.chassis().id(), 3, 1, 2);
    dBodySetLinearVel(v.chassis().id(), 5, 0, -4);
    run(0.5);
    // Guards the test itself: if the chassis had not turned by more than a degree, the upright
    // checks after the reset would prove nothing.
    ASSERT_FALSE(v.chassis().orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(1)));

    const Ogre::Vector3 start(10, 5, -20);
    v.resetPose(start);
    EXPECT_TRUE(v.chassis().position().positionEquals(start, 1e-4f));
    EXPECT_TRUE(v.chassis().orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
    // Velocities are compared exactly because a reset sets them to zero, while positions go
    // through an addition and get a tolerance.
    EXPECT_EQ(v.chassis().linearVelocity(), Ogre::Vector3::ZERO);
    EXPECT_EQ(v.chassis().angularVelocity(), Ogre::Vector3::ZERO);
    // The wheels are separate bodies tied to the chassis by joints. Had they stayed behind or kept
    // spinning, the joints would jerk the vehicle on the next step.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const RigidBody& wheel = v.wheels()[i]->body();
        EXPECT_TRUE(wheel.position().positionEquals(start + settingsPositions[i], 1e-4f));
        EXPECT_TRUE(wheel.orientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
        EXPECT_EQ(wheel.angularVelocity(), Ogre::Vector3::ZERO);
    }
}

TEST_F(VehicleTest, MotorModesReverseTheAxlesOnlyOnAChangeOfDirection) {
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(0, 10, 0));
    // Axle direction of a wheel that drives forward; a reversed motor shows the opposite.
    const Ogre::Vector3 right(-1, 0, 0);
    struct Step {
        // The mode fields carry the number of the motor output: output 0 works motor 0 and output
        // 2 works motor 1.
        int mode0;
        int mode2;
        Ogre::Vector3 axle0;  // motor 0's wheels
        Ogre::Vector3 axle1;  // motor 1's wheels
        double throttle0;
        double brake0;
        bool floating1 = false;
    };
    // The rows run in order on one vehicle, so a row's expected axles depend on the rows before
    // it. In the sixth row motor 1 goes from floating to backward without turning its axle,
    // because backward was its last direction.
    const Step steps[] = {
        {MotorForward, MotorForward, right, right, 1, 0},
        {MotorForward, MotorForward, right, right, 1, 0},     // twice: nothing reverses
        {MotorBackward, MotorForward, -right, right, 1, 0},   // reverses motor 0 once
        {MotorBackward, MotorBackward, -right, -right, 1, 0},
        {MotorBrake, MotorFloat, -right, -right, 0, 1, true}, // 3 brakes, 4 floats; no reversing
        {MotorNone, MotorBackward, -right, -right, 0, 1},     // 0 brakes, keeps direction
        {MotorForward, MotorForward, right, right, 1, 0},     // back again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.mode0) + "/" + std::to_string(s.mode2));
        driveFromMotorModes(v, s.mode0, s.mode2, 0.02);
        for (int w : {0, 1}) {
            EXPECT_TRUE(axle(*v.wheels()[w]).positionEquals(s.axle0, 1e-5f)) << axle(*v.wheels()[w]);
        }
        for (int w : {2, 3}) {
            EXPECT_TRUE(axle(*v.wheels()[w]).positionEquals(s.axle1, 1e-5f));
        }
        // A mode given without a power level means full throttle, hence the plain 1 and 0 in the
        // table.
        EXPECT_EQ(v.motors()[0]->throttle(), s.throttle0);
        EXPECT_EQ(v.motors()[0]->brakeInput(), s.brake0);
        EXPECT_EQ(v.motors()[1]->isFloating(), s.floating1);
    }
}

TEST_F(VehicleTest, PowerLevelsSetTheThrottleAsPulseWidthDriveWould) {
    // The throttle is (power + 1) / 8 with the power first limited to 0..7: 3 gives 4 / 8 = 0.5,
    // -3 counts as 0 and gives 0.125, and 12 counts as 7 and gives 1. Even the lowest level drives
    // a little.
    const struct {
        int power;
        double throttle;
    } levels[] = {{-3, 0.125}, {0, 0.125}, {1, 0.25}, {3, 0.5}, {4, 0.625}, {7, 1.0}, {12, 1.0}};
    for (const auto& level : levels) {
        EXPECT_DOUBLE_EQ(throttleForPower(level.power), level.throttle) << level.power;
    }
}

// Each case starts from a motor driving forward at full power and gives it
// one output twice; the axle motor shows what the wheel is asked to do.
TEST_F(VehicleTest, EveryOutputModeReachesTheAxleMotors) {
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(0, 10, 0));
    DriveMotor& motor = *v.motors()[0];
    const RobotWheel& wheel = *v.wheels()[0];
    const Ogre::Vector3 right(-1, 0, 0);
    // Velocity is throttle times the redline of 10, and the force follows the torque curve 0.25 +
    // 0.15 * velocity / 10. Forward at 4 thus asks for 6.25 with 0.25 + 0.625 * 0.15 = 0.34375.
    // Braking aims at 0.01, a thousandth of the redline, and subtracts the curve's value there
    // from 1.
    const struct {
        const char* name;
        MotorOutput output;
        double throttle;
        double brakeInput;
        bool floating;
        double velocity;
        double force;
        Ogre::Vector3 axle;
    } cases[] = {
        {"forward at 7", {MotorForward, 7}, 1.0, 0, false, 10.0, 0.4, right},
        {"forward at 4", {MotorForward, 4}, 0.625, 0, false, 6.25, 0.25 + 0.625 * 0.15, right},
        {"forward at 1", {MotorForward, 1}, 0.25, 0, false, 2.5, 0.25 + 0.25 * 0.15, right},
        {"forward at 0", {MotorForward, 0}, 0.125, 0, false, 1.25, 0.25 + 0.125 * 0.15, right},
        {"backward at 3", {MotorBackward, 3}, 0.5, 0, false, 5.0, 0.325, -right},
        {"brake", {MotorBrake, 7}, 0, 1, false, 0.01, 1.0 - (0.25 + 0.001 * 0.15), right},
        {"none brakes too", {MotorNone, 2}, 0, 1, false, 0.01, 1.0 - (0.25 + 0.001 * 0.15), right},
        // Only the gears' drag, a quarter of 1000 x 0.001, holds the axle.
        {"float", {MotorFloat, 7}, 0, 0, true, 0.0, 0.25, right},
        {"unknown mode keeps the motor", {9, 1}, 1.0, 0, false, 10.0, 0.4, right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the motor back to forward at full power, so that no case inherits the direction or
        // floating of the one before. It also gives the unknown mode a known state to keep: taking
        // its power of 1 would show as a throttle of 0.25.
        applyMotorOutput(motor, {MotorForward, 7});
        motor.update(0.02);
        // The force is worked out from the velocity asked for in the previous update, so it
        // settles only on the second one. Repeating the output also shows that the axle is not
        // reversed twice.
        for (int i = 0; i < 2; ++i) {
            applyMotorOutput(motor, c.output);
            motor.update(0.02);
        }
        EXPECT_DOUBLE_EQ(motor.throttle(), c.throttle);
        EXPECT_DOUBLE_EQ(motor.brakeInput(), c.brakeInput);
        EXPECT_EQ(motor.isFloating(), c.floating);
        for (const RobotWheel* w : motor.wheels()) {
            EXPECT_DOUBLE_EQ(vel2(*w), c.velocity) << w->index();
            EXPECT_NEAR(fmax2(*w), c.force, 1e-6) << w->index();
            EXPECT_TRUE(axle(*w).positionEquals(c.axle, 1e-5f)) << axle(*w);
        }
    }
    // Drive again after floating: the wheel is driven, not held.
    applyMotorOutput(motor, {MotorFloat, 7});
    motor.update(0.02);
    motor.setInputs(true, false);
    motor.update(0.02);
    EXPECT_FALSE(motor.isFloating());
    EXPECT_DOUBLE_EQ(vel2(wheel), 10.0);
}

// The road from the brick reads mode and power of outputs 0 and 2.
TEST_F(VehicleTest, TheRcxOutputsModesAndPowersReachTheirMotors) {
    // Has no base class: driveFromRcx needs nothing more than these two methods, so the brick can
    // be replaced by plain arrays.
    struct FakeRcx {
        int modes[3];
        int powers[3];
        int motorValue(int index) const { return modes[index]; }
        int motorPower(int index) const { return powers[index]; }
    };
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(0, 10, 0));
    // Output 1 is a decoy. If it were read for motor 1, the throttle would be 1.0 from its power
    // of 7, not (5 + 1) / 8 = 0.75.
    const FakeRcx rcx{{MotorForward, MotorBackward, MotorBackward}, {2, 7, 5}};
    driveFromRcx(v, rcx, 0.02);
    EXPECT_DOUBLE_EQ(v.motors()[0]->throttle(), 0.375);
    EXPECT_TRUE(v.motors()[0]->isForward());
    EXPECT_DOUBLE_EQ(v.motors()[1]->throttle(), 0.75);
    EXPECT_FALSE(v.motors()[1]->isForward());
    EXPECT_DOUBLE_EQ(vel2(*v.wheels()[0]), 3.75);
    // The target velocity stays positive although this motor runs backward: the direction lies in
    // the axle, not in the sign of the speed.
    EXPECT_DOUBLE_EQ(vel2(*v.wheels()[2]), 7.5);
}

TEST_F(VehicleTest, DrivingAndBrakingSetTheAxleMotors) {
    RobotVehicle& v = placeRobot("1", Ogre::Vector3(0, 10, 0));
    DriveMotor& motor = *v.motors()[0];
    const RobotWheel& wheel = *v.wheels()[0];
    // Before the first update the axle turns freely.
    EXPECT_EQ(fmax2(wheel), 0.0);
    // Updated without inputs: held at velocity 0 with the curve's force.
    motor.update(0.02);
    EXPECT_DOUBLE_EQ(vel2(wheel), 0.0);
    EXPECT_NEAR(fmax2(wheel), 0.25, 1e-6);
    // Driving: aims at the redline; the curve rises with the asked velocity.
    motor.setInputs(true, false);
    motor.update(0.02);
    EXPECT_DOUBLE_EQ(vel2(wheel), 10.0);
    // Still the force for velocity 0, which the update before had asked for. The new target of 10
    // counts for the force from the next update on.
    EXPECT_NEAR(fmax2(wheel), 0.25, 1e-6);
    motor.update(0.02);
    EXPECT_NEAR(fmax2(wheel), 0.4, 1e-6);
    // Braking: aims at 0.01 with 1000 x 0.001 minus the power.
    motor.setInputs(false, true);
    motor.update(0.02);
    EXPECT_DOUBLE_EQ(vel2(wheel), 0.01);
    // The 0.4 taken off here is the curve at the driving velocity of 10. One update later it is
    // the curve at 0.01, and the brake's force rises from 0.6 to almost 0.75.
    EXPECT_NEAR(fmax2(wheel), 1.0 - 0.4, 1e-6);
    motor.update(0.02);
    EXPECT_NEAR(fmax2(wheel), 1.0 - (0.25 + 0.001 * 0.15), 1e-6);
}

TEST_F(VehicleTest, TorqueCurveAndRedline) {
    // A motor without a vehicle or wheels is enough here, since the curve depends on the motor's
    // settings alone.
    MotorSettings settings(0);
    DriveMotor motor(settings);
    const struct {
        double rpm;
        double power;
    } curve[] = {{0, 0.25}, {5, 0.325}, {10, 0.4}, {50, 0.4}};
    // The curve climbs in a straight line from 0.25 at rest to 0.4 at the redline of 10 and stays
    // flat beyond it: 5 gives 0.25 + 0.5 * 0.15 = 0.325.
    for (const auto& point : curve) {
        EXPECT_NEAR(motor.powerAt(point.rpm), point.power, 1e-6) << point.rpm;
        // Asking for the power also stores the rpm, and stores it as given: 50 is kept although
        // the curve stops rising at 10.
        EXPECT_EQ(motor.lastRpm(), point.rpm);
    }
    // A redline that is not positive gives the maximum torque and no speed.
    for (float redline : {0.0f, -3.0f}) {
        settings.redline = redline;
        motor.update(settings);
        EXPECT_NEAR(motor.powerAt(0), 0.4, 1e-6);
        EXPECT_NEAR(motor.powerAt(100), 0.4, 1e-6);
    }
    // A redline that is not a number falls back to the default one.
    settings.redline = std::numeric_limits<float>::quiet_NaN();
    motor.update(settings);
    EXPECT_DOUBLE_EQ(motor.redline(), 10.0);
    settings.redline = 0;
    // The same zero redline seen through a whole vehicle: full throttle times 0 asks for no speed,
    // and the force is at its maximum from the first update, with no rise from 0.25.
    RobotSettings robot("r");
    robot.motors[0].redline = 0;
    RobotVehicle& v = placeRobot("r", Ogre::Vector3(0, 10, 0), &robot);
    v.motors()[0]->setInputs(true, false);
    v.updateMotors(0.02);
    EXPECT_DOUBLE_EQ(vel2(*v.wheels()[0]), 0.0);
    EXPECT_NEAR(fmax2(*v.wheels()[0]), 0.4, 1e-6);
}

// The largest torques and the lightest masses the settings accept: the
// robot may be flung about, but every body stays in the world with a pose
// that is a number.
TEST_F(VehicleTest, ARobotFlungByHugeTorquesStaysInTheWorld) {
    flatTerrain(0);
    RobotSettings robot("r");
    robot.mass = 1e-6f;
    for (auto& motor : robot.motors) {
        motor.mintorque = 1e6f;
        motor.maxtorque = 1e6f;
        motor.redline = 1e6f;
    }
    for (auto& wheel : robot.wheels) {
        wheel.mass = 1e-6f;
        wheel.power = 1e6f;
    }
    RobotVehicle& v = placeRobot("r", Ogre::Vector3(500, 4, 500), &robot);
    // Five seconds in steps of 0.02. Motor 0 changes direction every 50 frames, once a second,
    // while motor 1 keeps driving forward, so the robot is both jolted and twisted.
    for (int frame = 0; frame < 250; ++frame) {
        scene->advance(0.02);
        driveFromMotorModes(v, frame % 100 < 50 ? MotorForward : MotorBackward, MotorForward, 0.02);
    }
    std::vector<const RigidBody*> bodies{&v.chassis()};
    // The wheels are checked along with the chassis because a bad pose in one body spreads to the
    // others through the joints.
    for (const auto& wheel : v.wheels()) bodies.push_back(&wheel->body());
    for (const RigidBody* body : bodies) {
        const Ogre::Vector3 at = body->position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << body->getName();
        EXPECT_LE(at.length(), 2e6f) << body->getName();
        // The scene node is checked apart from the body, as it holds its own copy of the position.
        EXPECT_FALSE(body->node()->getPosition().isNaN()) << body->getName();
    }
}

TEST_F(VehicleTest, AnUnpoweredWheelHasNoDriveButIsHeldByTheBrake) {
    RobotSettings robot("r");
    // Wheel 1 shares motor 0 with wheel 0, so the motor itself still drives and only this wheel
    // gets nothing from it.
    robot.wheels[1].power = 0;
    RobotVehicle& v = placeRobot("r", Ogre::Vector3(0, 10, 0), &robot);
    const RobotWheel& unpowered = *v.wheels()[1];
    EXPECT_EQ(unpowered.rpm(), 0.0);
    v.motors()[0]->setInputs(true, false);
    v.updateMotors(0.02);
    EXPECT_EQ(unpowered.rpm(), 0.0);
    EXPECT_DOUBLE_EQ(vel2(unpowered), 0.01);
    // The target of 0.01 has no effect while the force limit is 0, so the wheel rolls along
    // freely.
    EXPECT_DOUBLE_EQ(fmax2(unpowered), 0.0);
    v.motors()[0]->setInputs(false, true);
    v.updateMotors(0.02);
    EXPECT_DOUBLE_EQ(vel2(unpowered), 0.01);
    // With no wheel power to subtract, the brake keeps its full force of 1, where a powered wheel
    // at rest would get about 0.75.
    EXPECT_NEAR(fmax2(unpowered), 1000 * 0.001, 1e-6);
}

TEST_F(VehicleTest, ApplySettingsChangesOnlyWhatChanged) {
    RobotVehicle& v = placeRobot("r", Ogre::Vector3(0, 10, 0));
    RobotSettings changed("r");
    changed.wheels[2].friction = 7;
    changed.mass = 0.5f;
    // The mesh moves against the centre of gravity, because the body's origin is its centre of
    // mass: raising the centre by 1 lowers the mesh to y = -1.
    changed.centreOfGravity = Vector3f{0, 1, 0};
    changed.position = Vector3f{50, 30, 50};
    changed.wheels[2].position = Vector3f{99, 99, 99};  // positions stay as built
    v.applySettings(changed);
    for (int w = 0; w < 4; ++w) {
        EXPECT_DOUBLE_EQ(v.wheels()[w]->friction(), w == 2 ? 7.0 : 100.0) << w;
    }
    EXPECT_NEAR(v.chassis().mass(), 0.5, 1e-6);
    EXPECT_EQ(v.meshNode()->getPosition(), Ogre::Vector3(0, -1, 0));
    EXPECT_EQ(v.chassis().position(), Ogre::Vector3(50, 30, 50));
    // The wheel follows the chassis with the offset it was built with, (50 - 6.5, 30 - 2.5, 50 +
    // 2.5), and not with the 99s from the new settings.
    EXPECT_TRUE(v.wheels()[2]->position().positionEquals(Ogre::Vector3(43.5f, 27.5f, 52.5f), 1e-3f));
}

TEST_F(VehicleTest, ImpossibleSettingsAreWorkedAroundAndReported) {
    RobotSettings robot("bad");
    // No motor has this number, so the wheel is built without one: motor 1 keeps a single wheel,
    // and the warning counts from 1 and names "Wheel 4".
    robot.wheels[3].engineid = 7;
    robot.mass = -1;
    robot.wheels[0].mass = 0;
    robot.wheels[1].friction = std::numeric_limits<float>::quiet_NaN();
    robot.position = Vector3f{std::numeric_limits<float>::infinity(), 0, 0};
    std::string error;
    std::string warnings;
    // Warnings go to a string of their own because the vehicle is still made; the error string
    // explains a failure. Values that cannot be used are replaced by the defaults: 0.1 for the
    // chassis mass, 0.01 for the wheel's and 100 for the friction.
    auto v = RobotVehicle::create(robot, error, &warnings);
    ASSERT_TRUE(v) << error;
    EXPECT_NE(warnings.find("Wheel 4"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("not positive"), std::string::npos) << warnings;
    EXPECT_EQ(v->motors()[1]->wheels().size(), 1u);
    EXPECT_NEAR(v->chassis().mass(), 0.1, 1e-6);
    EXPECT_NEAR(v->wheels()[0]->body().mass(), 0.01, 1e-6);
    EXPECT_DOUBLE_EQ(v->wheels()[1]->friction(), 100.0);
    // Applying settings to a finished vehicle is a second way in for the same bad values, and the
    // infinite position must not reach the body here either.
    v->applySettings(robot);
    EXPECT_TRUE(std::isfinite(v->chassis().position().x));
    run(0.2);
    EXPECT_TRUE(std::isfinite(v->chassis().position().y));
}

TEST_F(VehicleTest, AMissingMeshMakesNoVehicle) {
    RobotSettings robot("m");
    robot.mesh = "NoSuch.mesh";
    std::string error;
    EXPECT_FALSE(RobotVehicle::create(robot, error));
    EXPECT_FALSE(error.empty());
    // Here the chassis mesh exists and only the third wheel's is missing, so the failure comes
    // from a part of the robot and not from its main mesh.
    RobotSettings wheelless("w");
    wheelless.wheels[2].mesh = "NoSuch.mesh";
    EXPECT_FALSE(RobotVehicle::create(wheelless, error));
    // Nothing is left behind: the same id builds afterwards.
    EXPECT_TRUE(RobotVehicle::create(RobotSettings("m"), error)) << error;
    EXPECT_TRUE(RobotVehicle::create(RobotSettings("w"), error)) << error;
    // The vehicles built just above were temporaries, gone at the end of their statements. Any
    // body counted here would be a leftover, of theirs or of the failed attempts.
    EXPECT_EQ(scene->world()->bodyCount(), 0u);
}

// Stores the surface a contact got.
class SurfaceProbe : public ContactFilter {
public:
    // Keeps a reference to the wrapped rule, which therefore has to outlive the probe.
    explicit SurfaceProbe(ContactFilter& rule) : rule_(rule) {}
    bool collision(ContactPoint& contact) override {
        // The rule is asked first because it fills in the surface; copying before that would store
        // unset values. Its answer is passed on unchanged, so the probe does not alter which
        // contacts are made.
        const bool made = rule_.collision(contact);
        ++asked;
        if (made) {
            ++accepted;
            surface = contact.surface();
        }
        return made;
    }
    int asked = 0;
    int accepted = 0;
    dSurfaceParameters surface{};

private:
    ContactFilter& rule_;
};

TEST_F(VehicleTest, ContactRuleKeepsARobotOffItsOwnWheelsButLetsRobotsMeet) {
    RobotVehicle& a = placeRobot("a", Ogre::Vector3(0, 10, 0));
    SurfaceProbe probe(scene->contactRule());
    // The collision pass further down is given no filter of its own, so it reaches the probe only
    // through the world.
    scene->world()->setContactFilter(&probe);
    // Own wheels against the chassis' hull: joined, no contact.
    for (const auto& wheel : a.wheels()) {
        for (const auto& hull : a.hullShapes()) {
            wheel->tyre().collideWith(*hull, &probe);
        }
    }
    EXPECT_EQ(probe.accepted, 0);

    // A second robot right beside the first: wheel meets wheel.
    RobotVehicle& b = placeRobot("b", Ogre::Vector3(12.5f, 10, 0));
    probe.accepted = 0;
    // Wheels of the first robot stand at x = 6.5 and those of the second at 12.5 - 6.5 = 6. With
    // half a unit between their centres and a radius of 1, they overlap.
    scene->world()->defaultSpace().collide();
    scene->world()->clearContacts();
    EXPECT_GT(probe.accepted, 0);
    // The wheel's surface: pyramids both ways, its friction, slip, no bounce
    // velocity.
    EXPECT_EQ(probe.surface.mode & 0xFFFF,
              dContactApprox1_1 | dContactApprox1_2 | dContactBounce | dContactFDir1 |
                  dContactSlip2 | dContactMu2);
    // With dContactMu2 set, ODE uses mu along the contact's first friction direction and mu2
    // across it.
    EXPECT_DOUBLE_EQ(probe.surface.mu, 100.0);
    EXPECT_DOUBLE_EQ(probe.surface.mu2, 0.5);
    EXPECT_DOUBLE_EQ(probe.surface.bounce_vel, 0.0);
    (void)b;
}

// A tyre grips along its way with its friction and across it with at most
// half its load, so that skid-steered robots can turn on the spot.
TEST_F(VehicleTest, ATyreSlidesSidewaysSoonerThanItSlipsAlongItsWay) {
    RobotVehicle& v = placeRobot("a", Ogre::Vector3(0, 10, 0));
    RobotWheel& wheel = *v.wheels()[0];
    // The grip across is the smaller of the friction and 0.5: a friction of 3 gives 0.5, while 0.2
    // is below the cap and holds both ways.
    const struct {
        float friction;
        double along;
        double across;
    } cases[] = {{100, 100, 0.5}, {3, 3, 0.5}, {0.5f, 0.5, 0.5}, {0.2f, 0.2, 0.2}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friction);
        WheelSettings settings(0, 6.5f, -2.5f, 2.5f);
        settings.friction = c.friction;
        wheel.update(settings);
        // An empty record stands in for a real collision. The contact point writes through to it,
        // so the surface can be read here without anything touching.
        dContact record{};
        ContactPoint contact(record, &wheel.tyre(), nullptr);
        wheel.prepareContact(contact);
        EXPECT_TRUE(record.surface.mode & dContactMu2);
        EXPECT_NEAR(record.surface.mu, c.along, 1e-6);
        EXPECT_NEAR(record.surface.mu2, c.across, 1e-6);
        // The slip across the way stays as it was: it grows with the wheel's speed.
        EXPECT_TRUE(record.surface.mode & dContactSlip2);
    }
}

}  // namespace
}  // namespace vandu
