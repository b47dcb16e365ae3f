#pragma once

#include "model/RunSpeed.h"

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
    // The debug line of the simulation view: how many seconds of real time
    // the physics has let go by unsimulated (it catches up a bounded time
    // per frame), e.g. "Behind real time: 2.5 s".
    static std::string behindText(double seconds);
    // Whether a run that is that many seconds behind shows it: from a
    // tenth of a second on (the figure shows one decimal).
    static bool shownBehind(double seconds) { return seconds >= 0.05; }
    // The debug line of a run on simulated time: its lockstep clock and its
    // speed, e.g. "Simulated time: 12.34 s (2x)".
    static std::string simulatedText(double seconds, RunSpeed speed);
    // The caption of "Core/CameraText": whose camera the view shows. False
    // when the overlay has no such element (nothing else happens then).
    static bool showCameraCaption(const std::string& caption);
};

}  // namespace vandu
