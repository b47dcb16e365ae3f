#pragma once

#include <functional>
#include <string>

namespace vandu {

class Obstacle;
class Robot;
class SimulationScene;

// Where the controller's requests for the world enter the simulation scene:
// each is one call queued on the listener that runs it. Render thread (the
// scene makes and replaces its listeners there, so the listener is looked up
// now); the call runs in that listener's next frame.

// A call on the scene, queued on its configuration listener (which also
// runs while a robot is driven by hand); nothing without one.
void queueWorldCall(SimulationScene& scene, std::function<void(SimulationScene&)> call);
// A call on a robot or an obstacle of the scene, named by id and looked up
// when the call runs: one that has left the simulation by then is not found,
// and nothing happens.
void queueRobotCall(SimulationScene& scene, const std::string& robotId,
                    std::function<void(SimulationScene&, Robot&)> call);
void queueObstacleCall(SimulationScene& scene, const std::string& obstacleId,
                       std::function<void(SimulationScene&, Obstacle&)> call);

// Hands the robot named by robotId (empty for none) to the listener of the
// active view: with the free camera the configuration listener selects it;
// in manual drive the camera moves to it; while running the camera hops on.
void queueRobotSelection(SimulationScene& scene, const std::string& robotId);

}  // namespace vandu
