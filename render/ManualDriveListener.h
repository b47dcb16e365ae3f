#pragma once

#include "render/SceneFrameListener.h"

namespace vandu {

class Robot;

// The listener of manual drive: keys R, I, D, K, F and J work the selected
// robot's two drive motors, and the camera rides behind that robot. It also
// runs the resting configuration listener's queue.
class ManualDriveListener : public SceneFrameListener {
public:
    static constexpr double keyDelay = 0.2;  // seconds of keyTimer before a drive key acts

    explicit ManualDriveListener(SimulationScene& scene);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // The command: the robot becomes the selected one and the camera moves
    // to its camera node. A robot without a vehicle (not placed) is not
    // taken: the robot being driven stays selected.
    void followRobot(Robot* robot);

private:
    void applyDriveKeys(double elapsed);
};

}  // namespace vandu
