include_guard(GLOBAL)

# vandu_add_window_test(NAME name SOURCES ... LIBS ... [TIMEOUT seconds])
# A test program that runs on a display of its own: ctest starts it through
# tests/support/with-xvfb.sh in this build folder, with the label "gui". It
# reads the build's media folder (VANDU_MEDIA_DIR) and, without a main of its
# own, starts just the window system (vandu_window_test_main).
function(vandu_add_window_test)
  cmake_parse_arguments(W "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  add_executable(${W_NAME} ${W_SOURCES})
  target_link_libraries(${W_NAME} PRIVATE ${W_LIBS} vandu_window_test_main vandu_sanitizer_options Threads::Threads)
  target_compile_definitions(${W_NAME} PRIVATE VANDU_MEDIA_DIR="${CMAKE_BINARY_DIR}/media")
  add_dependencies(${W_NAME} vandu_media)
  add_test(NAME ${W_NAME}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:${W_NAME}>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # A GTK critical (a widget used after its window went) fails the test.
  set_tests_properties(${W_NAME} PROPERTIES LABELS gui TIMEOUT ${W_TIMEOUT} ENVIRONMENT "G_DEBUG=fatal-criticals")
endfunction()
