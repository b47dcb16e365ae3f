# The build log and the build commands on a display of their own, with the
# robot windows' world (controller, engine, robot panels) and the build's
# leJOS home.
if(NOT VANDU_GUI OR NOT TARGET vandu_editor OR NOT TARGET vandu_robot_window_world)
  return()
endif()
include(${CMAKE_SOURCE_DIR}/tests/support/WindowTest.cmake)

set(editor_test_folder ${CMAKE_CURRENT_BINARY_DIR}/build-tools-test)
file(MAKE_DIRECTORY ${editor_test_folder}/plugins)
# The robot window tests' main (as objects) comes first, so the window-test
# library's own main is not linked.
vandu_add_window_test(NAME editor_build_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RobotWindowPlaces.cpp
          ${CMAKE_CURRENT_LIST_DIR}/BuildLogPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BuildActionsTest.cpp
  LIBS vandu_robot_window_test_main vandu_robot_window_world vandu_editor vandu_controller vandu_base GTest::gtest)
target_compile_definitions(editor_build_tests PRIVATE
  VANDU_ROBOT_WINDOW_TEST_DIR="${editor_test_folder}"
  VANDU_GUI_TEST_PLUGIN_FOLDER="${editor_test_folder}/plugins"
  VANDU_EXAMPLES_SOURCE_DIR="${CMAKE_SOURCE_DIR}/examples"
  VANDU_EXAMPLES_DIR="${CMAKE_BINARY_DIR}/examples"
  VANDU_LEJOS_HOME="${LEJOS_HOME}")
add_dependencies(editor_build_tests lejos_home examples)

# The default browser is whatever xdg-open does: here it notes what it was
# asked to open.
set(editor_test_browser ${editor_test_folder}/browser)
file(WRITE ${editor_test_browser}/xdg-open "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '${editor_test_folder}/opened'\n")
file(CHMOD ${editor_test_browser}/xdg-open PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
target_compile_definitions(editor_build_tests PRIVATE VANDU_BROWSER_LOG="${editor_test_folder}/opened")
set_tests_properties(editor_build_tests PROPERTIES ENVIRONMENT "PATH=${editor_test_browser}:$ENV{PATH}")
# Recovery copies of unsaved pages go to a data folder of the test's own.
set_property(TEST editor_build_tests APPEND PROPERTY ENVIRONMENT "XDG_DATA_HOME=${editor_test_folder}/data")
