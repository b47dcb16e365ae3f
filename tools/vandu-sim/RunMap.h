#pragma once

#include "world/RunRecord.h"

#include <string>
#include <vector>

namespace vandu::sim {

class SimWorld;

// Writes the top view of a run as SVG: the terrain shaded by height, the
// maze's walls and the obstacles' outlines, each robot's path as a line in
// its colour with its start (ring) and end (dot) marked, a scale bar and a
// legend. The view covers where the robots went and the obstacles stand.
// False with error when the file cannot be written.
bool writeRunMap(SimWorld& world, const std::vector<Track>& tracks, const std::string& path, std::string& error);

// The colour a robot's path is drawn in: its own when it has one, else one
// of a fixed set by its place in the list.
std::string trackColour(std::size_t index, float r, float g, float b);

}  // namespace vandu::sim
