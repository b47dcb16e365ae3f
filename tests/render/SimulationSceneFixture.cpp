/*
 * Builds a complete simulation scene for a test, steps it by hand and takes it down again. SetUp
 * creates the engine, the open simulation and then the scene that refers to both; TearDown
 * releases them from the scene's contents outwards. Tests reach the scene through the marker: it
 * is set on the terrain first, and placing a robot then reads it.
 */
#include "tests/render/SimulationSceneFixture.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

#include "base/PluginManager.h"
#include "physics/RobotVehicle.h"
#include "render/TerrainView.h"

namespace vandu::test {

void SimulationSceneFixture::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    studio = std::make_unique<StudioTestEngine>(
        VANDU_RENDER_TEST_DIR, std::string("scene_") + test->test_suite_name() + "_" + test->name(), this);
    ASSERT_TRUE(studio->ok());
    registry = &studio->registry();

    // A static initialiser runs once in the process, so the first test loads the plug-ins and
    // later ones check the same count again.
    static const int pluginsLoaded = PluginManager::instance().loadPlugins(VANDU_SENSOR_PLUGIN_DIR);
    ASSERT_GT(pluginsLoaded, 0);

    auto world = std::make_unique<WorldSettings>();
    world->terrain = VANDU_MEDIA_DIR "/config/terrain.cfg";
    controller.open(std::make_unique<Simulation>(std::move(world)));
    input.setWindowActive(true);
    input.setFocused(true);
    scene = std::make_unique<SimulationScene>(studio->root(), nullptr, *registry, controller, input);
    ASSERT_TRUE(scene->activate());
    ASSERT_NE(scene->terrainView(), nullptr);
    ASSERT_TRUE(scene->terrainView()->isLoaded());
}

void SimulationSceneFixture::TearDown() {
    // As the program closes a simulation: bodies, then robots (their sensors
    // leave the physics scene), then the scene.
    controller.removeAllRobots();
    controller.dropRobots();
    scene.reset();
    // The pointer leads into the studio engine, so it is dropped before that engine goes.
    registry = nullptr;
    studio.reset();
}

bool SimulationSceneFixture::frame(double seconds) {
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = static_cast<Ogre::Real>(seconds);
    event.timeSinceLastFrame = static_cast<Ogre::Real>(seconds);
    // Both events are fired before the results are joined, so a listener that ends the loop at the
    // start still leaves the frame's end to be sent.
    const bool started = studio->root()._fireFrameStarted(event);
    const bool ended = studio->root()._fireFrameEnded(event);
    return started && ended;
}

int SimulationSceneFixture::logged(const std::string& text) const {
    std::lock_guard<std::mutex> guard(logMutex);
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}

Robot& SimulationSceneFixture::addRobot() { return controller.simulation()->addRobot(); }

double SimulationSceneFixture::groundAt(double x, double z) const {
    // Where the terrain has no height the ground counts as 0.
    return scene->terrainView()->heights().heightAt(x, z).value_or(0.0);
}

void SimulationSceneFixture::putMarker(double x, double z, double lift) {
    scene->markerNode()->setPosition(Ogre::Vector3(x, groundAt(x, z) + lift, z));
}

Robot& SimulationSceneFixture::addPlacedRobot(double x, double z, double lift) {
    Robot& robot = addRobot();
    putMarker(x, z, lift);
    scene->placeRobot(robot);
    return robot;
}

RobotVehicle* SimulationSceneFixture::vehicleOf(Robot& robot) const { return SimulationScene::vehicleOf(robot); }

std::string SimulationSceneFixture::cameraParent() const {
    Ogre::SceneNode* parent = scene->camera()->getParentSceneNode();
    return parent != nullptr ? parent->getName() : std::string();
}

}  // namespace vandu::test
