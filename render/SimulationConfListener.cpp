#include "render/SimulationConfListener.h"

#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>

#include "model/Robot.h"
#include "physics/RobotVehicle.h"
#include "render/SceneController.h"
#include "render/SimulationScene.h"
#include "render/TerrainView.h"

namespace vandu {

SimulationConfListener::SimulationConfListener(SimulationScene& scene) : SceneFrameListener(scene) {}

bool SimulationConfListener::frameStarted(const Ogre::FrameEvent& event) {
    queue().runPending();
    if (stopped_) return true;
    const bool result = baseFrameStarted(event);
    if (inputEnabled_) trackMarker();
    return result;
}

bool SimulationConfListener::frameEnded(const Ogre::FrameEvent& event) {
    if (stopped_) return true;
    baseFrameEnded(event);
    return true;
}

void SimulationConfListener::trackMarker() {
    Ogre::Entity* marker = scene_.markerEntity();
    const TerrainView* terrain = scene_.terrainView();
    Ogre::SceneNode* eye = cameraNode();
    if (marker == nullptr || !marker->isAttached() || terrain == nullptr || eye == nullptr) return;
    const Ogre::Ray sight(eye->_getDerivedPosition(), eye->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z);
    Ogre::Vector3 ground;
    if (terrain->intersect(sight, ground)) scene_.markerNode()->setPosition(ground);
}

void SimulationConfListener::placeRobot(Robot& robot) { scene_.placeRobot(robot); }

void SimulationConfListener::removeRobot(Robot& robot) { scene_.removeRobot(robot); }

void SimulationConfListener::placeObstacle(Obstacle& obstacle) { scene_.placeObstacle(obstacle); }

void SimulationConfListener::selectRobot(Robot* robot) { scene_.selectRobot(robot); }

void SimulationConfListener::showRobot() {
    Robot* robot = controller_.selectedRobot();
    RobotVehicle* vehicle = robot != nullptr ? SimulationScene::vehicleOf(*robot) : nullptr;
    Ogre::SceneNode* node = scene_.playerCameraNode();
    if (vehicle == nullptr || node == nullptr) return;
    const Ogre::Vector3 toRobot = vehicle->chassis().position() - node->_getDerivedPosition();
    if (toRobot.isZeroLength()) return;
    // Turn about the vertical toward the robot, then tilt toward it: the
    // camera looks at the robot and stays level.
    const Ogre::Radian yaw = Ogre::Math::ATan2(-toRobot.x, -toRobot.z);
    const Ogre::Radian pitch =
        Ogre::Math::ATan2(toRobot.y, Ogre::Math::Sqrt(toRobot.x * toRobot.x + toRobot.z * toRobot.z));
    const Ogre::Quaternion level(yaw, Ogre::Vector3::UNIT_Y);
    node->_setDerivedOrientation(level * Ogre::Quaternion(pitch, Ogre::Vector3::UNIT_X));
}

void SimulationConfListener::updateRobotPhysicsAction(Robot& robot) { scene_.updateRobotPhysicsAction(robot); }

void SimulationConfListener::setGravity(double x, double y, double z) { scene_.setGravity(x, y, z); }

void SimulationConfListener::buildRobots() { scene_.buildRobots(); }

void SimulationConfListener::buildObstacles() { scene_.buildObstacles(); }

}  // namespace vandu
