#pragma once

#include "render/SceneFrameListener.h"

namespace vandu {

// The listener of the configuration mode: the placement marker follows the
// point of the terrain the free camera looks at, and its queue runs the
// world's requests (render/WorldCommands) that place and remove robots and
// obstacles there.
class SimulationConfListener : public SceneFrameListener {
public:
    explicit SimulationConfListener(SimulationScene& scene);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // Puts "Marker_Node" where the camera's line of sight meets the terrain,
    // or at the ground point nearest to it; nothing while the marker is not
    // shown.
    void trackMarker();
};

}  // namespace vandu
