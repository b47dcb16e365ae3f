#pragma once

#include <OgreFrameListener.h>

#include <string>

#include "render/CommandQueue.h"
#include "render/InputState.h"

namespace Ogre {
class RenderWindow;
}

namespace vandu {

class RobotConfScene;

// Turns the robot in the configuration studio with the arrow keys (Up and
// Down tilt it, Left and Right turn it, 0.01 rad per frame) and runs the
// studio's queued commands. Render thread; only the queue is touched by the
// GUI thread.
class RobotConfListener : public Ogre::FrameListener {
public:
    static constexpr float turnStep = 0.01f;

    // renderWindow may be null (no display): it then never counts as closed.
    RobotConfListener(RobotConfScene& scene, Ogre::RenderWindow* renderWindow, const InputState& input);

    CommandQueue& queue() { return queue_; }
    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // The commands.
    void changeRobotColour(const std::string& robotId, float r, float g, float b);
    void showRobot(const std::string& robotId);
    void stop() { stopped_ = true; }

    // The arrow keys turn the robot only while the render panel has the
    // keyboard focus, as its input state tells.
    bool inputEnabled() const { return input_.focused(); }
    bool stopped() const { return stopped_; }

private:
    CommandQueue queue_;
    RobotConfScene& scene_;
    Ogre::RenderWindow* renderWindow_;
    InputReader input_;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    bool stopped_ = false;
};

}  // namespace vandu
