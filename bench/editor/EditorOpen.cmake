# Opening a large Java file in an editor page: reading, styling and laying
# out the text. A tool that prints figures; it needs a display: run it as
#   tests/support/with-xvfb.sh <build>/bench/editor/editor_open_bench
if(NOT VANDU_GUI OR NOT TARGET vandu_editor)
  return()
endif()
add_executable(editor_open_bench ${CMAKE_CURRENT_LIST_DIR}/EditorOpenBench.cpp)
target_link_libraries(editor_open_bench PRIVATE vandu_editor vandu_window_test_support)
