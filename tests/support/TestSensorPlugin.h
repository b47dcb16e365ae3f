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

// Who a test plug-in library says it is and what its sensors read (plus
// their port). Each library defines its own; vandu_test_plugin writes it.
struct TestPluginIdentity {
    const char* name;
    const char* author;
    int reading;
};
extern const TestPluginIdentity kTestPluginIdentity;

}  // namespace vandu::testing
