# The editor pages, printing and the editor frame, on a display of their own.
if(NOT VANDU_GUI OR NOT TARGET vandu_editor)
  return()
endif()
include(${CMAKE_SOURCE_DIR}/tests/support/WindowTest.cmake)

# The editing control and printing, on plain frames.
vandu_add_window_test(NAME editor_edit_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceEditTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PrintingTest.cpp
  LIBS vandu_editor)

# The editor frame of a robot panel, with the robot windows' test world:
# the real controller with a new simulation and the test sensor plug-ins
# of tests/gui.
if(TARGET vandu_controller AND TARGET gui_test_sensor_gamma AND TARGET vandu_robot_window_world)
  vandu_add_window_test(NAME editor_frame_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SourceEditorFrameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RobotWindowPlaces.cpp
    LIBS vandu_robot_window_test_main vandu_robot_window_world vandu_editor vandu_controller vandu_base)
  target_compile_definitions(editor_frame_tests PRIVATE
    VANDU_EXAMPLES_DIR="${CMAKE_BINARY_DIR}/examples"
    VANDU_ROBOT_WINDOW_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/editor-frame-test"
    VANDU_GUI_TEST_PLUGIN_FOLDER="${CMAKE_BINARY_DIR}/tests/gui/plugins")
  add_dependencies(editor_frame_tests gui_test_sensor_gamma gui_test_sensor_delta)
endif()

# Recovery copies of unsaved pages go to a data folder of the tests' own.
foreach(editor_test editor_edit_tests editor_frame_tests)
  if(TEST ${editor_test})
    set_property(TEST ${editor_test} APPEND PROPERTY ENVIRONMENT
      "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${editor_test}-data")
  endif()
endforeach()
