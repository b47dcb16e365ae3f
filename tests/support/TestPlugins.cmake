include_guard(GLOBAL)

# vandu_test_plugin(target folder name author reading): a test sensor
# plug-in library built into folder.
function(vandu_test_plugin target folder name author reading)
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/tests/support/TestSensorPlugin.cpp)
  target_link_libraries(${target} PRIVATE vandu_plugin_api)
  target_compile_definitions(${target} PRIVATE TEST_PLUGIN_NAME="${name}"
    TEST_PLUGIN_AUTHOR="${author}" TEST_PLUGIN_READING=${reading})
  set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${folder})
endfunction()
