# The robot configuration studio, its listener, the colour materials, the
# logo scene and the terrain's picture, on OGRE without a render system.
pkg_get_variable(studio_test_plugin_dir OGRE plugindir)
vandu_add_test(NAME studio_tests
  SOURCES AsanOptions.cpp StudioTestEngine.cpp ImageHandlerCleanup.cpp StudioSceneTest.cpp TerrainViewTest.cpp
  LIBS vandu_scenes
  LABELS studio threaded)
target_compile_definitions(studio_tests PRIVATE
  VANDU_RENDER_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/studio-test"
  VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media"
  VANDU_OGRE_PLUGIN_DIR="${studio_test_plugin_dir}")
add_dependencies(studio_tests vandu_media)

# The scenes in a real render window: each run starts its own Xvfb
# (with-xvfb.sh); screenshots and logs stay in studio-test/studio_window_*.
include(${CMAKE_SOURCE_DIR}/tests/support/WindowTest.cmake)
vandu_add_window_test(NAME studio_window_tests SOURCES StudioWindowRig.cpp StudioWindowTest.cpp LIBS vandu_scenes)
target_compile_definitions(studio_window_tests PRIVATE VANDU_RENDER_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/studio-test")
