/*
 * Runs a configuration frame: queued commands first, then the shared camera and world work, and
 * the marker last, so that it lands where the camera looks after this frame's move.
 */
#include "render/SimulationConfListener.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include "render/SimulationScene.h"
#include "render/TerrainView.h"

namespace vandu {

SimulationConfListener::SimulationConfListener(SimulationScene& scene) : SceneFrameListener(scene) {}

bool SimulationConfListener::frameStarted(const Ogre::FrameEvent& event) {
    queue().runPending();
    if (stopped_) return true;
    const bool result = baseFrameStarted(event);
    if (inputEnabled()) trackMarker();
    return result;
}

bool SimulationConfListener::frameEnded(const Ogre::FrameEvent& event) {
    if (stopped_) return true;
    baseFrameEnded(event);
    return true;
}

void SimulationConfListener::trackMarker() {
    Ogre::Entity* marker = scene_.markerEntity();
    // The sight is taken from the free camera's node, so the marker stays put while the keys move
    // another node.
    if (marker == nullptr || !marker->isAttached() || cameraNode() != scene_.playerCameraNode()) return;
    scene_.placeMarkerAtSight();
}

}  // namespace vandu
