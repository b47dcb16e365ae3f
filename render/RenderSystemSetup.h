#pragma once

#include "render/RenderConfiguration.h"

namespace Ogre {
class Root;
}

namespace vandu {

// The render system choices of the engine: its current render system, and
// every available one in the engine's order with its options sorted by name.
RenderConfiguration readRenderConfiguration(Ogre::Root& root);

// Makes the configuration's chosen render system (by name) the engine's and
// sets the chosen system's options on it, in list order. False when the
// engine has no render system of that name, or when the 3D view already
// runs on another one (a render system cannot be swapped under a live
// window; the choice then waits for "ogre.cfg" and the next start). Options
// the render system refuses are logged and skipped.
bool applyRenderConfiguration(Ogre::Root& root, const RenderConfiguration& configuration, bool windowExists);

}  // namespace vandu
