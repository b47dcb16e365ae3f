# The robot configuration studio, its listener, the colour materials, the
# logo scene and the terrain's picture, on OGRE without a render system.
pkg_get_variable(studio_test_plugin_dir OGRE plugindir)
vandu_add_test(NAME studio_tests
  SOURCES AsanOptions.cpp StudioTestEngine.cpp StudioSceneTest.cpp TerrainViewTest.cpp
  LIBS vandu_scenes
  LABELS studio)
target_compile_definitions(studio_tests PRIVATE
  VANDU_RENDER_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/studio-test"
  VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media"
  VANDU_OGRE_PLUGIN_DIR="${studio_test_plugin_dir}")
add_dependencies(studio_tests vandu_media)
