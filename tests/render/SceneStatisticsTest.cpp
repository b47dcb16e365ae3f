/*
 * Feeds fixed frame figures to the static overlay update and reads the captions back through
 * Ogre's global overlay manager. The captions are shared state, so a test that counts them blanks
 * them first. The last test leaves the captions alone and checks how the physics stepper limits
 * one very long frame and how the time left over is put into words.
 */
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <map>

#include "physics/FixedStepper.h"
#include "physics/PhysicsScene.h"
#include "physics/RigidBody.h"
#include "physics/RobotVehicle.h"
#include "render/StatisticsOverlay.h"
#include "tests/render/SimulationSceneFixture.h"

namespace vandu::test {
namespace {

const char* const elementNames[] = {"Core/AverageFps", "Core/CurrFps", "Core/BestFps",
                                    "Core/WorstFps",   "Core/NumTris", "Core/DebugText"};

class SceneStatisticsTest : public SimulationSceneFixture {
protected:
    // 12.5 and 5.5 have exact binary forms, so the captions show them without a rounding tail. The
    // rest of the struct stays zeroed.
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

    // Elements that do not exist are left out of the map, since asking the manager for an unknown
    // name throws. A removed element therefore counts neither as set nor as empty.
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

    // The element leaves its parent before it is destroyed, so the container keeps no child that
    // is gone. The name must exist.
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
    // The removals add up, from the end of the table backwards. Without the debug text five
    // captions are set; with the triangle count gone too, four; with the worst rate gone as well,
    // three elements remain and none is set.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.missing);
        removeElement(each.missing);
        // Captions set in the round before would be counted again.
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

TEST_F(SceneStatisticsTest, AStalledFrameCatchesUpATenthOfASecondAndTellsHowFarItIsBehind) {
    const FixedStepper* stepper = scene->physics()->stepper();
    ASSERT_NE(stepper, nullptr);
    // 200 above the ground, so nothing ends the fall during the frame.
    Robot& robot = addPlacedRobot(500, 500, 200);
    const double start = vehicleOf(robot)->chassis().position().y;
    EXPECT_TRUE(frame(3.0));
    // Of 3.0 s only 0.1 s is stepped, which leaves 2.9 s.
    EXPECT_NEAR(stepper->behindTime(), 2.9, 1e-6);
    // Falling for a tenth of a second, not for three.
    const double fallen = start - vehicleOf(robot)->chassis().position().y;
    EXPECT_GT(fallen, 0.0);
    // The bound is the fall of 0.2 s, about 0.196. A tenth of a second gives about 0.05, three
    // seconds about 44.
    EXPECT_LT(fallen, 0.5 * 9.81 * 0.2 * 0.2);
    EXPECT_EQ(StatisticsOverlay::behindText(stepper->behindTime()), "Behind real time: 2.9 s");
    EXPECT_EQ(StatisticsOverlay::behindText(0.0), "Behind real time: 0.0 s");
}

}  // namespace
}  // namespace vandu::test
