/*
 * Writes frame statistics, a debug text and a camera caption into named text elements of the
 * engine's overlays, and formats time figures for a debug text. No state is kept here: the caption
 * last shown is read back from the element itself. The update for a render target hands its
 * statistics to the other update, which does the work, and an overlay or element that is not there
 * comes back as false.
 */
#include "render/StatisticsOverlay.h"

#include <OgreException.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <array>
#include <cstdio>

namespace vandu {

namespace {

using Ogre::StringConverter;

Ogre::OverlayElement* element(Ogre::OverlayManager& overlays, const char* name) {
    return overlays.getOverlayElement(name);
}

}  // namespace

bool StatisticsOverlay::update(const Ogre::RenderTarget::FrameStats& stats, const std::string& debugText) {
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays == nullptr) return false;
    // The one place where the engine's exceptions are caught: a missing
    // element ends the update quietly.
    try {
        const std::array<Ogre::OverlayElement*, 4> rates{
            element(*overlays, "Core/AverageFps"), element(*overlays, "Core/CurrFps"),
            element(*overlays, "Core/BestFps"), element(*overlays, "Core/WorstFps")};
        rates[0]->setCaption("Average FPS: " + StringConverter::toString(stats.avgFPS));
        rates[1]->setCaption("Current FPS: " + StringConverter::toString(stats.lastFPS));
        rates[2]->setCaption("Best FPS: " + StringConverter::toString(stats.bestFPS) + " " +
                             StringConverter::toString(stats.bestFrameTime) + " ms");
        rates[3]->setCaption("Worst FPS: " + StringConverter::toString(stats.worstFPS) + " " +
                             StringConverter::toString(stats.worstFrameTime) + " ms");
        // These two are looked up only now, so if one is missing the frame-rate captions above
        // already hold their new text although the result is false.
        element(*overlays, "Core/NumTris")
            ->setCaption("Triangle Count: " + StringConverter::toString(stats.triangleCount));
        element(*overlays, "Core/DebugText")->setCaption(debugText);
    } catch (const Ogre::Exception&) {
        return false;
    }
    return true;
}

std::string StatisticsOverlay::behindText(double seconds) {
    char figure[32];
    // Anything not above zero, NaN included since it fails the comparison, is written as 0.0.
    std::snprintf(figure, sizeof figure, "%.1f", seconds > 0.0 ? seconds : 0.0);
    return std::string("Behind real time: ") + figure + " s";
}

std::string StatisticsOverlay::simulatedText(double seconds, RunSpeed speed) {
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f", seconds > 0.0 ? seconds : 0.0);
    return std::string("Simulated time: ") + figure + " s (" + speedText(speed) + ")";
}

bool StatisticsOverlay::showCameraCaption(const std::string& caption) {
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // Asking first matters because getOverlayElement throws for an unknown name and nothing here
    // catches it.
    if (overlays == nullptr || !overlays->hasOverlayElement("Core/CameraText")) return false;
    Ogre::OverlayElement* text = overlays->getOverlayElement("Core/CameraText");
    // An unchanged caption is left alone, which spares the element laying out its text again.
    if (text->getCaption() != caption) text->setCaption(caption);
    return true;
}

bool StatisticsOverlay::update(const Ogre::RenderTarget* window, const std::string& debugText) {
    if (window == nullptr) return false;
    return update(window->getStatistics(), debugText);
}

}  // namespace vandu
