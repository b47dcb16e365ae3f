// The scenes in a real render window on a real X server (Xvfb, started by
// the test command) with Mesa's software OpenGL, for both GL render systems:
// the simulation view with sky, terrain and a placed robot, and the robot
// configuration studio with a recoloured robot, checked at known places of a
// screenshot of the screen (no golden image). Screenshots stay in the test's
// folder.
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <wx/window.h>

#include <string>

#include "model/Robot.h"
#include "render/MainFrameListener.h"
#include "render/RobotConfScene.h"
#include "render/SimulationScene.h"
#include "render/TerrainView.h"
#include "tests/render/StudioWindowRig.h"
#include "tests/support/FileLines.h"

namespace vandu::test {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// How many pixels of the panel's rectangle [x0, x1) x [y0, y1) pass.
template <typename Test>
int countPixels(const Screenshot& shot, const wxPoint& origin, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c;
            shot.at(origin.x + x, origin.y + y, c.r, c.g, c.b);
            n += test(c) ? 1 : 0;
        }
    return n;
}

bool isYellow(const Rgb& c) { return c.r > 120 && c.g > 120 && c.b < c.r / 2 && c.b < c.g / 2; }
bool isMagenta(const Rgb& c) { return c.r > 100 && c.b > 100 && c.g < c.r / 2 && c.g < c.b / 2; }
bool isBlack(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

class StudioWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string tag = std::string(GetParam()) == StudioWindowRig::gl3Plus ? "gl3plus" : "gl";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = VANDU_RENDER_TEST_DIR "/studio_window_" + tag + "_" + name;
        std::string error;
        ASSERT_TRUE(rig_.open(folder_, GetParam(), error)) << error;
    }
    void TearDown() override { rig_.close(); }

    // The average colour of the panel's rectangle.
    Rgb average(const Screenshot& shot, int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        const wxPoint origin = rig_.panel()->GetScreenPosition();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int cr, cg, cb;
                shot.at(origin.x + x, origin.y + y, cr, cg, cb);
                r += cr, g += cg, b += cb, ++n;
            }
        return n == 0 ? Rgb{} : Rgb{int(r / n), int(g / n), int(b / n)};
    }

    int logLines(const std::string& text) const {
        return testing::countContaining(testing::readLines(rig_.log()), text);
    }

    std::string folder_;
    StudioWindowRig rig_;
};

// The free camera low over the arena looks at a robot placed in front of
// it, inside the maze: sky above the horizon, the terrain's hills and floor
// below, the robot's yellow shell in the middle.
TEST_P(StudioWindowTest, SimulationViewShowsSkyTerrainAndAPlacedRobot) {
    const double x = 3000, z = 2900;
    float radius = 0;
    ASSERT_TRUE(rig_.onRenderThread([&] {
        Robot& robot = rig_.placeRobot(x, z, 3);
        Ogre::Entity* body = rig_.scene().sceneManager()->getEntity(robot.id() + "_Entity");
        radius = body->getBoundingRadius();
        Ogre::SceneNode* eye = rig_.scene().playerCameraNode();
        eye->setPosition(Ogre::Real(x), Ogre::Real(rig_.groundAt(x, z) + 2.2 * radius), Ogre::Real(z + 5 * radius));
        eye->lookAt(Ogre::Vector3(Ogre::Real(x), Ogre::Real(rig_.groundAt(x, z) + radius), Ogre::Real(z)),
                    Ogre::Node::TS_WORLD);
    }));
    ASSERT_GT(radius, 0);
    ASSERT_TRUE(rig_.start());
    ASSERT_TRUE(rig_.waitFrames(12));

    Screenshot shot;
    ASSERT_TRUE(shot.take(folder_ + "/simulation.png"));
    const wxSize size = rig_.panel()->GetClientSize();
    const wxPoint origin = rig_.panel()->GetScreenPosition();
    const int w = size.GetWidth(), h = size.GetHeight();

    // Sky: the top band, bright and blue, like the cloud picture.
    const Rgb sky = average(shot, 0, 0, w, h / 8);
    EXPECT_GT(sky.b, 120) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, sky.r) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    // Terrain: the grassy hills just under the horizon, green, and the
    // arena's grey floor below the robot, lit, with no hole to the black
    // background anywhere down there.
    const Rgb hills = average(shot, w / 4, h * 14 / 100, w * 3 / 4, h * 20 / 100);
    EXPECT_GT(hills.g, hills.r + 20) << "hills " << hills.r << "," << hills.g << "," << hills.b;
    EXPECT_GT(hills.g, hills.b + 20) << "hills " << hills.r << "," << hills.g << "," << hills.b;
    const Rgb floor = average(shot, w * 45 / 100, h * 92 / 100, w * 55 / 100, h);
    EXPECT_GT(floor.r, 80) << "floor " << floor.r << "," << floor.g << "," << floor.b;
    EXPECT_LT(std::abs(floor.r - floor.b), 40) << "grey floor " << floor.r << "," << floor.g << "," << floor.b;
    EXPECT_EQ(countPixels(shot, origin, 0, h / 8, w, h, isBlack), 0) << "no hole in the ground";
    // The robot: its yellow shell in the middle of the view, nowhere near
    // the edges.
    EXPECT_GT(countPixels(shot, origin, w * 3 / 8, h * 3 / 8, w * 5 / 8, h * 5 / 8, isYellow), 300);
    EXPECT_EQ(countPixels(shot, origin, 0, 0, w / 8, h, isYellow), 0);
    EXPECT_EQ(logLines("Rendering stopped"), 0);
}

// The studio in scene 0: the robot turned before the camera between two
// lights on the studio's backdrop, in the colour chosen for it.
TEST_P(StudioWindowTest, StudioShowsTheRobotInItsChosenColour) {
    ASSERT_TRUE(rig_.onRenderThread([&] { rig_.setSelectedRobot(&rig_.simulation()->addRobot()); }));
    ASSERT_TRUE(rig_.start());
    ASSERT_TRUE(rig_.onRenderThread([&] {
        rig_.mainListener().toggleView();  // to the studio
        rig_.studio().changeRobotColour(rig_.selectedRobot()->id(), 1, 0, 1);
    }));
    ASSERT_TRUE(rig_.waitFrames(12));

    Screenshot shot;
    ASSERT_TRUE(shot.take(folder_ + "/studio.png"));
    const wxSize size = rig_.panel()->GetClientSize();
    const wxPoint origin = rig_.panel()->GetScreenPosition();
    const int w = size.GetWidth(), h = size.GetHeight();
    EXPECT_GT(countPixels(shot, origin, w / 4, h / 4, w * 3 / 4, h * 3 / 4, isMagenta), 500) << "the shell";
    EXPECT_EQ(countPixels(shot, origin, 0, 0, w, h / 10, isBlack), 0) << "the backdrop, not the empty view";
    EXPECT_EQ(countPixels(shot, origin, 0, 0, w, h, isYellow), 0) << "no trace of the old colour";
    EXPECT_EQ(logLines("RobotConfScene::create()"), 1);
    EXPECT_EQ(logLines("RobotConfScene::addListener"), 1);
    EXPECT_EQ(logLines("Rendering stopped"), 0);
}

INSTANTIATE_TEST_SUITE_P(GlRenderSystems, StudioWindowTest,
                         ::testing::Values(StudioWindowRig::legacyGl, StudioWindowRig::gl3Plus),
                         [](const ::testing::TestParamInfo<const char*>& paramInfo) {
                             return std::string(paramInfo.param) == StudioWindowRig::gl3Plus ? "GL3Plus" : "GL";
                         });

}  // namespace
}  // namespace vandu::test
