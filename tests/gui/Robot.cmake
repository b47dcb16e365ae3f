# Tests of the robot windows: the Emulator's queued window events (no
# display), the RCX display view, and the robot panel and settings dialog
# (on a display of their own, through with-xvfb.sh).
find_package(wxWidgets REQUIRED COMPONENTS core base)

# Queued events from engine threads: threaded, so the ThreadSanitizer build
# runs it. No display: the command events need wxWidgets' core library, but
# nothing here starts the window system.
vandu_add_test(NAME gui_emulator_events_tests
  SOURCES EmulatorEventPosterTest.cpp ${CMAKE_SOURCE_DIR}/gui/EmulatorEventPoster.cpp
  LIBS vandu_rcx vandu_wx_base ${wxWidgets_LIBRARIES}
  LABELS threaded)

# The windows on a display of their own: each test program starts its own
# Xvfb (tests/render/with-xvfb.sh).
find_package(wxWidgets REQUIRED COMPONENTS xrc core base)
function(vandu_add_robot_window_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} GuiTestMain.cpp WindowLayouts.cpp ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vandu_app_core vandu_window_test_support ${wxWidgets_LIBRARIES}
    GTest::gtest Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media"
    VANDU_EXAMPLES_DIR="${CMAKE_BINARY_DIR}/examples")
  add_dependencies(${name} vandu_media examples)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/render/with-xvfb.sh $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # A GTK critical (a widget used after its window went) fails the test.
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 300 ENVIRONMENT "G_DEBUG=fatal-criticals")
endfunction()

vandu_add_robot_window_test(gui_lcd_view_tests SOURCES RcxLcdViewTest.cpp LIBS vandu_lcd_view)

# The robot panel and the settings dialog with the real controller and
# engine: a main window with the 3D view, a new simulation, the test sensor
# plug-ins.
if(TARGET vandu_controller AND TARGET vandu_gui)
  include(${CMAKE_SOURCE_DIR}/tests/app/TestPlugins.cmake)
  set(VANDU_GUI_TEST_PLUGIN_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/plugins)
  vandu_test_plugin(gui_test_sensor_gamma ${VANDU_GUI_TEST_PLUGIN_FOLDER} "Gamma Sensor" "gui" 10)
  vandu_test_plugin(gui_test_sensor_delta ${VANDU_GUI_TEST_PLUGIN_FOLDER} "Delta Sensor" "gui" 20)
  vandu_add_robot_window_test(gui_robot_window_tests
    SOURCES ${CMAKE_SOURCE_DIR}/tests/render/AsanOptions.cpp RobotWindowWorld.cpp RobotPanelTest.cpp
            RobotSettingsDialogTest.cpp
    LIBS vandu_gui vandu_controller)
  target_compile_definitions(gui_robot_window_tests PRIVATE
    VANDU_ROBOT_WINDOW_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/robot-window-test"
    VANDU_GUI_TEST_PLUGIN_FOLDER="${VANDU_GUI_TEST_PLUGIN_FOLDER}")
  add_dependencies(gui_robot_window_tests gui_test_sensor_gamma gui_test_sensor_delta)
  # Threaded too: the thread-sanitizer build runs it.
  set_tests_properties(gui_robot_window_tests PROPERTIES LABELS "gui;threaded")
  vandu_mark_threaded(gui_robot_window_tests)
endif()
