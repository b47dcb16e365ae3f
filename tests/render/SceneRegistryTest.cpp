#include "render/SceneRegistry.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include "tests/render/RenderTestEngine.h"

// The registry on a root without a display: views with their scene managers
// and cameras, and which one is current. The viewports are checked with a
// real window in the GUI tests.
namespace vandu {
namespace {

class SceneRegistryTest : public ::testing::Test {
protected:
    SceneRegistryTest() : ogre("scene_registry") {
        registry.setEngine(&ogre.engine().root(), nullptr);
    }

    test::RenderTestEngine ogre;
    SceneRegistry registry;
};

TEST_F(SceneRegistryTest, ViewsHaveTheirSceneTypeAndPlayerCam) {
    ASSERT_TRUE(registry.addView(0));
    ASSERT_TRUE(registry.addView(1));
    ASSERT_NE(registry.sceneManager(0), nullptr);
    ASSERT_NE(registry.sceneManager(1), nullptr);
    EXPECT_NE(registry.sceneManager(0), registry.sceneManager(1));
    EXPECT_EQ(registry.sceneManager(0)->getTypeName(), "DefaultSceneManager");
    // The octree type is registered when the root is initialised, which
    // needs a render system: here scene 1 falls back to the generic type (the
    // GUI tests see the octree one).
    EXPECT_EQ(registry.sceneManager(1)->getTypeName(), "DefaultSceneManager");
    for (int n : {0, 1}) {
        EXPECT_TRUE(registry.sceneManager(n)->hasCamera("PlayerCam"));
        EXPECT_EQ(&registry.view(n)->camera(), registry.sceneManager(n)->getCamera("PlayerCam"));
    }
    EXPECT_EQ(registry.current(), nullptr);
    EXPECT_EQ(registry.view(2), nullptr);
    EXPECT_EQ(registry.sceneManager(2), nullptr);
}

TEST_F(SceneRegistryTest, SwitchToSetsCurrentViewAndSceneManager) {
    registry.addView(0);
    registry.addView(1);
    Ogre::Root& root = ogre.engine().root();
    registry.switchTo(1);
    EXPECT_EQ(registry.current(), registry.view(1));
    EXPECT_EQ(root._getCurrentSceneManager(), registry.sceneManager(1));
    registry.switchTo(0);
    EXPECT_EQ(registry.current(), registry.view(0));
    EXPECT_EQ(root._getCurrentSceneManager(), registry.sceneManager(0));
    // A number without a view leaves nothing current.
    registry.switchTo(7);
    EXPECT_EQ(registry.current(), nullptr);
    EXPECT_EQ(root._getCurrentSceneManager(), nullptr);
    registry.switchTo(1);
    EXPECT_EQ(registry.current(), registry.view(1));
    EXPECT_EQ(root._getCurrentSceneManager(), registry.sceneManager(1));
}

TEST_F(SceneRegistryTest, ClearSceneKeepsTheCamera) {
    registry.addView(0);
    Ogre::SceneManager& scene = *registry.sceneManager(0);
    scene.getRootSceneNode()->createChildSceneNode("Robo_Conf_Node");
    registry.clearScene(0);
    EXPECT_FALSE(scene.hasSceneNode("Robo_Conf_Node"));
    EXPECT_TRUE(scene.hasCamera("PlayerCam"));
    registry.clearScene(5);  // no view: nothing to do
}

TEST_F(SceneRegistryTest, ClearRemovesViewsAndTheirSceneManagers) {
    registry.addView(0);
    registry.addView(1);
    registry.switchTo(1);
    const std::string name = registry.sceneManager(1)->getName();
    registry.clear();
    EXPECT_EQ(registry.current(), nullptr);
    EXPECT_EQ(registry.view(1), nullptr);
    EXPECT_FALSE(ogre.engine().root().hasSceneManager(name));
    EXPECT_EQ(ogre.engine().root()._getCurrentSceneManager(), nullptr);
}

TEST(SceneRegistryWithoutRootTest, AddViewFails) {
    SceneRegistry registry;
    EXPECT_FALSE(registry.addView(0));
    registry.switchTo(0);
    EXPECT_EQ(registry.current(), nullptr);
}

}  // namespace
}  // namespace vandu
