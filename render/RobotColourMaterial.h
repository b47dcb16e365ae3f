#pragma once

#include <string>

#include <OgreMaterial.h>

namespace vandu {

// A robot's colour is drawn with a material of its own, named after the
// colour: "roboColour_rgb_" and the three components in the engine's default
// number format with nothing between them ((1, 1, 0) gives
// "roboColour_rgb_110", (0.5, 0.25, 1) "roboColour_rgb_0.50.251").
std::string robotColourMaterialName(float r, float g, float b);

// The colour's material if it exists, else null. Places that only show a
// colour chosen earlier look it up and never make it.
Ogre::MaterialPtr findRobotColourMaterial(float r, float g, float b);

// The colour's material, made when missing in the default resource group
// with diffuse (r, g, b, 1), ambient 0.5 grey and no specular. Choosing the
// same colour again reuses it.
Ogre::MaterialPtr robotColourMaterial(float r, float g, float b);

}  // namespace vandu
