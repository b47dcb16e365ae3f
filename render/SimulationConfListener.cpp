/*
 * Runs the configuration mode: each frame serves the queue, then the shared camera and physics
 * work, then moves the marker. The commands only pass on to the scene, which holds all the state
 * they change. As they run before the camera moves, an object is placed where the marker stood
 * after the previous frame.
 */
#include "render/SimulationConfListener.h"

#include <OgreEntity.h>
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
    // On any other node the camera does not show what the free camera looks at, so the marker
    // stays.
    if (marker == nullptr || !marker->isAttached() || cameraNode() != scene_.playerCameraNode()) return;
    scene_.placeMarkerAtSight();
}

void SimulationConfListener::placeRobot(Robot& robot) { scene_.placeRobot(robot); }

// The robot must not be used after this call: the controller hands it on for deletion.
void SimulationConfListener::removeRobot(Robot& robot) { scene_.removeRobot(robot); }

void SimulationConfListener::placeObstacle(Obstacle& obstacle) { scene_.placeObstacle(obstacle); }

void SimulationConfListener::selectRobot(Robot* robot) { scene_.selectRobot(robot); }

void SimulationConfListener::updateRobotPhysicsAction(Robot& robot) { scene_.updateRobotPhysicsAction(robot); }

void SimulationConfListener::setGravity(double x, double y, double z) { scene_.setGravity(x, y, z); }

void SimulationConfListener::buildRobots() { scene_.buildRobots(); }

void SimulationConfListener::buildObstacles() { scene_.buildObstacles(); }

}  // namespace vandu
