/*
 * Drives a MainFrameListener through its commands and OGRE's frame callbacks, then compares the
 * hook calls it made with an expected list. Four fakes append names to one shared vector, so a
 * single comparison checks which hooks ran and in what order across objects. The fixture builds
 * the engine root, a registry with views 0 and 1 (1 is current) and the fakes, and passes their
 * addresses to the listener. Commands are either called directly or pushed as closures into the
 * listener's queue, which frameStarted runs. The last test uses a listener without any of these
 * parts.
 */
#include "render/MainFrameListener.h"

#include <OgreFrameListener.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/InputState.h"
#include "render/MainFrameListenerHooks.h"
#include "render/SceneRegistry.h"
#include "tests/render/RenderTestEngine.h"

// The main frame listener's commands and frame handling on a root without a
// display; the scenes and the controller are recorded calls here.
namespace vandu {
namespace {

using Calls = std::vector<std::string>;

// The prefix in the recorded names keeps similar hooks of different objects apart in the shared
// list, such as sim.removeListeners and conf.removeListener.
struct SimulationScene : SimulationSceneHooks {
    explicit SimulationScene(Calls& c) : calls(c) {}
    void addListeners() override { calls.push_back("sim.addListeners"); }
    void removeListeners() override { calls.push_back("sim.removeListeners"); }
    void toggleRun() override { calls.push_back("sim.toggleRun"); }
    void switchToManualDrive() override { calls.push_back("sim.switchToManualDrive"); }
    void stopListeners() override { calls.push_back("sim.stopListeners"); }
    void colourRobots() override { calls.push_back("sim.colourRobots"); }
    Calls& calls;
};

struct RobotConfScene : RobotConfSceneHooks {
    explicit RobotConfScene(Calls& c) : calls(c) {}
    void create() override { calls.push_back("conf.create"); }
    bool showConfiguredRobot() override {
        calls.push_back("conf.showConfiguredRobot");
        return hasRobot;
    }
    void addListener() override { calls.push_back("conf.addListener"); }
    void removeListener() override { calls.push_back("conf.removeListener"); }
    void forgetRobotNode() override { calls.push_back("conf.forgetRobotNode"); }
    void stopListener() override { calls.push_back("conf.stopListener"); }
    Calls& calls;
    // The answer of showConfiguredRobot. With false, toggleView is expected to leave out
    // conf.addListener.
    bool hasRobot = true;
};

struct LogoScene : LogoSceneHooks {
    explicit LogoScene(Calls& c) : calls(c) {}
    void show() override { calls.push_back("logo.show"); }
    Calls& calls;
};

struct Controller : RenderControllerHooks {
    explicit Controller(Calls& c) : calls(c) {}
    void resizeRenderWindow() override {
        calls.push_back("controller.resizeRenderWindow");
        // Queues the resize instead of calling it, so it runs when the queue is next worked off.
        // The closure holds a plain pointer, which stays valid because the queue belongs to that
        // same listener.
        if (listener != nullptr) listener->queue().push([l = listener] { l->resizeView(); });
    }
    void removeAllRobots() override { calls.push_back("controller.removeAllRobots"); }
    Calls& calls;
    MainFrameListener* listener = nullptr;
};

class MainFrameListenerTest : public ::testing::Test {
protected:
    MainFrameListenerTest()
        : ogre("main_frame_listener"), simulation(calls), robotConf(calls), logo(calls), controller(calls) {
        // The registry gets its root before the views are added, and view 1 is made current before
        // the listener exists, so the tests start at index 1.
        registry.setEngine(&ogre.engine().root(), nullptr);
        registry.addView(0);
        registry.addView(1);
        registry.switchTo(1);
        MainFrameListener::Parts parts;
        parts.root = &ogre.engine().root();
        parts.registry = &registry;
        parts.input = &input;
        parts.simulationScene = &simulation;
        parts.robotConfScene = &robotConf;
        parts.logoScene = &logo;
        parts.controller = &controller;
        listener = std::make_unique<MainFrameListener>(parts);
        // Closes a cycle: the listener needs the controller in its parts, and the controller needs
        // the listener's queue. The pointer can therefore be set only once the listener is built.
        controller.listener = listener.get();
    }

    // One whole frame. When frameStarted returns false, the && skips frameEnded.
    bool frame() { return listener->frameStarted(Ogre::FrameEvent()) && listener->frameEnded(Ogre::FrameEvent()); }

    test::RenderTestEngine ogre;
    SceneRegistry registry;
    InputState input;
    // Must stay above the four fakes: members are built in order of declaration, and the fakes
    // take a reference to this vector.
    Calls calls;
    SimulationScene simulation;
    RobotConfScene robotConf;
    LogoScene logo;
    Controller controller;
    // Declared last, so it is destroyed first, while the parts it points to still exist.
    std::unique_ptr<MainFrameListener> listener;
};

TEST_F(MainFrameListenerTest, ToggleViewGoesToTheStudioAndBack) {
    EXPECT_EQ(listener->viewIndex(), 1);
    listener->toggleView();
    EXPECT_EQ(listener->viewIndex(), 0);
    EXPECT_EQ(registry.current(), registry.view(0));
    EXPECT_EQ(calls, (Calls{"sim.removeListeners", "conf.create", "conf.showConfiguredRobot", "conf.addListener"}));

    // Plants a node in scene 0 so that the way back has something to remove.
    registry.sceneManager(0)->getRootSceneNode()->createChildSceneNode("Robo_Conf_Node");
    calls.clear();
    listener->toggleView();
    EXPECT_EQ(listener->viewIndex(), 1);
    EXPECT_EQ(registry.current(), registry.view(1));
    EXPECT_EQ(calls, (Calls{"sim.addListeners", "conf.removeListener", "sim.colourRobots",
                            "conf.forgetRobotNode"}));
    // Scene 0 is emptied on the way back.
    EXPECT_FALSE(registry.sceneManager(0)->hasSceneNode("Robo_Conf_Node"));
    // Emptying the scene must still leave view 0 with its camera.
    EXPECT_TRUE(registry.sceneManager(0)->hasCamera("PlayerCam"));
}

// The expected list is that of the first toggle above without its last entry, conf.addListener.
TEST_F(MainFrameListenerTest, StudioWithoutRobotAddsNoListener) {
    robotConf.hasRobot = false;
    listener->toggleView();
    EXPECT_EQ(calls, (Calls{"sim.removeListeners", "conf.create", "conf.showConfiguredRobot"}));
}

TEST_F(MainFrameListenerTest, ForwardedCommands) {
    listener->toggleRun();
    listener->switchToManualDrive();
    EXPECT_EQ(calls, (Calls{"sim.toggleRun", "sim.switchToManualDrive"}));
}

// The whole order matters here: listeners of both scenes are removed, then stopped, and the robots
// go last, after the logo is shown.
TEST_F(MainFrameListenerTest, ClearSceneStopsListenersShowsLogoThenRemovesRobots) {
    listener->clearScene();
    EXPECT_EQ(calls, (Calls{"sim.removeListeners", "conf.removeListener", "sim.stopListeners", "conf.stopListener",
                            "logo.show", "controller.removeAllRobots"}));
}

// The queued commands run at the start of the frame, in order; a stop
// request ends the loop in the same frame, after the commands before it.
TEST_F(MainFrameListenerTest, QueuedCommandsRunAtFrameStartAndStopEndsTheLoop) {
    listener->queue().push([l = listener.get()] { l->toggleRun(); });
    // Pushing alone must not run the command; only the frame does.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(frame());
    EXPECT_EQ(calls, Calls{"sim.toggleRun"});
    EXPECT_EQ(listener->queue().size(), 0u);

    calls.clear();
    listener->queue().push([l = listener.get()] { l->toggleRun(); });
    listener->queue().push([l = listener.get()] { l->requestStop(); });
    // Calls frameStarted directly, because a false from frame() would not tell which of the two
    // callbacks returned it.
    EXPECT_FALSE(listener->frameStarted(Ogre::FrameEvent()));
    EXPECT_EQ(calls, Calls{"sim.toggleRun"});
    EXPECT_TRUE(listener->stopRequested());
}

// X asks the controller to refit the view, which queues resizeView: it runs
// at the next frame and writes the panel's size (no window: one line only).
TEST_F(MainFrameListenerTest, KeyXResizesAtTheNextFrame) {
    input.setSize(640, 480);
    input.keyDown(KC_Q);
    input.keyDown(KC_X);
    EXPECT_TRUE(frame());
    EXPECT_EQ(calls, Calls{"controller.resizeRenderWindow"});
    // The first frame only reaches the controller, whose fake queues resizeView, so the count is
    // still 0. The second frame runs the queue and the count becomes 1.
    EXPECT_EQ(ogre.countLines("width: 640height: 480"), 0);
    EXPECT_TRUE(frame());
    EXPECT_EQ(ogre.countLines("width: 640height: 480"), 1);
    EXPECT_FALSE(listener->keyClicked(KC_S));
    EXPECT_TRUE(listener->keyClicked(KC_X));
}

// Uses no fixture, so no engine root is built for it. The view index must stay 0 after toggleView,
// and a stop request must still end the loop.
TEST(MainFrameListenerWithoutPartsTest, CommandsWithoutScenesDoNothingHarmful) {
    MainFrameListener listener{MainFrameListener::Parts{}};
    listener.toggleView();
    listener.toggleRun();
    listener.switchToManualDrive();
    listener.clearScene();
    listener.resizeView();
    EXPECT_EQ(listener.viewIndex(), 0);
    EXPECT_FALSE(listener.keyClicked(KC_A));
    listener.requestStop();
    EXPECT_FALSE(listener.frameStarted(Ogre::FrameEvent()));
}

}  // namespace
}  // namespace vandu
