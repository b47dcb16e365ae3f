#include "render/ManualDriveListener.h"

#include "model/Robot.h"
#include "physics/DriveMotor.h"
#include "physics/RobotVehicle.h"
#include "render/RenderEngine.h"
#include "render/SceneController.h"
#include "render/SimulationConfListener.h"
#include "render/SimulationScene.h"

namespace vandu {

namespace {

// What a drive key does to the selected robot's motors.
struct DriveKey {
    KeyCode key;
    std::size_t motor;
    enum class Action { Forward, Backward, Brake } action;
    const char* logLine;
};

// Every held key is read in each frame, so that both sides drive at once;
// of two held keys of one motor the first in this order acts.
constexpr DriveKey driveKeys[] = {
    {KC_R, 0, DriveKey::Action::Forward, "right & left forward"},
    {KC_I, 1, DriveKey::Action::Forward, "left backward & right foreward"},
    {KC_D, 0, DriveKey::Action::Brake, "left forward & right backward"},
    {KC_K, 1, DriveKey::Action::Brake, "right & left backward"},
    {KC_F, 0, DriveKey::Action::Backward, "right & left forward"},
    {KC_J, 1, DriveKey::Action::Backward, "right & left forward"},
};

void act(DriveMotor& motor, DriveKey::Action action) {
    switch (action) {
        case DriveKey::Action::Forward:
            motor.setForward();
            motor.setInputs(true, false);
            break;
        case DriveKey::Action::Backward:
            motor.setBackward();
            motor.setInputs(true, false);
            break;
        case DriveKey::Action::Brake:
            motor.setInputs(false, true);
            break;
    }
}

}  // namespace

ManualDriveListener::ManualDriveListener(SimulationScene& scene) : SceneFrameListener(scene) {}

bool ManualDriveListener::frameStarted(const Ogre::FrameEvent& event) {
    queue().runPending();
    // The configuration listener rests while a robot is driven by hand; what
    // the windows asked of it (place, remove, show, settings, gravity) is
    // done now rather than left waiting unseen.
    if (SimulationConfListener* configuration = scene_.confListener()) configuration->queue().runPending();
    if (stopped_) return true;
    const bool result = baseFrameStarted(event);
    if (inputEnabled()) applyDriveKeys(event.timeSinceLastFrame);
    return result;
}

bool ManualDriveListener::frameEnded(const Ogre::FrameEvent& event) {
    if (!stopped_) baseFrameEnded(event);
    return true;
}

void ManualDriveListener::applyDriveKeys(double elapsed) {
    Robot* robot = controller_.selectedRobot();
    RobotVehicle* vehicle = robot != nullptr ? SimulationScene::vehicleOf(*robot) : nullptr;
    if (vehicle == nullptr) return;
    const auto& motors = vehicle->motors();
    if (keyTimer_ > keyDelay) {
        bool acted = false;
        bool motorTaken[2] = {false, false};
        for (const DriveKey& each : driveKeys) {
            if (!input().isKeyDown(each.key) || motorTaken[each.motor]) continue;
            motorTaken[each.motor] = true;
            if (each.motor < motors.size()) act(*motors[each.motor], each.action);
            RenderEngine::log(each.logLine);
            acted = true;
        }
        if (acted) keyTimer_ = 0;
    }
    vehicle->updateMotors(elapsed);
}

void ManualDriveListener::followRobot(Robot* robot) {
    RobotVehicle* vehicle = robot != nullptr ? SimulationScene::vehicleOf(*robot) : nullptr;
    if (vehicle == nullptr) {
        // A robot that is not placed cannot be driven: the driven one stays.
        RenderEngine::log("ManualDriveListener: the robot is not placed, manual drive stays on the robot it drives");
        return;
    }
    controller_.setSelectedRobot(robot);
    setCameraNode(vehicle->cameraNode());
    scene_.moveCameraTo(vehicle->cameraNode());
}

}  // namespace vandu
