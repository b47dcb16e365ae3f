# Compiler warnings and sanitizer flags shared by every target of the project.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
endif()
if(VANDU_WERROR)
  add_compile_options(-Werror)
endif()

if(VANDU_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VANDU_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VANDU_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VANDU_SANITIZE must be empty, 'address' or 'thread'")
endif()

if(VANDU_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VANDU_FUZZ needs clang (CC=clang CXX=clang++)")
endif()

# vandu_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# Registers a GoogleTest executable with ctest. Tests of threaded code carry the
# label "threaded" so that the ThreadSanitizer build can pick them out.
function(vandu_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${T_LABELS}"
    DISCOVERY_TIMEOUT 60)
  if("threaded" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY VANDU_THREADED_TARGETS ${T_NAME})
  endif()
endfunction()

# The target "threaded_tests" builds every test program of the threaded code
# (and what they read at run time), so the ThreadSanitizer build need not
# build the rest. Programs of tests registered with a plain add_test and the
# label "threaded" are named here.
function(vandu_mark_threaded target)
  set_property(GLOBAL APPEND PROPERTY VANDU_THREADED_TARGETS ${target})
endfunction()

function(vandu_add_threaded_tests_target)
  get_property(targets GLOBAL PROPERTY VANDU_THREADED_TARGETS)
  foreach(runtime vandu_media examples example_simulation lejos_home emu-lejos vandu-emu vandu_sensor_plugins)
    if(TARGET ${runtime})
      list(APPEND targets ${runtime})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES targets)
  add_custom_target(threaded_tests DEPENDS ${targets})
endfunction()

if(VANDU_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
endif()

# vandu_add_fuzzer(NAME fuzz_x SOURCES ... LIBS ...)
# A libFuzzer target, built only with VANDU_FUZZ, into <build>/fuzz/.
function(vandu_add_fuzzer)
  if(NOT VANDU_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${F_NAME})
endfunction()
