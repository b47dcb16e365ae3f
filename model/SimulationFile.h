#pragma once

#include <memory>
#include <string>

namespace vandu {

class MessageSink;
class Simulation;

// Writes the simulation's project file; the old file at path stays whole
// when writing fails, which returns false.
bool saveSimulation(const Simulation& simulation, const std::string& path);

// Reads a project file into a new simulation whose robots have no sensors
// yet and ids from the current second on. Tells messages about every
// problem; null (after "The Document is not valid.") when the file holds no
// document.
std::unique_ptr<Simulation> readSimulation(const std::string& path, MessageSink& messages);

}  // namespace vandu
