include_guard(GLOBAL)

# vandu_test_plugin(target folder name author reading): a test sensor
# plug-in library built into folder: the plug-in of TestSensorPlugin.cpp with
# an identity of its own, written into this build folder.
function(vandu_test_plugin target folder name author reading)
  set(identity ${CMAKE_CURRENT_BINARY_DIR}/${target}-identity.cpp)
  file(CONFIGURE OUTPUT ${identity} CONTENT [[
#include "tests/support/TestSensorPlugin.h"

namespace vandu::testing {
const TestPluginIdentity kTestPluginIdentity = {"@name@", "@author@", @reading@};
}  // namespace vandu::testing
]] @ONLY)
  add_library(${target} MODULE ${identity})
  target_link_libraries(${target} PRIVATE vandu_test_sensor_plugin vandu_plugin_api)
  # Each library keeps its identity to itself, whatever else the process loads.
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${folder}
    CXX_VISIBILITY_PRESET hidden)
endfunction()
