#pragma once

#include "base/SensorPlugin.h"

#include <string>

namespace vandu {

// The one plug-in object of a sensor library: a named factory of SensorT.
template <class SensorT>
class NamedPlugin : public SensorPlugin {
public:
    NamedPlugin(std::string pluginName, std::string pluginDescription) {
        name = std::move(pluginName);
        version = "1.0";
        description = std::move(pluginDescription);
        author = "VANDU";
    }
    ~NamedPlugin() override = default;

    Sensor* newSensor() override { return new SensorT(); }
};

}  // namespace vandu
