#pragma once

#include "base/SensorPlugin.h"

#include <string>
#include <vector>

namespace vandu {

// The registry of sensor plug-ins: shared libraries ("*.so") that each
// export "GetPlugin". Libraries stay loaded for the life of the process and
// entries are never removed; the first plug-in loaded under a name wins.
// Used on the GUI thread only.
class PluginManager {
public:
    struct Entry {
        std::string name;
        std::string path;
        void* library;  // the loaded library's handle
        SensorPlugin* plugin;
    };

    // The process-wide registry, created empty on first call and never
    // destroyed.
    static PluginManager& instance();

    // A registry of its own (for tests); its libraries stay loaded too.
    PluginManager() = default;
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // Loads every "*.so" plain file of the folder, in listing order, and
    // returns how many were registered; 0 when the folder cannot be opened.
    int loadPlugins(const std::string& folder);
    // Loads and registers one library; null (silently) when it does not load,
    // lacks "GetPlugin", returns no plug-in or repeats a registered name.
    SensorPlugin* loadPlugin(const std::string& path);
    // Exact, case-sensitive match; null when no plug-in has the name.
    SensorPlugin* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

    // Every sensor is made here: newSensor, then listed in the plug-in's
    // instances. Null when the plug-in made none.
    static Sensor* createInstance(SensorPlugin& plugin);
    // Detaches the sensor, takes it off the plug-in's instances and deletes
    // it; null does nothing.
    static void destroyInstance(SensorPlugin& plugin, Sensor* sensor);

private:
    std::vector<Entry> entries_;
};

}  // namespace vandu
