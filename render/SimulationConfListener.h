#pragma once

#include "render/SceneFrameListener.h"

namespace vandu {

class Obstacle;
class Robot;

// The listener of the configuration mode: the placement marker follows the
// point of the terrain the free camera looks at, and the commands place and
// remove robots and obstacles there.
class SimulationConfListener : public SceneFrameListener {
public:
    explicit SimulationConfListener(SimulationScene& scene);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // The commands, in slot order; render thread, from the queue.
    void placeRobot(Robot& robot);
    void removeRobot(Robot& robot);
    void placeObstacle(Obstacle& obstacle);
    void selectRobot(Robot* robot);
    void updateRobotPhysicsAction(Robot& robot);
    void setGravity(double x, double y, double z);
    void buildRobots();
    void buildObstacles();

    // Puts "Marker_Node" where the camera's line of sight meets the terrain,
    // or at the ground point nearest to it; nothing while the marker is not
    // shown.
    void trackMarker();
};

}  // namespace vandu
