# How long the GUI thread is kept from its events while a build tool prints
# many lines into the build log. A tool that prints figures; it needs a
# display: run it as
#   tests/support/with-xvfb.sh <build>/bench/editor/build_log_stall_bench [lines] [runs]
if(NOT VANDU_GUI OR NOT TARGET vandu_editor)
  return()
endif()
add_executable(build_log_stall_bench ${CMAKE_CURRENT_LIST_DIR}/BuildLogStallBench.cpp)
target_link_libraries(build_log_stall_bench PRIVATE vandu_editor vandu_window_test_support Threads::Threads)
target_compile_definitions(build_log_stall_bench PRIVATE VANDU_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
