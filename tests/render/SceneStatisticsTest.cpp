#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <map>

#include "render/StatisticsOverlay.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

const char* const elementNames[] = {"Core/AverageFps", "Core/CurrFps", "Core/BestFps",
                                    "Core/WorstFps",   "Core/NumTris", "Core/DebugText"};

class SceneStatisticsTest : public SimulationSceneFixture {
protected:
    static Ogre::RenderTarget::FrameStats sample() {
        Ogre::RenderTarget::FrameStats stats{};
        stats.avgFPS = 12.5f;
        stats.lastFPS = 30.0f;
        stats.bestFPS = 60.0f;
        stats.worstFPS = 5.5f;
        stats.bestFrameTime = 16;
        stats.worstFrameTime = 181;
        stats.triangleCount = 1234;
        return stats;
    }

    static std::map<std::string, std::string> captions() {
        std::map<std::string, std::string> shown;
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        for (const char* name : elementNames) {
            if (overlays.hasOverlayElement(name)) shown[name] = overlays.getOverlayElement(name)->getCaption();
        }
        return shown;
    }

    static void clearCaptions() {
        for (const auto& [name, caption] : captions()) {
            Ogre::OverlayManager::getSingleton().getOverlayElement(name)->setCaption("");
        }
    }

    static void removeElement(const std::string& name) {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        Ogre::OverlayElement* element = overlays.getOverlayElement(name);
        if (Ogre::OverlayContainer* parent = element->getParent()) parent->removeChild(name);
        overlays.destroyOverlayElement(name);
    }
};

TEST_F(SceneStatisticsTest, CaptionsShowTheFrameStatistics) {
    ASSERT_TRUE(StatisticsOverlay::update(sample(), "debug text"));
    const std::map<std::string, std::string> expected{
        {"Core/AverageFps", "Average FPS: 12.5"},  {"Core/CurrFps", "Current FPS: 30"},
        {"Core/BestFps", "Best FPS: 60 16 ms"},    {"Core/WorstFps", "Worst FPS: 5.5 181 ms"},
        {"Core/NumTris", "Triangle Count: 1234"}, {"Core/DebugText", "debug text"},
    };
    EXPECT_EQ(captions(), expected);
}

TEST_F(SceneStatisticsTest, AMissingElementEndsTheUpdateQuietlyAtThatElement) {
    struct Case {
        const char* missing;
        int captionsSet;  // of the remaining elements, in table order
    };
    // The four frame-rate elements are all looked up before any is set.
    const Case cases[] = {{"Core/DebugText", 5}, {"Core/NumTris", 4}, {"Core/WorstFps", 0}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.missing);
        removeElement(each.missing);
        clearCaptions();
        EXPECT_FALSE(StatisticsOverlay::update(sample(), "debug text"));
        int set = 0;
        for (const auto& [name, caption] : captions()) set += caption.empty() ? 0 : 1;
        EXPECT_EQ(set, each.captionsSet);
    }
}

TEST_F(SceneStatisticsTest, TheSceneShowsTheStatisticsOverlay) {
    Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().getByName("VanduMain/Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    // Without a render window there are no statistics to show, and no harm.
    clearCaptions();
    EXPECT_TRUE(frame(0.02));
    for (const auto& [name, caption] : captions()) EXPECT_EQ(caption, "") << name;
}

}  // namespace
}  // namespace vandu::test
