// The test sensor plug-in; each library built of it has an identity of its
// own (kTestPluginIdentity).
#include "base/SensorPlugin.h"
#include "tests/support/TestSensorPlugin.h"

namespace vandu::testing {
namespace {

// Shared by the sensors of this library and handed out by the exported TestSensorLog(); events are
// only appended here, so they stand in call order.
TestSensorLog theLog;
int serials = 0;

// Reads the plug-in's reading plus the port it was attached to.
class TestSensor : public Sensor {
public:
    explicit TestSensor(int serial) : serial_(serial) {}
    ~TestSensor() override { theLog.events.push_back("delete " + std::to_string(serial_)); }

    void attach(Ogre::Root*, PhysicsWorld*, RobotVehicle* vehicle, SimulationScene*, int port) override {
        port_ = port;
        // Serial 1 on port 2 gives "attach 1 port 2 placed" with a vehicle and "attach 1 port 2"
        // without one.
        theLog.events.push_back("attach " + std::to_string(serial_) + " port " + std::to_string(port) +
                                (vehicle != nullptr ? " placed" : ""));
    }
    // A reading of 40 on port 2 gives 42; before attach, port_ is 0 and the bare reading comes
    // back.
    std::int32_t value() override { return kTestPluginIdentity.reading + port_; }
    void detach() override { theLog.events.push_back("detach " + std::to_string(serial_)); }

private:
    int serial_;
    int port_ = 0;
};

class TestSensorPlugin : public SensorPlugin {
public:
    Sensor* newSensor() override {
        // Incremented before use, so the first sensor is number 1.
        const int serial = ++serials;
        theLog.events.push_back("new " + std::to_string(serial));
        return new TestSensor(serial);
    }
};

TestSensorPlugin thePlugin;

}  // namespace
}  // namespace vandu::testing

// Fills in the identity on each call and returns the library's one static plug-in, which the
// caller must not delete.
VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    auto& plugin = vandu::testing::thePlugin;
    plugin.name = vandu::testing::kTestPluginIdentity.name;
    plugin.version = "1.0";
    plugin.description = "A sensor for tests";
    plugin.author = vandu::testing::kTestPluginIdentity.author;
    return &plugin;
}

VANDU_PLUGIN_EXPORT vandu::testing::TestSensorLog* TestSensorLog() { return &vandu::testing::theLog; }
