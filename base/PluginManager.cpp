/*
 * Loads shared libraries, asks each for its plug-in through an exported function, and registers
 * the plug-in by name. Sensors are then made and destroyed through their plug-in, whose instance
 * list is kept in step with them. The registry takes no lock of its own.
 */
#include "base/PluginManager.h"

#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace vandu {
namespace {

bool isPlainFile(const std::string& path) {
    // stat follows symbolic links, so a link to a library counts too.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

PluginManager& PluginManager::instance() {
    // Never destroyed: the plug-ins' objects live in libraries that stay
    // loaded until the process ends.
    static PluginManager* registry = new PluginManager();
    return *registry;
}

int PluginManager::loadPlugins(const std::string& folder) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(directory)) {
        const std::string path = folder + "/" + entry->d_name;
        if (fnmatch("*.so", entry->d_name, 0) != 0 || !isPlainFile(path)) continue;
        if (loadPlugin(path) != nullptr) ++count;
    }
    closedir(directory);
    return count;
}

SensorPlugin* PluginManager::loadPlugin(const std::string& path) {
    // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from serving other libraries.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    auto entry = reinterpret_cast<GetPluginFunction>(dlsym(library, "GetPlugin"));
    SensorPlugin* plugin = entry != nullptr ? entry() : nullptr;
    if (plugin == nullptr || find(plugin->name) != nullptr) {
        // Gives back only this call's reference: when the same library was registered before, it
        // stays loaded for its first entry.
        dlclose(library);
        return nullptr;
    }
    entries_.push_back(Entry{plugin->name, path, library, plugin});
    return plugin;
}

SensorPlugin* PluginManager::find(const std::string& name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name) return entry.plugin;
    }
    return nullptr;
}

Sensor* PluginManager::createInstance(SensorPlugin& plugin) {
    Sensor* sensor = plugin.newSensor();
    if (sensor != nullptr) plugin.instances.push_back(sensor);
    return sensor;
}

void PluginManager::destroyInstance(SensorPlugin& plugin, Sensor* sensor) {
    if (sensor == nullptr) return;
    sensor->detach();
    auto& instances = plugin.instances;
    // Taken off the list before deletion, so that the list does not hold a pointer to a deleted
    // sensor.
    instances.erase(std::remove(instances.begin(), instances.end(), sensor), instances.end());
    delete sensor;
}

}  // namespace vandu
