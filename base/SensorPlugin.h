#pragma once

// The interface between VANDU and its sensor plug-in libraries. A plug-in is
// a shared library that exports the C function "GetPlugin", which returns the
// library's one SensorPlugin. This header is all a plug-in builds against
// (CMake target vandu_plugin_api); the types of the 3D engine and the physics
// are only named here, so a plug-in includes their headers itself.

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre {
class Root;
}

namespace vandu {

class PhysicsWorld;
class RobotVehicle;
class SimulationScene;

// One sensor on one RCX input port of one robot. The program makes it
// through PluginManager::createInstance, attaches it right away, reads its
// value once per rendered frame on the render thread, and detaches and
// deletes it itself; the plug-in never deletes an instance.
class Sensor {
public:
    // vehicle is null while the robot is not placed; port is 1, 2 or 3.
    virtual void attach(Ogre::Root* root, PhysicsWorld* world, RobotVehicle* vehicle,
                        SimulationScene* scene, int port) = 0;
    virtual std::int32_t value() = 0;
    virtual void detach() = 0;
    virtual ~Sensor() = default;
};

// A named factory of sensors, owned by its library. The name is the key the
// robot settings use; version, description and author are shown in the
// preferences dialog.
class SensorPlugin {
public:
    // Never called by VANDU; keeps the slot of newSensor second.
    virtual void reserved() {}
    virtual Sensor* newSensor() = 0;

    std::string name;
    std::string version;
    std::string description;
    std::string author;
    // The live instances this plug-in made, in creation order. Not owned:
    // VANDU deletes an instance (and removes it from here) after detach.
    std::vector<Sensor*> instances;

protected:
    // The library owns its plug-in object; nobody deletes it through here.
    virtual ~SensorPlugin() = default;
};

// Type of the library entry "GetPlugin".
using GetPluginFunction = SensorPlugin* (*)();

}  // namespace vandu

#define VANDU_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// Every plug-in library defines this function (and VANDU never calls it
// directly, only through the symbol it looks up by name).
VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin();
