/*
 * Turns requests into closures and pushes them on a listener's queue, so the scene changes when
 * the queue runs and not when the request is made. Robot and obstacle calls are world calls with a
 * lookup by id in front. Selection chooses its queue from the camera's place at the time of the
 * request. The closures hold the scene by plain pointer, so it must outlive them.
 */
#include "render/WorldCommands.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <utility>

#include "render/ManualDriveListener.h"
#include "render/RunListener.h"
#include "render/SimulationConfListener.h"
#include "render/SimulationScene.h"

namespace vandu {

void queueWorldCall(SimulationScene& scene, std::function<void(SimulationScene&)> call) {
    SimulationConfListener* listener = scene.confListener();
    if (listener == nullptr) return;
    listener->queue().push([in = &scene, call = std::move(call)] { call(*in); });
}

void queueRobotCall(SimulationScene& scene, const std::string& robotId,
                    std::function<void(SimulationScene&, Robot&)> call) {
    // The id is captured by copy, since the caller's string may be gone when the call runs.
    queueWorldCall(scene, [robotId, call = std::move(call)](SimulationScene& in) {
        if (Robot* robot = in.robotById(robotId)) call(in, *robot);
    });
}

void queueObstacleCall(SimulationScene& scene, const std::string& obstacleId,
                       std::function<void(SimulationScene&, Obstacle&)> call) {
    queueWorldCall(scene, [obstacleId, call = std::move(call)](SimulationScene& in) {
        if (Obstacle* obstacle = in.obstacleById(obstacleId)) call(in, *obstacle);
    });
}

void queueRobotSelection(SimulationScene& scene, const std::string& robotId) {
    SimulationScene* in = &scene;
    Ogre::Camera* camera = scene.camera();
    Ogre::SceneNode* cameraNode = camera != nullptr ? camera->getParentSceneNode() : nullptr;
    // Without the null test, a detached camera and a missing player node would compare equal and
    // pass for the free camera.
    if (cameraNode != nullptr && cameraNode == scene.playerCameraNode()) {
        queueWorldCall(scene, [robotId](SimulationScene& world) {
            if (robotId.empty()) {
                world.selectRobot(nullptr);
            } else if (Robot* robot = world.robotById(robotId)) {
                // An id no longer found leaves the selection as it was; only an empty one clears
                // it.
                world.selectRobot(robot);
            }
        });
    } else if (ManualDriveListener* drive = scene.driveListener()) {
        drive->queue().push([in, drive, robotId] {
            if (Robot* robot = in->robotById(robotId)) drive->followRobot(robot);
        });
    } else if (RunListener* run = scene.runListener()) {
        run->queue().push([run] { run->switchCamera(); });
    }
}

}  // namespace vandu
