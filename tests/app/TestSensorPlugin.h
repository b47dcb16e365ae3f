#pragma once

#include "app/SensorPlugin.h"

#include <string>
#include <vector>

namespace vandu::testing {

// The sensor plug-in the tests build into small libraries. It records what
// happens to its sensors in events, which the tests read through this same
// class definition.
class TestSensorPlugin : public SensorPlugin {
public:
    Sensor* newSensor() override;
    std::vector<std::string> events;
    int reading = 0;
};

}  // namespace vandu::testing
