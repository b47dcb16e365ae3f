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
add_executable(studio_window_tests AsanOptions.cpp StudioWindowRig.cpp StudioWindowTest.cpp)
target_link_libraries(studio_window_tests PRIVATE vandu_scenes vandu_window_test_main Threads::Threads)
target_compile_definitions(studio_window_tests PRIVATE
  VANDU_RENDER_TEST_DIR="${CMAKE_CURRENT_BINARY_DIR}/studio-test"
  VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media")
add_dependencies(studio_window_tests vandu_media)
add_test(NAME studio_window_tests
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with-xvfb.sh $<TARGET_FILE:studio_window_tests>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(studio_window_tests PROPERTIES LABELS gui TIMEOUT 300)
