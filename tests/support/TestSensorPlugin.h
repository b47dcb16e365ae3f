#pragma once

#include <string>
#include <vector>

namespace vandu::testing {

// The sensor plug-in the tests build into small libraries records what
// happens to its sensors here. Each library exports "TestSensorLog", which
// the tests look up in the loaded library.
struct TestSensorLog {
    std::vector<std::string> events;
};

using TestSensorLogFunction = TestSensorLog* (*)();

}  // namespace vandu::testing
