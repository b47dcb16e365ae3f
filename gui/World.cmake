# The world settings dialog, the obstacles panel and the preferences dialog,
# with the number fields of the settings dialogs.
list(APPEND VANDU_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NumberField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObstaclesPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldSettingsDialog.cpp
  ${CMAKE_SOURCE_DIR}/app/RenderConfigDialog.cpp)
