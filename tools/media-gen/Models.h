#pragma once

#include "tools/media-gen/Geometry.h"

namespace vandu::media {

// The robot body. Sub-mesh 3 is the coloured shell that the robot colour
// material replaces; the other parts keep their own materials. Coordinates are
// those of the chassis mesh node, which sits 0.5 above the chassis body.
Model robotModel();
// A wheel around the x axis, radius 2.5, 2 wide, centred at the origin.
Model wheelModel();
// The placement marker: a cone whose tip is at the origin, pointing down;
// meant to be scaled by (0.125, 0.06, 0.125).
Model markerModel();
// The selection ring: a torus in the x-y plane around the z axis, meant to be
// turned flat and scaled by (19, 19, 3).
Model selectionRingModel();
// The maze: walls of a square labyrinth centred at the origin, standing on y = 0.
Model mazeModel();

// Obstacle templates: a crate and a ball centred at the origin, and a ramp
// standing on y = 0.
Model crateModel();
Model ballModel();
Model rampModel();

// Maze dimensions, shared with the terrain so the arena is large enough.
constexpr int kMazeCells = 9;
constexpr double kMazeCellSize = 40.0;
constexpr double kMazeWallThickness = 4.0;
constexpr double kMazeWallHeight = 20.0;

}  // namespace vandu::media
