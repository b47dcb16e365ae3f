#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreFrameListener.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "render/InputState.h"
#include "render/MainFrameListener.h"
#include "render/MainFrameListenerHooks.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"
#include "render/RenderWindowSetup.h"
#include "render/SceneRegistry.h"
#include "tests/support/EngineFolder.h"
#include "tests/support/EventPump.h"
#include "tests/support/FileLines.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ViewFrame.h"

// The 3D view in a real wx frame on a real X server (Xvfb, started by the
// test command) with Mesa's software OpenGL, for both GL render systems:
// the window made in the panel, frames rendered by the render thread and
// read back from the screen, resizing, focus, and the stop.
namespace vandu {
namespace {

using testing::countContaining;
using testing::kGl3Plus;
using testing::kLegacyGl;
using testing::pumpEvents;
using testing::readLines;
using testing::Screenshot;

// The controller's part in the key X: queue resizeView on the listener.
struct ResizeOnX : RenderControllerHooks {
    void resizeRenderWindow() override {
        if (listener != nullptr) listener->queue().push([l = listener] { l->resizeView(); });
    }
    void removeAllRobots() override {}
    MainFrameListener* listener = nullptr;
};

// A material of one flat colour: lit only by a white ambient light.
void makeFlatMaterial(const std::string& name, const Ogre::ColourValue& colour) {
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, "General");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setAmbient(colour);
    pass->setDiffuse(Ogre::ColourValue::Black);
    pass->setSpecular(Ogre::ColourValue::Black);
}

class RenderWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string system = GetParam();
        const std::string tag = system == kGl3Plus ? "gl3plus" : "gl";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder_ = VANDU_RENDER_TEST_DIR "/window_" + tag + "_" + name;
        EXPECT_TRUE(testing::makeEngineFolder(folder_, VANDU_MEDIA_DIR, system));

        // A strip of another panel above the view, so that the view does not
        // start at the frame's corner.
        const testing::ViewFrame shown = testing::showViewFrame(wxSize(800, 600), [this](wxFrame& frame) {
            other_ = new wxPanel(&frame, wxID_ANY, wxDefaultPosition, wxSize(-1, 20));
            return other_;
        });
        frame_ = shown.frame;
        panel_ = shown.view;

        engine_ = std::make_unique<RenderEngine>(folder_);
        thread_ = std::make_unique<RenderThread>(*engine_);
    }

    void TearDown() override {
        // The last picture of every test stays in its folder, passed or
        // failed, to look at afterwards.
        if (thread_->isRunning()) {
            Screenshot last;
            last.take(folder_ + "/screenshot-last.png");
        }
        // Stop the loop, join, destroy the engine objects, then the panel.
        if (listener_) {
            listener_->queue().push([l = listener_.get()] { l->requestStop(); });
        }
        thread_->join();
        if (listener_) engine_->root().removeFrameListener(listener_.get());
        listener_.reset();
        registry_.clear();
        engine_->destroyRenderWindow();
        renderPanel_.reset();
        thread_.reset();
        engine_.reset();
        frame_->Destroy();
        pumpEvents(100);
    }

    // The window in the panel, a red cube in the middle of scene 1 and a
    // green robot to its left, in front of a blue background.
    void createViewAndScene() {
        EXPECT_STREQ(RenderPanel::panelName, "PANEL_RENDER_WINDOW");
        ASSERT_EQ(RenderPanel::find(*frame_), panel_);
        renderPanel_ = std::make_unique<RenderPanel>(*panel_);
        window_ = createRenderWindow(*engine_, *thread_, registry_, *renderPanel_);
        ASSERT_NE(window_, nullptr);
        bool built = thread_->invoke([this] {
            Ogre::SceneManager& scene = *registry_.sceneManager(1);
            scene.setAmbientLight(Ogre::ColourValue::White);
            makeFlatMaterial("Test/Red", Ogre::ColourValue(1, 0, 0));
            makeFlatMaterial("Test/Green", Ogre::ColourValue(0, 1, 0));
            Ogre::Entity* cube = scene.createEntity("Cube", Ogre::SceneManager::PT_CUBE);
            cube->setMaterialName("Test/Red");
            scene.getRootSceneNode()->createChildSceneNode("Cube_Node")->attachObject(cube);
            Ogre::Entity* robot = scene.createEntity("Robot_Entity", "Robot.mesh");
            robot->setMaterialName("Test/Green");
            Ogre::SceneNode* robotNode = scene.getRootSceneNode()->createChildSceneNode("Robot_Node");
            robotNode->attachObject(robot);
            robotNode->setPosition(-180, 0, 0);
            robotNode->setScale(Ogre::Vector3(60 / robot->getBoundingRadius()));
            Ogre::Camera& camera = registry_.view(1)->camera();
            Ogre::SceneNode* cameraNode = scene.getRootSceneNode()->createChildSceneNode("PlayerCamera_Node");
            cameraNode->attachObject(&camera);
            cameraNode->setPosition(0, 0, 500);
            camera.setNearClipDistance(5);

            MainFrameListener::Parts parts;
            parts.root = &engine_->root();
            parts.renderWindow = window_;
            parts.registry = &registry_;
            parts.input = &renderPanel_->input();
            parts.controller = &controller_;
            listener_ = std::make_unique<MainFrameListener>(parts);
            controller_.listener = listener_.get();
            engine_->root().addFrameListener(listener_.get());
            registry_.switchTo(1);
            window_->getViewport(0)->setBackgroundColour(Ogre::ColourValue(0, 0, 1));
        });
        ASSERT_TRUE(built);
    }

    // Waits for a few frames of the running loop, letting the GUI work.
    void waitFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(thread_->invoke([] {}));
            pumpEvents(20);
        }
    }

    std::string log() const { return folder_ + "/VanduMain.log"; }

    std::string folder_;
    wxFrame* frame_ = nullptr;
    wxPanel* panel_ = nullptr;
    wxPanel* other_ = nullptr;
    ResizeOnX controller_;
    std::unique_ptr<RenderEngine> engine_;
    std::unique_ptr<RenderThread> thread_;
    SceneRegistry registry_;
    std::unique_ptr<RenderPanel> renderPanel_;
    std::unique_ptr<MainFrameListener> listener_;
    Ogre::RenderWindow* window_ = nullptr;
};

TEST_P(RenderWindowTest, RendersTheSceneInsideThePanel) {
    ASSERT_NO_FATAL_FAILURE(createViewAndScene());
    EXPECT_EQ(engine_->renderSystemName(), GetParam());
    EXPECT_EQ(registry_.sceneManager(1)->getTypeName(), "OctreeSceneManager");
    EXPECT_EQ(registry_.sceneManager(0)->getTypeName(), "DefaultSceneManager");
    const wxSize size = panel_->GetClientSize();
    EXPECT_EQ(static_cast<int>(window_->getWidth()), size.GetWidth());
    EXPECT_EQ(static_cast<int>(window_->getHeight()), size.GetHeight());
    EXPECT_EQ(window_->getName(), "VANDU Simulation Window");

    ASSERT_TRUE(thread_->start());
    EXPECT_TRUE(thread_->isRunning());
    waitFrames(10);

    Screenshot shot;
    ASSERT_TRUE(shot.take(folder_ + "/screenshot.png"));
    const wxPoint origin = panel_->GetScreenPosition();
    const int cx = origin.x + size.GetWidth() / 2, cy = origin.y + size.GetHeight() / 2;
    EXPECT_EQ(shot.at(cx, cy), 0xFF0000u) << "the red cube in the middle";
    EXPECT_EQ(shot.at(origin.x + 5, origin.y + 5), 0x0000FFu) << "background in the panel's corner";
    EXPECT_EQ(shot.at(origin.x + size.GetWidth() - 5, origin.y + size.GetHeight() - 5), 0x0000FFu);
    EXPECT_GT(shot.count(origin.x, origin.y, cx - 60, origin.y + size.GetHeight(), 0x00FF00u), 200)
        << "the green robot left of the cube";
    // Nothing of the view outside the panel.
    EXPECT_EQ(shot.count(0, 0, shot.width, origin.y, 0x0000FFu), 0);

    // The stop request ends the loop after its frame's commands.
    listener_->queue().push([l = listener_.get()] { l->requestStop(); });
    thread_->join();
    EXPECT_FALSE(thread_->isRunning());
    const std::vector<std::string> lines = readLines(log());
    EXPECT_EQ(countContaining(lines, "Entry thread, start rendering"), 1);
    EXPECT_EQ(countContaining(lines, "Thread destroyed"), 1);
    EXPECT_EQ(countContaining(lines, "Rendering stopped"), 0);
    EXPECT_EQ(countContaining(lines, "Cannot"), 0);
    EXPECT_EQ(countContaining(lines, "Exception"), 0);
    EXPECT_EQ(countContaining(readLines(folder_ + "/Ogre.log"), "Exception"), 0);
}

// The panel grows and shrinks; key X (through the panel's key event) or the
// controller's resize request refit the render window and the camera.
TEST_P(RenderWindowTest, RenderWindowFollowsThePanel) {
    ASSERT_NO_FATAL_FAILURE(createViewAndScene());
    ASSERT_TRUE(thread_->start());
    waitFrames(3);

    frame_->SetSize(640, 500);
    frame_->Layout();
    pumpEvents(300);
    const wxSize smaller = panel_->GetClientSize();
    ASSERT_NE(smaller.GetWidth(), 800);
    wxKeyEvent pressX(wxEVT_KEY_DOWN);
    pressX.m_keyCode = 'X';
    pressX.SetEventObject(panel_);
    panel_->GetEventHandler()->ProcessEvent(pressX);
    waitFrames(4);

    unsigned width = 0, height = 0;
    float aspect = 0;
    thread_->invoke([&] {
        width = window_->getWidth();
        height = window_->getHeight();
        aspect = registry_.view(1)->camera().getAspectRatio();
    });
    EXPECT_EQ(static_cast<int>(width), smaller.GetWidth());
    EXPECT_EQ(static_cast<int>(height), smaller.GetHeight());
    EXPECT_NEAR(aspect, float(smaller.GetWidth()) / float(smaller.GetHeight()), 1e-4);
    const std::string line =
        "width: " + std::to_string(smaller.GetWidth()) + "height: " + std::to_string(smaller.GetHeight());
    EXPECT_EQ(countContaining(readLines(log()), line), 2);

    // Many resizes while rendering, then back to the first size.
    for (int i = 0; i < 10; ++i) {
        frame_->SetSize(600 + 20 * i, 450 + 10 * i);
        frame_->Layout();
        pumpEvents(30);
        listener_->queue().push([l = listener_.get()] { l->resizeView(); });
    }
    frame_->SetSize(800, 600);
    frame_->Layout();
    pumpEvents(300);
    listener_->queue().push([l = listener_.get()] { l->resizeView(); });
    waitFrames(4);
    const wxSize back = panel_->GetClientSize();
    thread_->invoke([&] {
        width = window_->getWidth();
        height = window_->getHeight();
    });
    EXPECT_EQ(static_cast<int>(width), back.GetWidth());
    EXPECT_EQ(static_cast<int>(height), back.GetHeight());
    Screenshot shot;
    ASSERT_TRUE(shot.take(folder_ + "/screenshot-resized.png"));
    const wxPoint origin = panel_->GetScreenPosition();
    EXPECT_EQ(shot.at(origin.x + back.GetWidth() / 2, origin.y + back.GetHeight() / 2), 0xFF0000u);
    EXPECT_EQ(shot.at(origin.x + back.GetWidth() - 5, origin.y + back.GetHeight() - 5), 0x0000FFu);
}

// Focus events of the panel reach the input state the views read; a switch to a scene without a view leaves the
// window without viewport.
TEST_P(RenderWindowTest, FocusAndViewSwitching) {
    ASSERT_NO_FATAL_FAILURE(createViewAndScene());
    wxFocusEvent gained(wxEVT_SET_FOCUS, panel_->GetId());
    gained.SetEventObject(panel_);
    panel_->GetEventHandler()->ProcessEvent(gained);
    EXPECT_TRUE(renderPanel_->input().snapshot().focused);
    renderPanel_->input().keyDown(KC_UP);
    wxFocusEvent lost(wxEVT_KILL_FOCUS, panel_->GetId());
    lost.SetEventObject(panel_);
    panel_->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(renderPanel_->input().snapshot().focused);
    EXPECT_FALSE(renderPanel_->input().snapshot().isKeyDown(KC_UP));

    // A held key repeats its key-down events; only a new press counts.
    renderPanel_->input().takeKeyPresses();
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_DOWN, wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_KEY_DOWN}) {
        wxKeyEvent key(type);
        key.m_keyCode = 'Q';
        key.SetEventObject(panel_);
        panel_->GetEventHandler()->ProcessEvent(key);
    }
    EXPECT_EQ(renderPanel_->input().takeKeyPresses(), (std::deque<KeyCode>{KC_Q, KC_Q}));
    EXPECT_TRUE(renderPanel_->input().snapshot().isKeyDown(KC_Q));

    ASSERT_TRUE(thread_->start());
    waitFrames(2);
    unsigned short viewports = 99;
    thread_->invoke([&] {
        registry_.switchTo(4);
        viewports = window_->getNumViewports();
    });
    EXPECT_EQ(viewports, 0);
    EXPECT_EQ(registry_.current(), nullptr);
    waitFrames(2);
    float aspect = 0;
    thread_->invoke([&] {
        registry_.switchTo(0);
        viewports = window_->getNumViewports();
        aspect = registry_.view(0)->camera().getAspectRatio();
    });
    EXPECT_EQ(viewports, 1);
    const wxSize size = panel_->GetClientSize();
    EXPECT_NEAR(aspect, float(size.GetWidth()) / float(size.GetHeight()), 1e-4);
    waitFrames(2);
    Screenshot shot;
    ASSERT_TRUE(shot.take(folder_ + "/screenshot-scene0.png"));
    const wxPoint origin = panel_->GetScreenPosition();
    EXPECT_EQ(shot.at(origin.x + size.GetWidth() / 2, origin.y + size.GetHeight() / 2), 0x000000u)
        << "scene 0 is empty, on black";
}

// Records when each frame starts, on the render thread.
struct FrameStarts : Ogre::FrameListener {
    bool frameStarted(const Ogre::FrameEvent&) override {
        std::lock_guard<std::mutex> lock(mutex);
        times.push_back(std::chrono::steady_clock::now());
        return true;
    }
    std::vector<std::chrono::steady_clock::time_point> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> times;
};

// A loop limited to 20 frames per second leaves at least a twentieth of a
// second between two frames when nothing hands it work; lifting the limit
// lets it draw again at once.
TEST_P(RenderWindowTest, FrameRateLimitSpacesTheFrames) {
    ASSERT_NO_FATAL_FAILURE(createViewAndScene());
    EXPECT_EQ(thread_->frameRateLimit(), RenderThread::kDefaultFrameRateLimit);
    thread_->setFrameRateLimit(20);
    FrameStarts starts;
    ASSERT_TRUE(thread_->invoke([&] { engine_->root().addFrameListener(&starts); }));
    ASSERT_TRUE(thread_->start());
    while (starts.taken().size() < 8) pumpEvents(20);
    ASSERT_TRUE(thread_->invoke([&] { engine_->root().removeFrameListener(&starts); }));
    const auto times = starts.taken();
    for (size_t i = 1; i < times.size(); ++i) {
        const double gap = std::chrono::duration<double>(times[i] - times[i - 1]).count();
        EXPECT_GE(gap, 0.045) << "between frames " << i - 1 << " and " << i;
    }
    thread_->setFrameRateLimit(-1);
    EXPECT_EQ(thread_->frameRateLimit(), 0.0) << "a rate that is not positive means no limit";
}

INSTANTIATE_TEST_SUITE_P(GlRenderSystems, RenderWindowTest, ::testing::Values(kLegacyGl, kGl3Plus),
                         [](const ::testing::TestParamInfo<const char*>& paramInfo) {
                             return std::string(paramInfo.param) == kGl3Plus ? "GL3Plus" : "GL";
                         });

}  // namespace
}  // namespace vandu

