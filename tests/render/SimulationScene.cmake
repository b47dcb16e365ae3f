# The simulation scene and its frame listeners on OGRE's scene graph without
# a render system, with the media folder, the sensor plug-ins and real ODE.
pkg_get_variable(scene_test_plugin_dir OGRE plugindir)

function(vandu_scene_test name)
  cmake_parse_arguments(S "" "" "SOURCES;LABELS" ${ARGN})
  vandu_add_test(NAME ${name}
    SOURCES AsanOptions.cpp StudioTestEngine.cpp SimulationSceneFixture.cpp ImageHandlerCleanup.cpp ${S_SOURCES}
    LIBS vandu_scenes
    LABELS ${S_LABELS})
  target_compile_definitions(${name} PRIVATE
    VANDU_RENDER_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/render-test"
    VANDU_OGRE_PLUGIN_DIR="${scene_test_plugin_dir}"
    VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media"
    VANDU_SENSOR_PLUGIN_DIR="${CMAKE_BINARY_DIR}/media/plugins/release"
    VANDU_EXAMPLES_DIR="${CMAKE_BINARY_DIR}/examples")
  add_dependencies(${name} vandu_media)
  if(TARGET vandu_sensor_plugins)
    add_dependencies(${name} vandu_sensor_plugins)
  endif()
endfunction()

vandu_scene_test(simulation_scene_tests
  SOURCES SimulationSceneTest.cpp SceneListenerTest.cpp SceneStatisticsTest.cpp
  LABELS scene)

# A real program on the emulated RCX: its engine thread runs beside the
# listeners.
vandu_scene_test(simulation_scene_program_tests
  SOURCES SceneProgramTest.cpp
  LABELS threaded)
if(TARGET examples)
  add_dependencies(simulation_scene_program_tests examples)
endif()
