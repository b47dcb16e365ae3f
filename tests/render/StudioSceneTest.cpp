// The robot configuration studio, its listener, the robot colour materials
// and the logo scene, on OGRE without a render system: the media folder's
// meshes and materials, the program's log.
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <memory>
#include <string>

#include "model/Robot.h"
#include "render/InputState.h"
#include "render/LogoScene.h"
#include "render/RobotColourMaterial.h"
#include "render/RobotConfListener.h"
#include "render/RobotConfScene.h"
#include "render/SceneController.h"
#include "tests/render/StudioTestEngine.h"

namespace vandu::test {
namespace {

// The controller's side as the studio sees it: a selected robot or none.
struct SelectedRobot : SceneController {
    // The stub has no simulation behind it, so these tests cover only studio code that manages
    // without one.
    Simulation* simulation() override { return nullptr; }
    Robot* selectedRobot() override { return robot; }
    // Only the pointer is stored. The robot stays with whoever made it and must outlive its
    // selection.
    void setSelectedRobot(Robot* r) override { robot = r; }
    void robotRemoved(Robot*) override {}
    void resizeRenderWindow() override {}
    void removeAllRobots() override {}
    // Not owned. The StudioTest tests point it at the robot their fixture's unique_ptr holds; null
    // means nothing is selected.
    Robot* robot = nullptr;
};

// One row of the naming test: the three colour channels and the material name they must give.
struct ColourName {
    float r, g, b;
    const char* name;
};

// The name is the prefix followed by the three channels with no separator, each printed with at
// most six significant digits. So 0.5, 0.25 and 1 become "0.5", "0.25" and "1", joined as
// 0.50.251, and 0.123456789 is rounded to 0.123457 before the two ones follow it. The media
// folder's material for the default colour is found by such a name, so a change of number format
// would break that lookup too.
TEST(RobotColourMaterialTest, NamesFollowTheEnginesNumberFormat) {
    const ColourName cases[] = {
        {1, 1, 0, "roboColour_rgb_110"},
        {0.5f, 0.25f, 1, "roboColour_rgb_0.50.251"},
        {0, 0, 0, "roboColour_rgb_000"},
        {1.0f / 3, 0.1f, 0.75f, "roboColour_rgb_0.3333330.10.75"},
        {0.123456789f, 1, 1, "roboColour_rgb_0.12345711"},
        {-1, -1, -1, "roboColour_rgb_-1-1-1"},
    };
    for (const ColourName& c : cases) EXPECT_EQ(robotColourMaterialName(c.r, c.g, c.b), c.name);
}

// Counts by walking the manager's iterator, so resources declared by the media scripts are
// included. Callers should compare two counts and not expect an absolute number.
std::size_t countResources(Ogre::ResourceManager& manager) {
    std::size_t count = 0;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext()) ++count;
    return count;
}

// One frame of the registered frame listeners (no render system to draw).
void runFrameListeners(Ogre::Root& root) {
    // The braces zero the whole event, so the frame length set below is the only time a listener
    // sees. Handing the event over explicitly keeps OGRE from filling in measured times, which
    // would differ from run to run.
    Ogre::FrameEvent event{};
    event.timeSinceLastFrame = 0.02f;
    root._fireFrameStarted(event);
    root._fireFrameEnded(event);
}

// Sets up an engine named after the running test and a studio on top of it, but builds no scene.
// Each test first chooses its robot and then calls create() itself, because some need an unusual
// robot or none at all.
class StudioTest : public ::testing::Test {
protected:
    StudioTest()
        : engine_(VANDU_RENDER_TEST_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          scene_(engine_.root(), nullptr, engine_.registry(), controller_, input_) {}

    // Looks the scene manager up on each call instead of keeping a pointer. It must exist, as the
    // result is dereferenced without a check.
    Ogre::SceneManager& scene0() { return *engine_.registry().sceneManager(0); }
    // A default robot, selected, shown in the studio.
    void showDefaultRobot() {
        // The id matters beyond identity: entity names start with it, such as
        // 1700000000_Conf_Entity, and the tests look entities up by those names.
        robot_ = std::make_unique<Robot>("1700000000", false);
        // The selection has to be in place before showConfiguredRobot(), which takes no robot
        // argument and returns false when none is selected.
        controller_.robot = robot_.get();
        scene_.create();
        // A fatal assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a robot
        // that was never shown.
        ASSERT_TRUE(scene_.showConfiguredRobot());
    }
    // The part of the body that carries the robot's colour. Use it only once the body entity is
    // shown, since OGRE's getEntity throws for an unknown name.
    Ogre::SubEntity* colourPart() {
        return scene0().getEntity(robot_->id() + "_Conf_Entity")->getSubEntity(RobotConfScene::colourSubEntity);
    }

    // The order of these members matters. scene_ is constructed from engine_, controller_ and
    // input_, so they must be declared before it, and destruction in reverse order takes the scene
    // down while they still exist.
    StudioTestEngine engine_;
    SelectedRobot controller_;
    InputState input_;
    RobotConfScene scene_;
    std::unique_ptr<Robot> robot_;
};

TEST_F(StudioTest, CreateBuildsLightsAndSkyOfSceneZero) {
    scene_.create();
    EXPECT_EQ(scene_.sceneManager(), &scene0());
    EXPECT_EQ(scene_.camera(), &engine_.registry().view(0)->camera());
    EXPECT_EQ(scene0().getAmbientLight(), Ogre::ColourValue(0.25f, 0.25f, 0.25f, 1));
    const struct {
        const char* name;
        Ogre::Vector3 position;
    } lights[] = {{"SpotBack", {0, 50, -50}}, {"SpotFront", {0, 50, 50}}};
    for (const auto& expected : lights) {
        // Fatal on purpose: getLight() throws for an unknown name, which would hide which light is
        // missing.
        ASSERT_TRUE(scene0().hasLight(expected.name)) << expected.name;
        Ogre::Light* light = scene0().getLight(expected.name);
        EXPECT_EQ(light->getType(), Ogre::Light::LT_POINT);
        // The derived position includes the parent node's transform, so the check holds whether
        // the offset sits on the light or on its node.
        EXPECT_EQ(light->getDerivedPosition(true), expected.position) << expected.name;
    }
    EXPECT_TRUE(scene0().isSkyDomeEnabled());
    EXPECT_EQ(scene0().getSkyDomeGenParameters().skyDomeCurvature, 50);
    EXPECT_EQ(scene0().getSkyDomeGenParameters().skyDomeTiling, 8);
    EXPECT_EQ(scene0().getSkyDomeGenParameters().skyDomeDistance, 4000);
    EXPECT_EQ(scene0().getSkyDomeGenParameters().skyDomeXSegments, 16);
    EXPECT_EQ(scene0().getSkyDomeGenParameters().skyDomeYSegments, 16);
    EXPECT_EQ(engine_.countLines("RobotConfScene::create()"), 1);
    EXPECT_EQ(engine_.countLines("createScene done"), 1);
    EXPECT_EQ(engine_.countContaining("sky"), 0) << "the sky material is there";
}

// The focus is the render panel's, whenever the studio's listener was made:
// one made while the view has the focus turns the robot at once, and stops
// when the focus goes.
TEST_F(StudioTest, TheListenerFollowsTheFocusTheViewHasWhenItIsMade) {
    ASSERT_NO_FATAL_FAILURE(showDefaultRobot());
    // The focus is set before the listener is made, so no later focus change can switch the
    // listener on. It has to pick up the present state when it is created.
    input_.setFocused(true);
    scene_.addListener();
    RobotConfListener* listener = scene_.listener();
    ASSERT_NE(listener, nullptr);
    Ogre::FrameEvent event{};
    event.timeSinceLastFrame = 0.02f;
    const Ogre::Quaternion start = scene_.robotNode()->getOrientation();
    input_.keyDown(KC_RIGHT);
    listener->frameStarted(event);
    const Ogre::Quaternion turned = scene_.robotNode()->getOrientation();
    // The tolerance is a thousandth of the 0.01 radian that one frame turns the robot, so a single
    // turn shows clearly while float rounding does not.
    EXPECT_FALSE(turned.equals(start, Ogre::Radian(1e-5f))) << "turned in the first frame";

    input_.setFocused(false);
    // Pressed again after the focus went, so that the robot standing still does not depend merely
    // on the earlier press having been dropped.
    input_.keyDown(KC_RIGHT);
    listener->frameStarted(event);
    EXPECT_TRUE(scene_.robotNode()->getOrientation().equals(turned, Ogre::Radian(1e-5f)));
    scene_.removeListener();
}

TEST_F(StudioTest, WithoutASelectedRobotNothingIsShown) {
    scene_.create();
    EXPECT_FALSE(scene_.showConfiguredRobot());
    EXPECT_FALSE(scene0().hasSceneNode(RobotConfScene::robotNodeName));
    EXPECT_EQ(scene_.robotNode(), nullptr);
    // The lights come from create(), so they stay even when there is no robot to show.
    EXPECT_TRUE(scene0().hasLight("SpotFront"));
}

TEST_F(StudioTest, DefaultRobotStandsTurnedWithItsFourWheelsBeforeTheCamera) {
    ASSERT_NO_FATAL_FAILURE(showDefaultRobot());
    Ogre::SceneNode* node = scene_.robotNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "Robo_Conf_Node");
    EXPECT_EQ(node->getParentSceneNode(), scene0().getRootSceneNode());
    EXPECT_EQ(node->getPosition(), Ogre::Vector3::ZERO);
    // A yaw of 10/13 of a half turn, about 138.5 degrees, then a pitch of 30 degrees about the
    // robot's own, already yawed X axis. Swapping the factors would give a different pose.
    const Ogre::Quaternion turned = Ogre::Quaternion(Ogre::Radian(10 * Ogre::Math::PI / 13), Ogre::Vector3::UNIT_Y) *
                                    Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI / 6), Ogre::Vector3::UNIT_X);
    EXPECT_TRUE(node->getOrientation().equals(turned, Ogre::Radian(1e-5f)));

    Ogre::Entity* body = scene0().getEntity("1700000000_Conf_Entity");
    EXPECT_EQ(body->getParentSceneNode(), node);
    EXPECT_EQ(body->getMesh()->getName(), "Robot.mesh");
    EXPECT_EQ(scene_.robotEntity(), body);
    // Only the wheel nodes count here. The body entity is attached to the robot node as an object
    // and is no child node.
    ASSERT_EQ(node->numChildren(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_TRUE(scene0().hasSceneNode("Wheel" + number + "_Node")) << i;
        Ogre::SceneNode* wheel = scene0().getSceneNode("Wheel" + number + "_Node");
        EXPECT_EQ(wheel->getParentSceneNode(), node);
        const Vector3f& p = robot_->settings().wheels[std::size_t(i)].position;
        // The wheel nodes hang below the robot node, so the positions from the settings are used
        // as they are and the robot's turn is not part of them.
        EXPECT_EQ(wheel->getPosition(), Ogre::Vector3(p.x, p.y, p.z)) << i;
        Ogre::Entity* entity = scene0().getEntity("1700000000_Wheel" + number + "_Entity");
        EXPECT_EQ(entity->getParentSceneNode(), wheel);
        EXPECT_EQ(entity->getMesh()->getName(), "Wheel.mesh");
    }
    // The four wheels stand apart: the settings' positions, not one spot.
    EXPECT_NE(scene0().getSceneNode("Wheel0_Node")->getPosition(), scene0().getSceneNode("Wheel3_Node")->getPosition());

    Ogre::Camera* camera = scene_.camera();
    EXPECT_TRUE(camera->getDerivedPosition().positionEquals(Ogre::Vector3(0, 0, -30), 1e-4f));
    // An OGRE camera looks along negative Z by default. Standing at z = -30 it has to be turned
    // round to face the robot at the origin.
    EXPECT_TRUE(camera->getDerivedDirection().directionEquals(Ogre::Vector3::UNIT_Z, Ogre::Radian(1e-4f)));
    EXPECT_EQ(camera->getNearClipDistance(), 1);
    // The default colour's material comes with the media: the shell shows it.
    EXPECT_EQ(colourPart()->getMaterialName(), "roboColour_rgb_110");
}

TEST_F(StudioTest, ChosenColourMakesItsMaterialOnceAndBecomesTheRobotsColour) {
    ASSERT_NO_FATAL_FAILURE(showDefaultRobot());
    auto& materials = Ogre::MaterialManager::getSingleton();
    // The material must not exist yet, or finding it later would not prove that the colour change
    // made it.
    ASSERT_FALSE(materials.resourceExists("roboColour_rgb_0.50.251"));
    // An alpha other than 1, so the comparison of the settings below shows that choosing a colour
    // sets alpha back to 1.
    robot_->settings().colour.a = 0.3f;
    scene_.changeRobotColour(robot_->id(), 0.5f, 0.25f, 1);

    Ogre::MaterialPtr material = materials.getByName("roboColour_rgb_0.50.251");
    ASSERT_TRUE(material);
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_EQ(pass->getDiffuse(), Ogre::ColourValue(0.5f, 0.25f, 1, 1));
    // Ambient is a fixed grey and specular is black; only diffuse takes the chosen colour. The
    // green and blue channels, 0.25 and 1, tell the two apart.
    EXPECT_EQ(pass->getAmbient(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(pass->getSpecular(), Ogre::ColourValue(0, 0, 0, 1));
    EXPECT_EQ(colourPart()->getMaterial(), material);
    EXPECT_EQ(robot_->settings().colour, (Colour{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(engine_.countLines("changeRobotColour invoked"), 1);

    // Another colour and back: the first material is reused, not remade.
    const std::size_t before = countResources(materials);
    scene_.changeRobotColour(robot_->id(), 0, 1, 0);
    EXPECT_EQ(colourPart()->getMaterialName(), "roboColour_rgb_010");
    scene_.changeRobotColour(robot_->id(), 0.5f, 0.25f, 1);
    EXPECT_EQ(colourPart()->getMaterial(), material);
    const std::size_t after = countResources(materials);
    // The first count already includes the blue material. Green adds one and the return to blue
    // adds none, hence exactly one more.
    EXPECT_EQ(after, before + 1) << "only the green one is new";
    EXPECT_EQ(robotColourMaterial(0.5f, 0.25f, 1), material);
}

TEST_F(StudioTest, ShowingARobotOnlyLooksItsColourUp) {
    robot_ = std::make_unique<Robot>("1700000001", false);
    robot_->settings().colour = Colour{0.2f, 0.4f, 0.6f, 1};
    controller_.robot = robot_.get();
    scene_.create();
    ASSERT_TRUE(scene_.showConfiguredRobot());
    // Showing must not create a material. Only changeRobotColour() does that, which is why the
    // colour appears after the second showing below.
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("roboColour_rgb_0.20.40.6"));
    EXPECT_NE(colourPart()->getMaterialName(), "Vandu/Robot/Shell") << "the shell no longer shows the mesh's own";

    // Cleared and shown again after the colour was chosen: it shows the colour.
    scene_.changeRobotColour(robot_->id(), 0.2f, 0.4f, 0.6f);
    // The node pointer is dropped before the scene is cleared, because clearing destroys the node
    // it refers to. The material survives, as materials belong to the MaterialManager and not to a
    // scene manager.
    scene_.forgetRobotNode();
    engine_.registry().clearScene(0);
    scene_.create();
    ASSERT_TRUE(scene_.showConfiguredRobot());
    EXPECT_EQ(colourPart()->getMaterialName(), "roboColour_rgb_0.20.40.6");
}

TEST_F(StudioTest, UnsetColourKeepsTheMeshesMaterial) {
    robot_ = std::make_unique<Robot>("1700000002", false);
    // Negative channels mean that no colour was chosen. The mesh then keeps its own material,
    // unlike a chosen colour whose material has not been made, which replaces it.
    robot_->settings().colour = Colour{-1, -1, -1, 1};
    controller_.robot = robot_.get();
    scene_.create();
    ASSERT_TRUE(scene_.showConfiguredRobot());
    EXPECT_EQ(colourPart()->getMaterialName(), "Vandu/Robot/Shell");
}

// Meshes are named by the user's settings: a missing one, or one with too
// few parts to carry the colour, leaves that part out and shows the rest.
TEST_F(StudioTest, MissingOrSmallMeshesAreLeftOut) {
    robot_ = std::make_unique<Robot>("1700000003", false);
    robot_->settings().mesh = "NoSuch.mesh";
    // A mesh that exists but is no wheel. It is still shown, since only a mesh that cannot be
    // loaded is left out.
    robot_->settings().wheels[2].mesh = "Robot.mesh";
    robot_->settings().wheels[3].mesh = "NoSuchWheel.mesh";
    controller_.robot = robot_.get();
    scene_.create();
    EXPECT_TRUE(scene_.showConfiguredRobot());
    EXPECT_FALSE(scene0().hasEntity("1700000003_Conf_Entity"));
    EXPECT_TRUE(scene0().hasEntity("1700000003_Wheel2_Entity"));
    EXPECT_FALSE(scene0().hasEntity("1700000003_Wheel3_Entity"));
    // The wheel's node is there even without its entity, so a node is no proof that something is
    // visible.
    EXPECT_TRUE(scene0().hasSceneNode("Wheel3_Node"));
    EXPECT_EQ(engine_.countContaining("Cannot show 1700000003_Conf_Entity"), 1);
    // The settings take the new colour even when there is nothing on screen to paint.
    scene_.changeRobotColour(robot_->id(), 0, 0, 1);  // no entity to colour
    EXPECT_EQ(robot_->settings().colour, (Colour{0, 0, 1, 1}));

    // A wheel mesh (two parts) as the body: no part 3 to colour.
    scene_.forgetRobotNode();
    engine_.registry().clearScene(0);
    robot_->settings().mesh = "Wheel.mesh";
    scene_.create();
    ASSERT_TRUE(scene_.showConfiguredRobot());
    // Guards the test's own premise: if the wheel mesh had four parts or more, the colour change
    // below would no longer meet a body that is too small.
    ASSERT_LT(scene0().getEntity("1700000003_Conf_Entity")->getNumSubEntities(), 4u);
    scene_.changeRobotColour(robot_->id(), 1, 0, 0);
    EXPECT_EQ(robot_->settings().colour, (Colour{1, 0, 0, 1}));
}

// Adds a listener to the shown default robot. The focus is not set here, so each test decides when
// input begins to count.
class StudioListenerTest : public StudioTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(showDefaultRobot());
        scene_.addListener();
        listener_ = scene_.listener();
        ASSERT_NE(listener_, nullptr);
        // The pose the studio gave the robot; expected turns are built on it.
        start_ = scene_.robotNode()->getOrientation();
    }
    // Calls the listener directly instead of through the root, so one call is exactly one frame
    // for it. Both callbacks must return true, because false tells OGRE to end its rendering loop.
    void frame() {
        Ogre::FrameEvent event{};
        event.timeSinceLastFrame = 0.02f;
        EXPECT_TRUE(listener_->frameStarted(event));
        EXPECT_TRUE(listener_->frameEnded(event));
    }
    // Multiplying on the right turns about the robot's own axes: first yaw about its Y, then pitch
    // about the X axis that results. Multiplying on the left would turn about the parent's axes.
    Ogre::Quaternion turnedBy(float yaw, float pitch) const {
        return start_ * Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y) *
               Ogre::Quaternion(Ogre::Radian(pitch), Ogre::Vector3::UNIT_X);
    }
    bool orientationIs(const Ogre::Quaternion& expected) const {
        return scene_.robotNode()->getOrientation().equals(expected, Ogre::Radian(1e-5f));
    }

    RobotConfListener* listener_ = nullptr;
    Ogre::Quaternion start_;
};

TEST_F(StudioListenerTest, ArrowKeysTurnTheRobotEachFrame) {
    EXPECT_FALSE(listener_->inputEnabled()) << "off until the view has the focus";
    input_.setFocused(true);
    const struct {
        KeyCode key;
        float yaw, pitch;
    } cases[] = {{KC_RIGHT, 0.01f, 0}, {KC_LEFT, -0.01f, 0}, {KC_UP, 0, -0.01f}, {KC_DOWN, 0, 0.01f}};
    for (const auto& c : cases) {
        // Back to the start, so one key's turns do not carry over into the next case.
        scene_.robotNode()->setOrientation(start_);
        input_.keyDown(c.key);
        frame();
        EXPECT_TRUE(orientationIs(turnedBy(c.yaw, c.pitch))) << c.key;
        frame();
        // Two frames with the key held make two steps: Right gives 0.01 + 0.01 = 0.02 radian of
        // yaw. In each case one of the two angles is zero, so the order of the factors does not
        // matter here.
        EXPECT_TRUE(orientationIs(turnedBy(c.yaw, c.pitch) * Ogre::Quaternion(Ogre::Radian(c.yaw), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Radian(c.pitch), Ogre::Vector3::UNIT_X)))
            << c.key << ": the turn does not add up over frames";
        input_.keyUp(c.key);
        frame();
        // The same pose as after the second frame: a held key turns the robot, and a released one
        // adds nothing more.
        EXPECT_TRUE(orientationIs(turnedBy(c.yaw, c.pitch) * Ogre::Quaternion(Ogre::Radian(c.yaw), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Radian(c.pitch), Ogre::Vector3::UNIT_X)))
            << c.key << ": released, the robot stays";
    }
    // Right and Up together: yaw first, then pitch.
    scene_.robotNode()->setOrientation(start_);
    input_.keyDown(KC_RIGHT);
    input_.keyDown(KC_UP);
    frame();
    EXPECT_TRUE(orientationIs(turnedBy(0.01f, -0.01f)));
}

TEST_F(StudioListenerTest, NoTurnWithoutInputOrAfterStopButCommandsStillRun) {
    input_.keyDown(KC_RIGHT);
    frame();
    EXPECT_TRUE(orientationIs(start_)) << "input disabled";

    input_.setFocused(true);
    // The focus is on at this point, so it is the stop and not missing input that must keep the
    // robot still.
    listener_->stop();
    scene_.queueRobotColour(robot_->id(), 0, 0.5f, 0);
    frame();
    EXPECT_TRUE(orientationIs(start_)) << "stopped";
    EXPECT_EQ(robot_->settings().colour, (Colour{0, 0.5f, 0, 1})) << "the queued colour ran";
    // The channels 0, 0.5 and 0 are joined without separators, which gives 00.50.
    EXPECT_EQ(colourPart()->getMaterialName(), "roboColour_rgb_00.50");
}

TEST_F(StudioListenerTest, ForgottenRobotNodeIsNotTurned) {
    input_.setFocused(true);
    input_.keyDown(KC_LEFT);
    // Fetched before forgetting, as the scene gives up its pointer. The node itself stays in the
    // scene graph and can still be read below.
    Ogre::SceneNode* node = scene_.robotNode();
    scene_.forgetRobotNode();
    frame();
    EXPECT_TRUE(node->getOrientation().equals(start_, Ogre::Radian(1e-5f)));
}

TEST_F(StudioListenerTest, ListenerIsRegisteredOnceAndRemovedOnRequest) {
    input_.setFocused(true);
    input_.keyDown(KC_RIGHT);
    scene_.addListener();  // again: still one registration
    EXPECT_EQ(scene_.listener(), listener_);
    scene_.queueRobotColour(robot_->id(), 1, 0, 1);
    // Goes through the root and not through frame(), because the registration itself is tested. A
    // listener registered twice would turn the robot by 0.02 radian and not 0.01.
    runFrameListeners(engine_.root());
    EXPECT_TRUE(orientationIs(turnedBy(0.01f, 0))) << "one turn per frame";
    EXPECT_EQ(robot_->settings().colour, (Colour{1, 0, 1, 1}));

    scene_.removeListener();
    scene_.queueRobotColour(robot_->id(), 0, 0, 1);
    runFrameListeners(engine_.root());
    EXPECT_TRUE(orientationIs(turnedBy(0.01f, 0))) << "not registered: no turn";
    EXPECT_EQ(robot_->settings().colour, (Colour{1, 0, 1, 1})) << "the command waits for the listener";
    // Removing the listener only unregisters it. The object and its queue live on, so listener_
    // remains usable and the command is kept.
    EXPECT_EQ(listener_->queue().size(), 1u);
    // Each call is logged, the repeated one included: one from SetUp() and one from this test.
    EXPECT_EQ(engine_.countLines("RobotConfScene::addListener"), 2);
    EXPECT_EQ(engine_.countLines("RobotConfScene::removeListener"), 1);
}

// The controller queues colours from the GUI thread while the render thread
// runs the listener's frames: each runs once, in order, on the render thread.
TEST_F(StudioListenerTest, ColoursQueuedFromAnotherThreadRunInOrder) {
    std::atomic<bool> done{false};
    // The thread uses this frame's locals by reference, so it must be joined before the test
    // returns.
    std::thread gui([&] {
        // Red alternates and green rises by 1/200, so neighbouring commands differ. The last, i =
        // 200, gives red 0 and green 1, the colour expected below.
        for (int i = 1; i <= 200; ++i) scene_.queueRobotColour(robot_->id(), float(i % 2), float(i) / 200.0f, 0);
        done = true;
    });
    while (!done) runFrameListeners(engine_.root());
    gui.join();
    // The flag may be set just after a frame has emptied the queue, with commands added in
    // between. This frame, after the join, runs what is left.
    runFrameListeners(engine_.root());
    EXPECT_EQ(listener_->queue().size(), 0u);
    EXPECT_EQ(robot_->settings().colour, (Colour{0, 1, 0, 1})) << "the last one queued is the last one run";
    // One line for each queued colour: none is lost, run twice or merged with a later one.
    EXPECT_EQ(engine_.countLines("changeRobotColour invoked"), 200);
}

TEST(LogoSceneTest, ShowSwitchesToSceneZeroAndShowsTheLogoInsteadOfTheStatistics) {
    // The engine comes first, since the overlay manager's singleton is fetched right after it and
    // the overlays are looked up by name.
    StudioTestEngine engine(VANDU_RENDER_TEST_DIR, "LogoScene");
    auto& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* statistics = overlays.getByName("VanduMain/Overlay");
    Ogre::Overlay* logo = overlays.getByName("VanduMain/LogoOverlay");
    ASSERT_NE(statistics, nullptr);
    ASSERT_NE(logo, nullptr);
    // Start from the opposite of what show() must bring about: statistics visible, logo hidden and
    // scene 1 current. Otherwise the checks could pass without show() doing anything.
    statistics->show();
    logo->hide();
    engine.registry().switchTo(1);

    LogoScene scene(engine.root(), nullptr, engine.registry());
    scene.show();
    EXPECT_EQ(engine.registry().current(), engine.registry().view(0));
    EXPECT_EQ(scene.sceneManager(), engine.registry().sceneManager(0));
    EXPECT_EQ(scene.camera(), &engine.registry().view(0)->camera());
    EXPECT_FALSE(statistics->isVisible());
    EXPECT_TRUE(logo->isVisible());
    // Kept in one local vector, because the second search starts from the iterator the first one
    // found. Starting there also proves the order: the closing line must come after the create
    // line.
    const std::vector<std::string> lines = engine.logLines();
    const auto created = std::find(lines.begin(), lines.end(), "LogoScene::create()");
    ASSERT_NE(created, lines.end());
    EXPECT_NE(std::find(created, lines.end(), "LogoScene::createScene done"), lines.end());
}

}  // namespace
}  // namespace vandu::test
