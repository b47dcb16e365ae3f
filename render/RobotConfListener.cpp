/*
 * Runs the studio's queued commands first in each frame and then turns the robot node by the arrow
 * keys held down, so a robot shown by a command can already turn in that same frame. Once the
 * window is closed frameStarted() returns false, which ends OGRE's rendering loop.
 */
#include "render/RobotConfListener.h"

#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>

#include "render/RobotConfScene.h"

namespace vandu {

RobotConfListener::RobotConfListener(RobotConfScene& scene, Ogre::RenderWindow* renderWindow,
                                     const InputState& input)
    : scene_(scene), renderWindow_(renderWindow), input_(input) {}

bool RobotConfListener::frameStarted(const Ogre::FrameEvent&) {
    queue_.runPending();
    if (renderWindow_ != nullptr && renderWindow_->isClosed()) return false;
    if (stopped_) return true;
    Ogre::SceneNode* robot = scene_.robotNode();
    if (robot == nullptr || !inputEnabled()) return true;
    input_.capture();
    // A later test overwrites an earlier one: with Up and Down both held the robot tilts as for
    // Down, and Left wins over Right.
    if (input_.isKeyDown(KC_UP)) pitch_ = -turnStep;
    if (input_.isKeyDown(KC_DOWN)) pitch_ = turnStep;
    if (input_.isKeyDown(KC_RIGHT)) yaw_ = turnStep;
    if (input_.isKeyDown(KC_LEFT)) yaw_ = -turnStep;
    robot->yaw(Ogre::Radian(yaw_));
    robot->pitch(Ogre::Radian(pitch_));
    yaw_ = 0.0f;
    pitch_ = 0.0f;
    return true;
}

bool RobotConfListener::frameEnded(const Ogre::FrameEvent&) { return true; }

void RobotConfListener::changeRobotColour(const std::string& robotId, float r, float g, float b) {
    scene_.changeRobotColour(robotId, r, g, b);
}

void RobotConfListener::showRobot(const std::string& robotId) { scene_.showRobot(robotId); }

}  // namespace vandu
