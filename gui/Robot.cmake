# The robot panel, the robot settings dialog and their prompts. The RCX
# display view and the Emulator's window events come from vandu_lcd_view
# (rcx/CMakeLists.txt).
list(APPEND VANDU_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/RobotPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotSettingsDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotSettingsEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserPrompts.cpp)

# vandu_gui is made after the group files are read: link it at the end of
# this directory.
function(vandu_link_robot_windows)
  if(TARGET vandu_gui)
    target_link_libraries(vandu_gui PUBLIC vandu_lcd_view)
    if(TARGET vandu_controller)
      target_link_libraries(vandu_gui PUBLIC vandu_controller)
    endif()
  endif()
endfunction()
cmake_language(DEFER CALL vandu_link_robot_windows)
