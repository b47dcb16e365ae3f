# The sanitizer options every test of a sanitizer build runs with: ctest sets
# them before it starts the tests, so a run by hand, tools/test.sh and the
# programs the tests start as child processes (vandu-sim, vandu-emu) all see
# the same. Options already in the environment come after these and so win
# where they say otherwise. ThreadSanitizer reads the suppressions of
# tsan.supp beside this file.
if(VANDU_SANITIZE STREQUAL "address")
  set(vandu_sanitizer_environment
    ASAN_OPTIONS "detect_leaks=1"
    UBSAN_OPTIONS "print_stacktrace=1")
elseif(VANDU_SANITIZE STREQUAL "thread")
  set(vandu_sanitizer_environment
    TSAN_OPTIONS "halt_on_error=1 second_deadlock_stack=1 suppressions=${CMAKE_CURRENT_LIST_DIR}/tsan.supp")
else()
  set(vandu_sanitizer_environment)
endif()

if(vandu_sanitizer_environment)
  set(script "# Sanitizer options for the tests of this build (tests/support/Sanitizers.cmake).\n")
  set(expected)
  while(vandu_sanitizer_environment)
    list(POP_FRONT vandu_sanitizer_environment name value)
    list(APPEND expected "${name}=${value}")
    string(APPEND script "set(ENV{${name}} \"${value} \$ENV{${name}}\")\n")
  endwhile()
  set(vandu_sanitizer_script ${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake)
  file(WRITE ${vandu_sanitizer_script} "${script}")
  # Read by ctest in the top folder of the build, before any test runs.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${vandu_sanitizer_script})
  # The options reach the tests: a test's environment holds every one.
  add_test(NAME sanitizer_options_reach_the_tests
    COMMAND ${CMAKE_COMMAND} "-DEXPECTED=${expected}" -P ${CMAKE_CURRENT_LIST_DIR}/CheckEnvironment.cmake)
  set_tests_properties(sanitizer_options_reach_the_tests PROPERTIES LABELS threaded)
endif()

# OGRE 1.12's image codec plug-in hands Ogre::Image a buffer from malloc that
# the image frees with delete[]: test programs that load pictures through
# OGRE link these objects, which turn that one check of AddressSanitizer off.
add_library(vandu_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerOptions.cpp)
