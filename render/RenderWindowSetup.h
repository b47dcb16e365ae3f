#pragma once

namespace Ogre {
class RenderWindow;
}

namespace vandu {

class RenderEngine;
class RenderPanel;
class RenderThread;
class SceneRegistry;

// Makes the 3D view inside the render panel (GUI thread, after the frame is
// shown and laid out). The OGRE work runs on the render thread while the
// GUI thread waits, in this order: initialise the root without a window
// ("OGRE Render Window"); create the render window "VANDU Simulation Window"
// as a child of the panel's native window at the panel's size, and make it
// active; give the registry the root and the window and add views 0 and 1;
// five default texture mipmaps and all resource groups initialised.
// Returns the render window, or null (the reason is in the log).
Ogre::RenderWindow* createRenderWindow(RenderEngine& engine, RenderThread& thread, SceneRegistry& registry,
                                       RenderPanel& panel);

}  // namespace vandu
