# The world settings dialog, the obstacles panel and the preferences dialog
# (numbers shown and read as in the robot settings dialog: gui/NumberText).
list(APPEND VANDU_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ObstaclesPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldSettingsDialog.cpp
  ${CMAKE_SOURCE_DIR}/app/RenderConfigDialog.cpp)
