/*
 * Does the work of a running frame in two halves. The start runs the queued commands, the shared
 * camera and world work, and then the simulated run, if there is one. The end passes the RCX
 * outputs to the motors when no simulated run exists, then refreshes the overlay. After a stop
 * only the queue still runs.
 */
#include "render/RunListener.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <string>
#include <vector>

#include "model/Robot.h"
#include "physics/MotorOutputs.h"
#include "physics/RobotVehicle.h"
#include "render/RenderEngine.h"
#include "render/SimulationScene.h"

namespace vandu {

RunListener::RunListener(SimulationScene& scene) : SceneFrameListener(scene) {}

bool RunListener::frameStarted(const Ogre::FrameEvent& event) {
    queue().runPending();
    // Tested after the queue, because a command just run may have stopped the listener.
    if (stopped_) return true;
    const bool result = baseFrameStarted(event);
    scene_.advanceSimulatedRun(event.timeSinceLastFrame);
    if (inputEnabled() && input().isKeyDown(KC_S) && keyTimer_ > switchDelay) {
        RenderEngine::log("switch camera");
        switchCamera();
        // Starting the wait again keeps a held S from hopping on every frame.
        keyTimer_ = 0;
    }
    return result;
}

bool RunListener::frameEnded(const Ogre::FrameEvent& event) {
    if (stopped_) return true;
    if (scene_.simulatedRun() == nullptr) driveRobots(event.timeSinceLastFrame);
    baseFrameEnded(event);
    return true;
}

void RunListener::driveRobots(double elapsed) {
    for (Robot* robot : robots()) {
        if (RobotVehicle* vehicle = SimulationScene::vehicleOf(*robot)) driveFromRcx(*vehicle, robot->emulator(), elapsed);
    }
}

void RunListener::switchCamera() {
    // Robots that are not placed have no camera node to visit.
    std::vector<Ogre::SceneNode*> stops;
    for (Robot* robot : robots()) {
        const std::string name = robot->id() + "_Node_Cam";
        if (sceneManager_.hasSceneNode(name)) stops.push_back(sceneManager_.getSceneNode(name));
    }
    if (Ogre::SceneNode* free = scene_.playerCameraNode()) stops.push_back(free);
    if (stops.empty()) return;
    // The index may be past the end after the last stop or after robots were removed: with three
    // stops, 3 wraps to 0.
    if (cameraIndex_ >= static_cast<int>(stops.size())) cameraIndex_ = 0;
    setCameraNode(stops[static_cast<std::size_t>(cameraIndex_)]);
    // Riding on a robot's camera ends following one with the free camera.
    if (cameraNode() != scene_.playerCameraNode()) scene_.stopFollowing();
    // The marker shows where the free camera looks, so it comes off before the camera moves.
    if (Ogre::Entity* marker = scene_.markerEntity(); marker != nullptr && marker->isAttached()) {
        scene_.markerNode()->detachObject(marker);
    }
    scene_.moveCameraTo(cameraNode());
    ++cameraIndex_;
}

}  // namespace vandu
