// One library per test plug-in: TEST_PLUGIN_NAME and TEST_PLUGIN_READING are
// given at compile time.
#include "tests/app/TestSensorPlugin.h"

namespace vandu::testing {
namespace {

// Holds a reference to the plug-in that made it and appends its own lifecycle events there, so the
// plug-in must outlive each sensor, whose destructor still writes to it.
class TestSensor : public Sensor {
public:
    TestSensor(TestSensorPlugin& plugin, int serial) : plugin_(plugin), serial_(serial) {}
    ~TestSensor() override { plugin_.events.push_back("delete " + std::to_string(serial_)); }

    void attach(Ogre::Root*, PhysicsWorld*, RobotVehicle* vehicle, SimulationScene*, int port) override {
        port_ = port;
        plugin_.events.push_back("attach " + std::to_string(serial_) + " port " + std::to_string(port) +
                                 (vehicle != nullptr ? " placed" : ""));
    }
    // Adds the port, so sensors of one library can be told apart: a reading of 40 attached to port
    // 2 gives 42.
    std::int32_t value() override { return plugin_.reading + port_; }
    void detach() override { plugin_.events.push_back("detach " + std::to_string(serial_)); }

private:
    TestSensorPlugin& plugin_;
    int serial_;
    int port_ = 0;
};

// Incremented before use, so the first sensor is number 1.
int serials = 0;

TestSensorPlugin& thePlugin() {
    // Built on the first call and the same object ever after, so events gather across calls of
    // GetPlugin.
    static TestSensorPlugin plugin;
    return plugin;
}

}  // namespace

Sensor* TestSensorPlugin::newSensor() {
    const int serial = ++serials;
    events.push_back("new " + std::to_string(serial));
    return new TestSensor(*this, serial);
}

}  // namespace vandu::testing

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    vandu::testing::TestSensorPlugin& plugin = vandu::testing::thePlugin();
    plugin.name = TEST_PLUGIN_NAME;
    plugin.version = "1.0";
    plugin.description = "A sensor for tests";
    plugin.author = TEST_PLUGIN_AUTHOR;
    plugin.reading = TEST_PLUGIN_READING;
    // Points to a static object: the caller must not delete it.
    return &plugin;
}
