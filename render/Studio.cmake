# The robot configuration studio and its listener, the logo scene, the robot
# colour materials and the terrain's picture.
list(APPEND VANDU_SCENE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LogoScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotColourMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotConfListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotConfScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerrainView.cpp)
