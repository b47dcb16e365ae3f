#pragma once

#include "render/SceneFrameListener.h"

namespace vandu {

// The listener of the running mode: each robot's RCX motor outputs 0 and 2
// drive its two drive motors, and S hops the camera from robot to robot and
// back to the free camera. On simulated time each frame steps the scene's
// lockstep run as its pace asks instead, and the run drives the motors.
class RunListener : public SceneFrameListener {
public:
    static constexpr double switchDelay = 0.5;  // seconds of keyTimer before S acts

    explicit RunListener(SimulationScene& scene);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // The command: the camera moves to the next robot's camera node, after
    // the last robot to "PlayerCamera_Node".
    void switchCamera();
    int cameraIndex() const { return cameraIndex_; }

private:
    void driveRobots(double elapsed);

    int cameraIndex_ = 0;
};

}  // namespace vandu
