#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreVector.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/Robot.h"
#include "model/RobotBody.h"
#include "model/Simulation.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "render/EngineRenderSide.h"
#include "model/StateListener.h"
#include "model/WorldSettings.h"
#include "physics/RigidBody.h"
#include "physics/RobotVehicle.h"
#include "render/RenderConfiguration.h"
#include "render/RenderPanel.h"
#include "tests/model/RecordingSink.h"
#include "tests/support/EventPump.h"
#include "tests/support/FileLines.h"
#include "tests/support/MediaCopy.h"
#include "tests/support/ViewFrame.h"

// The simulation controller with the real engine in a real wx frame on a
// real X server (Xvfb, started by the test command): New, robots with a
// program driving in the simulation view, configure world, close, with the
// engine's log free of errors.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing::pumpEvents;
using testing::pumpUntil;
using testing::readLines;

struct Refreshes : StateListener {
    void refresh() override { ++count; }
    int count = 0;
};

class ControllerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = VANDU_CONTROLLER_TEST_DIR "/window";
        media_ = folder_ + "/media";
        fs::remove_all(media_);
        ASSERT_TRUE(testing::makeMediaCopy(VANDU_MEDIA_DIR, media_));
        ConfigStore::setLocation(folder_ + "/VANDU.conf");
        ASSERT_TRUE(setMediaFolder(media_));

        const testing::ViewFrame shown = testing::showViewFrame(wxSize(800, 600));
        frame_ = shown.frame;
        panel_ = shown.view;

        owner_ = std::make_unique<ControllerOwner>();
        controller_ = &owner_->core();
        engine_ = &owner_->engine();
        controller_->setMessageSink(&messages_);
        controller_->addListener(&refreshes_);
        renderPanel_ = std::make_unique<RenderPanel>(*panel_);
        engine_->setRenderPanel(renderPanel_.get());
    }

    void TearDown() override {
        ConfigStore::setLocation("");
        if (controller_ == nullptr) return;  // set-up failed before the window
        // Stop the loop, then the controller with the engine, then the panel.
        controller_->requestRenderStop();
        owner_.reset();
        renderPanel_.reset();
        frame_->Destroy();
        pumpEvents(100ms);
    }

    // Where the robot's chassis is now (read between frames).
    Ogre::Vector3 chassisOf(Robot& robot) {
        Ogre::Vector3 at(Ogre::Vector3::ZERO);
        controller_->runExclusive([&] {
            RobotBody* body = robot.body();
            if (body != nullptr && body->vehicle() != nullptr) at = body->vehicle()->chassis().position();
        });
        return at;
    }
    bool placed(Robot& robot) {
        bool isPlaced = false;
        controller_->runExclusive([&] { isPlaced = robot.body() != nullptr; });
        return isPlaced;
    }

    // Where the free camera is and where it looks (read between frames).
    std::pair<Ogre::Vector3, Ogre::Vector3> freeCamera() {
        std::pair<Ogre::Vector3, Ogre::Vector3> eye(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        controller_->runExclusive([&] {
            for (const auto& [name, scene] : Ogre::Root::getSingleton().getSceneManagers()) {
                if (!scene->hasSceneNode("PlayerCamera_Node")) continue;
                Ogre::SceneNode* node = scene->getSceneNode("PlayerCamera_Node");
                eye = {node->_getDerivedPosition(), node->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z};
            }
        });
        return eye;
    }

    // The node the 3D view's camera hangs at (read between frames).
    std::string cameraParent() {
        std::string parent;
        controller_->runExclusive([&] {
            for (const auto& [name, manager] : Ogre::Root::getSingleton().getSceneManagers()) {
                if (!manager->hasCamera("PlayerCam")) continue;
                Ogre::SceneNode* node = manager->getCamera("PlayerCam")->getParentSceneNode();
                if (node != nullptr) parent = node->getName();
            }
        });
        return parent;
    }

    std::vector<std::string> errorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : readLines(media_ + "/config/VanduMain.log")) {
            // Not errors: the render system's extension lists, and OGRE's own
            // shader library scripts, which only the shader generator reads
            // (the fixed-function render system leaves it out).
            if (line.find("_EXTENSIONS = ") != std::string::npos ||
                line.find("'rtshader_system'") != std::string::npos ||
                line.find("\"rtshader_system\" is not recognized") != std::string::npos)
                continue;
            if (line.find("rror") != std::string::npos || line.find("xception") != std::string::npos ||
                line.find("annot ") != std::string::npos)
                errors.push_back(line);
        }
        return errors;
    }

    std::string folder_;
    std::string media_;
    wxFrame* frame_ = nullptr;
    wxPanel* panel_ = nullptr;
    std::unique_ptr<RenderPanel> renderPanel_;
    std::unique_ptr<ControllerOwner> owner_;
    ControllerCore* controller_ = nullptr;
    EngineRenderSide* engine_ = nullptr;
    testing::RecordingSink messages_;
    Refreshes refreshes_;
};

TEST_F(ControllerWindowTest, RobotsDriveWhileRunningAndStopWhenTheWorldIsConfigured) {
    ASSERT_TRUE(controller_->newSimulation(std::make_unique<WorldSettings>()));
    EXPECT_TRUE(engine_->hasRenderWindow());
    EXPECT_EQ(controller_->state(), ControllerState::Ready);

    const std::string program = VANDU_EXAMPLES_DIR "/BumperCar.emu";
    ASSERT_TRUE(fs::exists(program)) << program;
    std::vector<Robot*> robots;
    for (int i = 0; i < 2; ++i) {
        // Each robot is placed where the marker is; move the camera's aim
        // between them by waiting a little.
        Robot* robot = controller_->addRobot();
        ASSERT_NE(robot, nullptr);
        // Placing reads the settings on the render thread: they change once
        // the robot stands, as they do from the robot panel.
        ASSERT_TRUE(pumpUntil([&] { return placed(*robot); }));
        robot->settings().programBinary = program;
        ASSERT_TRUE(robot->loadProgram());
        robots.push_back(robot);
    }
    EXPECT_EQ(controller_->robots(), robots);

    pumpEvents(500ms);  // let them settle on the terrain
    std::vector<Ogre::Vector3> before;
    for (Robot* robot : robots) before.push_back(chassisOf(*robot));

    ASSERT_TRUE(controller_->startSimulation());
    EXPECT_EQ(controller_->state(), ControllerState::Running);
    for (std::size_t i = 0; i < robots.size(); ++i) {
        Robot& robot = *robots[i];
        EXPECT_TRUE(pumpUntil([&] { return chassisOf(robot).distance(before[i]) > 5.0; }))
            << "robot " << i << " stayed at " << before[i];
    }

    controller_->configureWorld();
    EXPECT_EQ(controller_->state(), ControllerState::Ready);
    for (Robot* robot : robots) {
        EXPECT_TRUE(pumpUntil([&] { return robot->emulator().state() != EmulatorState::ProgramRunning; }));
        EXPECT_EQ(robot->emulator().motorValue(0), 0);
        EXPECT_EQ(robot->emulator().motorValue(2), 0);
    }

    const int refreshesBefore = refreshes_.count;
    controller_->closeSimulation();
    EXPECT_EQ(controller_->state(), ControllerState::NoSimulation);
    ASSERT_TRUE(pumpUntil([&] { return controller_->simulation() == nullptr; }));
    EXPECT_GE(refreshes_.count, refreshesBefore + 2);  // the close, then the robots' return
    EXPECT_TRUE(controller_->robots().empty());

    // A second New reuses the window.
    ASSERT_TRUE(controller_->newSimulation(std::make_unique<WorldSettings>()));
    EXPECT_EQ(controller_->state(), ControllerState::Ready);
    ASSERT_NE(controller_->addRobot(), nullptr);
    pumpEvents(300ms);

    controller_->requestRenderStop();
    EXPECT_TRUE(messages_.texts.empty());
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
    const std::vector<std::string> log = readLines(media_ + "/config/VanduMain.log");
    int created = 0;
    for (const std::string& line : log) created += line.find("create RobotConfScene") != std::string::npos;
    EXPECT_EQ(created, 3);
}

// Add robot right after New, before the view ever had the focus: the robot
// stands in the middle of the arena the start view looks at. Show brings the
// camera to it, while running too.
TEST_F(ControllerWindowTest, NewRobotStandsWhereTheStartViewLooksAndShowFindsItWhileRunning) {
    ASSERT_TRUE(controller_->newSimulation(std::make_unique<WorldSettings>()));
    Robot* robot = controller_->addRobot();
    ASSERT_NE(robot, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return placed(*robot); }));
    const Ogre::Vector3 at = chassisOf(*robot);
    // The middle of the default terrain, a 6000 x 6000 square.
    EXPECT_NEAR(at.x, 3000, 1);
    EXPECT_NEAR(at.z, 3000, 1);

    ASSERT_TRUE(controller_->startSimulation());
    controller_->showRobot(*robot);
    EXPECT_TRUE(pumpUntil([&] { return freeCamera().first.distance(chassisOf(*robot)) < 200; }))
        << "camera at " << freeCamera().first;
    const auto [eye, sight] = freeCamera();
    EXPECT_GT(sight.dotProduct((chassisOf(*robot) - eye).normalisedCopy()), 0.99);
    controller_->configureWorld();
}

// Remove robot while a robot is driven by hand, then Place on the page that
// still shows the removed robot, then leave manual drive: the removed robot
// gets no body again and does not become the selection; the robot that is
// left does.
TEST_F(ControllerWindowTest, ARobotRemovedDuringManualDriveIsNotPlacedAgain) {
    ASSERT_TRUE(controller_->newSimulation(std::make_unique<WorldSettings>()));
    std::vector<Robot*> robots;
    for (int i = 0; i < 2; ++i) {
        Robot* robot = controller_->addRobot();
        ASSERT_NE(robot, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return placed(*robot); }));
        robots.push_back(robot);
    }
    Robot* removed = robots[0];
    Robot* kept = robots[1];
    ASSERT_TRUE(pumpUntil([&] { return controller_->selectedRobot() == kept; }));
    controller_->manualDrive();
    ASSERT_TRUE(pumpUntil([&] { return cameraParent() == kept->id() + "_Node_Cam"; })) << cameraParent();

    controller_->removeRobot(*removed);
    controller_->placeRobot(*removed);
    controller_->manualDrive();
    ASSERT_TRUE(pumpUntil([&] { return cameraParent() == "PlayerCamera_Node"; })) << cameraParent();
    EXPECT_TRUE(pumpUntil([&] { return controller_->robots() == std::vector<Robot*>{kept}; }));
    pumpEvents(300ms);  // the removed robot comes back to this thread and is deleted
    EXPECT_EQ(controller_->robots(), std::vector<Robot*>{kept});
    EXPECT_EQ(controller_->selectedRobot(), kept);
    EXPECT_TRUE(placed(*kept));

    // Manual drive works on for the robot that is left.
    controller_->manualDrive();
    EXPECT_TRUE(pumpUntil([&] { return cameraParent() == kept->id() + "_Node_Cam"; })) << cameraParent();
    controller_->manualDrive();
    EXPECT_TRUE(pumpUntil([&] { return cameraParent() == "PlayerCamera_Node"; })) << cameraParent();
    controller_->requestRenderStop();
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

TEST_F(ControllerWindowTest, RenderConfigurationListsTheRenderSystems) {
    RenderConfiguration& configuration = engine_->renderConfiguration();
    EXPECT_EQ(&engine_->renderConfiguration(), &configuration);
    EXPECT_EQ(configuration.selectedName, "OpenGL Rendering Subsystem");
    ASSERT_NE(configuration.selected(), nullptr);
    EXPECT_EQ(configuration.selected()->name, configuration.selectedName);
    ASSERT_GE(configuration.systems.size(), 2u);
    for (const RenderSystemOptions& system : configuration.systems) {
        SCOPED_TRACE(system.name);
        ASSERT_FALSE(system.options.empty());
        for (std::size_t i = 1; i < system.options.size(); ++i)
            EXPECT_LT(system.options[i - 1].name, system.options[i].name);
    }

    // Before the window: another render system and an option value take.
    RenderConfiguration choice = configuration;
    choice.selectedName = "No Such Render System";
    EXPECT_FALSE(engine_->setRenderSystem(choice));
    int other = -1;
    for (std::size_t i = 0; i < choice.systems.size(); ++i)
        if (choice.systems[i].name != configuration.selectedName) other = int(i);
    ASSERT_GE(other, 0);
    choice.selectedIndex = other;
    choice.selectedName = choice.systems[std::size_t(other)].name;
    for (RenderOption& option : choice.systems[std::size_t(other)].options)
        if (option.name == "VSync") option.currentValue = "Yes";
    EXPECT_TRUE(engine_->setRenderSystem(choice));

    // Back to the legacy system, which the window then uses; with the window
    // shown the render system cannot change any more.
    choice.selectedIndex = configuration.selectedIndex;
    choice.selectedName = configuration.selectedName;
    EXPECT_TRUE(engine_->setRenderSystem(choice));
    ASSERT_TRUE(controller_->newSimulation(std::make_unique<WorldSettings>()));
    const std::vector<std::string> saved = readLines(media_ + "/config/ogre.cfg");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front(), "Render System=OpenGL Rendering Subsystem");
    choice.selectedIndex = other;
    choice.selectedName = choice.systems[std::size_t(other)].name;
    EXPECT_FALSE(engine_->setRenderSystem(choice));
}

}  // namespace
}  // namespace vandu
