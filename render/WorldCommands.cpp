/*
 * Turns requests into closures on a listener's command queue, so the work happens when that queue
 * is run and not in the caller. World commands all go to the configuration listener, while a
 * selection goes to one of three listeners, chosen by the node the camera hangs on and by which
 * listeners exist. The closures hold raw pointers to the scene and the listener, so both must
 * outlive the queued entries.
 */
#include "render/WorldCommands.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "render/ManualDriveListener.h"
#include "render/RunListener.h"
#include "render/SimulationConfListener.h"
#include "render/SimulationScene.h"

namespace vandu {

void queueWorldCommand(SimulationScene& scene, const WorldCommand& command) {
    SimulationConfListener* listener = scene.confListener();
    if (listener == nullptr) return;
    SimulationScene* in = &scene;
    // Copied because the closures may run after the caller's command is gone.
    const std::string robotId = command.robotId;
    CommandQueue& queue = listener->queue();
    switch (command.kind) {
    case WorldCommand::PlaceRobot:
        queue.push([in, listener, robotId] {
            if (Robot* robot = in->robotById(robotId)) listener->placeRobot(*robot);
        });
        break;
    case WorldCommand::RemoveRobot:
        queue.push([in, listener, robotId] {
            if (Robot* robot = in->robotById(robotId)) listener->removeRobot(*robot);
        });
        break;
    case WorldCommand::PlaceObstacle:
        queue.push([in, listener, obstacleId = command.obstacleId] {
            if (Obstacle* obstacle = in->obstacleById(obstacleId)) listener->placeObstacle(*obstacle);
        });
        break;
    // The id is passed on unresolved, so the listener gets it even when no robot has it.
    case WorldCommand::ShowRobot: queue.push([listener, robotId] { listener->showRobot(robotId); }); break;
    case WorldCommand::UpdateRobotPhysics:
        queue.push([in, listener, robotId] {
            if (Robot* robot = in->robotById(robotId)) listener->updateRobotPhysicsAction(*robot);
        });
        break;
    case WorldCommand::SetGravity:
        queue.push([listener, x = command.x, y = command.y, z = command.z] { listener->setGravity(x, y, z); });
        break;
    case WorldCommand::BuildRobots: queue.push([listener] { listener->buildRobots(); }); break;
    case WorldCommand::BuildObstacles: queue.push([listener] { listener->buildObstacles(); }); break;
    }
}

void queueRobotSelection(SimulationScene& scene, const std::string& robotId) {
    SimulationScene* in = &scene;
    Ogre::Camera* camera = scene.camera();
    Ogre::SceneNode* cameraNode = camera != nullptr ? camera->getParentSceneNode() : nullptr;
    // Without the null check, a detached camera and a missing player node would compare equal and
    // pass for the free view.
    if (cameraNode != nullptr && cameraNode == scene.playerCameraNode()) {
        if (SimulationConfListener* listener = scene.confListener())
            listener->queue().push([in, listener, robotId] {
                // An empty id clears the selection, but an id that finds no robot leaves the
                // selection as it is.
                if (robotId.empty()) {
                    listener->selectRobot(nullptr);
                } else if (Robot* robot = in->robotById(robotId)) {
                    listener->selectRobot(robot);
                }
            });
    } else if (ManualDriveListener* drive = scene.driveListener()) {
        drive->queue().push([in, drive, robotId] {
            if (Robot* robot = in->robotById(robotId)) drive->followRobot(robot);
        });
    } else if (RunListener* run = scene.runListener()) {
        // The id plays no part here: an empty or unknown one switches the camera too.
        run->queue().push([run] { run->switchCamera(); });
    }
}

}  // namespace vandu
