#pragma once

#include "model/Obstacle.h"
#include "model/RobotSettings.h"
#include "model/WorldSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace vandu {

class MessageSink;
class Simulation;

// What a project file keeps of a simulation, copied out of it: the world,
// each robot's settings and the placed obstacles, in list order. The copy is
// taken where nothing changes the simulation (between two frames) and then
// written at leisure, without holding anything the frames need.
struct SimulationSnapshot {
    std::unique_ptr<WorldSettings> world;
    std::vector<std::unique_ptr<RobotSettings>> robots;
    std::vector<Obstacle> obstacles;
};

// The copy of the simulation as it is now. The caller keeps frames from
// changing it meanwhile (robot start positions and obstacle positions are
// written by the render thread).
SimulationSnapshot snapshotOf(const Simulation& simulation);

// Writes the project file; the old file at path stays whole when writing
// fails, which returns false.
bool saveSimulation(const SimulationSnapshot& snapshot, const std::string& path);
// The same for a simulation that nothing else changes meanwhile.
bool saveSimulation(const Simulation& simulation, const std::string& path);

// Reads a project file into a new simulation whose robots have no sensors
// yet and ids from the current second on. Tells messages about every
// problem; null (after "The Document is not valid.") when the file holds no
// document.
std::unique_ptr<Simulation> readSimulation(const std::string& path, MessageSink& messages);

}  // namespace vandu
