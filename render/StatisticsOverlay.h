#pragma once

#include <OgreRenderTarget.h>

#include <string>

namespace vandu {

// The frame statistics of the "VanduMain/Overlay" overlay: average, current,
// best and worst frames per second, the triangle count and a debug text,
// each in its "Core/..." text element. Render thread.
class StatisticsOverlay {
public:
    // Sets the captions from the statistics. The four frame-rate elements are
    // looked up before any caption is set; a missing element ends the update
    // there without an error. True when every caption was set.
    static bool update(const Ogre::RenderTarget::FrameStats& stats, const std::string& debugText);
    // The same with the statistics of a render window (none: nothing).
    static bool update(const Ogre::RenderTarget* window, const std::string& debugText);
};

}  // namespace vandu
