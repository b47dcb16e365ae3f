#include "base/SensorPlugin.h"
#include "model/Obstacle.h"
#include "physics/MotorOutputs.h"
#include "tests/physics/PhysicsFixture.h"

#include <OGRE/OgreMath.h>

#include <dlfcn.h>

#include <map>

namespace vandu {
namespace {

// Loads a sensor library from the build's plug-in folder the way VANDU
// does, and keeps it loaded.
SensorPlugin* loadPlugin(const std::string& file) {
    const std::string path = std::string(VANDU_SENSOR_PLUGIN_DIR) + "/" + file;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_TRUE(library) << dlerror();
    if (!library) {
        return nullptr;
    }
    auto entry = reinterpret_cast<GetPluginFunction>(dlsym(library, "GetPlugin"));
    EXPECT_TRUE(entry) << path;
    return entry ? entry() : nullptr;
}

TEST(SensorPluginTest, EachLibraryHandsOutItsNamedPlugin) {
    const std::map<std::string, std::string> libraries = {
        {"RightTouchSensor.so", "Right Touch Sensor"}, {"LeftTouchSensor.so", "Left Touch Sensor"},
        {"CompassSensor.so", "Compass Sensor"},        {"LightSensor.so", "Light Sensor"},
        {"RotationSensor.so", "Rotation Sensor"}};
    for (const auto& [file, name] : libraries) {
        SensorPlugin* plugin = loadPlugin(file);
        ASSERT_TRUE(plugin) << file;
        EXPECT_EQ(plugin->name, name);
        EXPECT_FALSE(plugin->version.empty());
        EXPECT_FALSE(plugin->description.empty());
        EXPECT_FALSE(plugin->author.empty());
        std::unique_ptr<Sensor> sensor(plugin->newSensor());
        ASSERT_TRUE(sensor);
        // Attached with no world, no vehicle and no scene, as right after a
        // robot is added: it reads 0 and detaches cleanly.
        sensor->attach(nullptr, nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(sensor->value(), 0) << name;
        sensor->detach();
    }
}

// A robot on flat ground with one sensor of a plug-in on it, which the
// scene knows to be the robot's.
class SensorTest : public test::PhysicsFixture {
protected:
    void attach(const std::string& file) {
        plugin = loadPlugin(file);
        ASSERT_TRUE(plugin);
        sensor.reset(plugin->newSensor());
        // Attached before the robot is placed: no vehicle yet.
        sensor->attach(&test::headlessRoot(), scene->world(), nullptr, nullptr, 1);
    }

    void place(const Ogre::Vector3& at = Ogre::Vector3(500, 4, 500)) {
        robot = &placeRobot("7", at);
        scene->sensorVehicles().forget();
        scene->sensorVehicles().add(sensor.get(), robot);
        run(1);
    }

    // Frames as the running listener makes them: readings first, then the
    // physics, then the motors. Returns the reading of every frame.
    std::vector<int> drive(int mode0, int mode2, double seconds) {
        std::vector<int> readings;
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            readings.push_back(sensor->value());
            scene->advance(0.02);
            driveFromMotorModes(*robot, mode0, mode2, 0.02);
        }
        return readings;
    }

    void TearDown() override {
        if (sensor) {
            sensor->detach();
            sensor.reset();
        }
        PhysicsFixture::TearDown();
    }

    SensorPlugin* plugin = nullptr;
    std::unique_ptr<Sensor> sensor;
    RobotVehicle* robot = nullptr;
};

class TouchSensorTest : public SensorTest {
protected:
    // A static crate (10 x 10 x 10) ahead of the robot, offset to one side
    // so that only one bumper meets it.
    void wallAhead(float sideways) {
        Obstacle wall;
        wall.id = "wall";
        wall.type = "static";
        wall.mesh = "Crate.mesh";
        const Ogre::Vector3 at = robot->chassis().position();
        wall.position = Vector3f{at.x + sideways, 5, at.z + 25};
        std::string message;
        ASSERT_TRUE(scene->buildObstacle(wall, message)) << message;
    }
};

TEST_F(TouchSensorTest, RightBumperReadsPressedAtAWallAndReleasedOtherwise) {
    flatTerrain();
    attach("RightTouchSensor.so");
    EXPECT_EQ(sensor->value(), 0);
    place();
    wallAhead(-8);  // on the robot's right (-x)
    const std::vector<int> readings = drive(MotorForward, MotorForward, 5);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.front(), 0);
    EXPECT_EQ(readings.back(), 1);
    // Released again after backing away.
    const std::vector<int> after = drive(MotorBackward, MotorBackward, 2);
    EXPECT_EQ(after.back(), 0);
}

TEST_F(TouchSensorTest, TheOtherBumperStaysReleased) {
    flatTerrain();
    attach("LeftTouchSensor.so");
    place();
    wallAhead(-8);
    const std::vector<int> readings = drive(MotorForward, MotorForward, 5);
    for (int reading : readings) {
        EXPECT_EQ(reading, 0);
    }
    // The robot did reach the wall: its own right bumper stopped it.
    EXPECT_GT(robot->chassis().position().z, 500 + 5);
}

TEST_F(TouchSensorTest, ADetachedSensorIsNoLongerAsked) {
    flatTerrain();
    attach("RightTouchSensor.so");
    place();
    wallAhead(-8);
    drive(MotorForward, MotorForward, 1);
    sensor->detach();
    sensor.reset();  // a filter still listed would be called after this
    run(4);
}

TEST_F(SensorTest, CompassFollowsTheHeading) {
    flatTerrain();
    attach("CompassSensor.so");
    EXPECT_EQ(sensor->value(), 0);
    place();
    const struct {
        double yawDegrees;  // about +y: +90 turns the robot to face +x
        int reading;
    } cases[] = {{0, 0}, {90, 270}, {-90, 90}, {180, 180}, {-45, 45}, {30, 330}};
    for (const auto& c : cases) {
        robot->chassis().setOrientation(
            Ogre::Quaternion(Ogre::Degree(static_cast<Ogre::Real>(c.yawDegrees)),
                             Ogre::Vector3::UNIT_Y));
        EXPECT_EQ(sensor->value(), c.reading) << c.yawDegrees;
    }
}

TEST_F(SensorTest, LightSeesTheGroundTextureAhead) {
    // Texture (also the height map, all of it at height 0 with MaxHeight 0):
    // black for x below the middle, white above it.
    const std::string config = test::writeTerrain(test::temporaryFolder("light"), 16, 1000, 0,
                                                  [](int i, int) { return i < 8 ? 0 : 255; });
    std::string error;
    ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
    attach("LightSensor.so");
    place(Ogre::Vector3(250, 4, 500));
    EXPECT_EQ(sensor->value(), 0);
    robot->setPosition(Ogre::Vector3(750, 3.5f, 500));
    EXPECT_EQ(sensor->value(), 100);
    robot->setPosition(Ogre::Vector3(750, 3.5f, 1200));  // off the terrain
    EXPECT_EQ(sensor->value(), 0);
}

TEST_F(SensorTest, RotationCountsSixteenPerTurnBothWays) {
    flatTerrain();
    attach("RotationSensor.so");
    place();
    EXPECT_EQ(sensor->value(), 0);
    const double startZ = robot->wheels().front()->position().z;
    drive(MotorForward, MotorForward, 3);
    const int forward = sensor->value();
    const double rolled = robot->wheels().front()->position().z - startZ;
    // Radius 1: one turn is 2 pi of travel.
    EXPECT_NEAR(forward, rolled / (2 * M_PI) * 16, 3 + 0.1 * forward);
    EXPECT_GT(forward, 16);
    drive(MotorBackward, MotorBackward, 3);
    EXPECT_LT(sensor->value(), forward);
}

}  // namespace
}  // namespace vandu
