#pragma once

#include <string>

#include "model/RenderSide.h"

namespace vandu {

class SimulationScene;

// Where the controller's world commands and robot selections enter the
// simulation scene. Render thread: the target listener is looked up now,
// while the robot or obstacle a command names is looked up by id when the
// command runs. A robot that has left the simulation by then (or an obstacle
// that is gone) is not found, and the command does nothing.
void queueWorldCommand(SimulationScene& scene, const WorldCommand& command);

// Hands the robot named by robotId (empty for none) to the listener of the
// active view: with the free camera the configuration listener selects it;
// in manual drive the camera moves to it; while running the camera hops on.
void queueRobotSelection(SimulationScene& scene, const std::string& robotId);

}  // namespace vandu
