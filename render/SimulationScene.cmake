# The simulation scene, its three frame listeners, the statistics overlay
# and the entry of the controller's commands.
list(APPEND VANDU_SCENE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/ManualDriveListener.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RunListener.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneFrameListener.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SimulationConfListener.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SimulationScene.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/StatisticsOverlay.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/WorldCommands.cpp)
