# The world settings dialog, the obstacles panel and the preferences dialog,
# in real windows on an X server of their own (with-xvfb.sh), with a
# configuration store of the test's own and the build's media folder.
# vandu_world_gui_test(NAME name SOURCES ... LIBS ...)
function(vandu_world_gui_test)
  cmake_parse_arguments(W "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${W_NAME} ${CMAKE_SOURCE_DIR}/tests/render/AsanOptions.cpp
                           ${CMAKE_CURRENT_SOURCE_DIR}/WorldTestMain.cpp ${CMAKE_CURRENT_SOURCE_DIR}/WindowLayouts.cpp
                           ${W_SOURCES})
  target_link_libraries(${W_NAME} PRIVATE vandu_gui ${W_LIBS} vandu_window_test_support GTest::gtest Threads::Threads)
  target_compile_definitions(${W_NAME} PRIVATE VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media")
  add_dependencies(${W_NAME} vandu_media)
  add_test(NAME ${W_NAME}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/render/with-xvfb.sh $<TARGET_FILE:${W_NAME}>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # A GTK critical (a widget used after its window went) fails the test.
  set_tests_properties(${W_NAME} PROPERTIES LABELS gui TIMEOUT 300 ENVIRONMENT "G_DEBUG=fatal-criticals")
endfunction()

vandu_world_gui_test(NAME world_settings_tests
  SOURCES WorldNumberTextTest.cpp WorldSettingsDialogTest.cpp)

# The obstacles panel and the preferences with the real controller and its
# 3D view. Each special start (no plug-ins, no obstacle templates) runs in a
# process of its own.
if(TARGET vandu_controller)
  vandu_world_gui_test(NAME world_controller_gui_tests
    SOURCES ObstaclesPanelTest.cpp RenderConfigDialogTest.cpp
    LIBS vandu_controller)
  target_compile_definitions(world_controller_gui_tests PRIVATE VANDU_WORLD_TEST_CONTROLLER)
  add_dependencies(world_controller_gui_tests vandu_sensor_plugins)
  set_property(TEST world_controller_gui_tests APPEND PROPERTY
    ENVIRONMENT "GTEST_FILTER=-*WithoutPlugins*:ObstaclesPanelWithoutTemplates.*")
  foreach(special "no-plugins|RenderConfigDialogTest.*WithoutPlugins*"
                  "media-without-obstacles|ObstaclesPanelWithoutTemplates.*")
    string(REPLACE "|" ";" special "${special}")
    list(GET special 0 start)
    list(GET special 1 only)
    add_test(NAME world_controller_gui_tests_${start}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/render/with-xvfb.sh $<TARGET_FILE:world_controller_gui_tests>
              --${start} --gtest_filter=${only}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(world_controller_gui_tests_${start} PROPERTIES LABELS gui TIMEOUT 300
      ENVIRONMENT "G_DEBUG=fatal-criticals")
  endforeach()
endif()
