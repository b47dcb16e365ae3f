#include "tests/render/SimulationSceneFixture.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>


#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/PluginManager.h"
#include "physics/RobotVehicle.h"
#include "render/TerrainView.h"

namespace vandu::test {

namespace {

}  // namespace

void SceneTestController::robotRemoved(Robot* robot) {
    if (selected_ == robot) selected_ = nullptr;
    if (simulation_) {
        if (std::unique_ptr<Robot> taken = simulation_->removeRobot(*robot)) removed_.push_back(std::move(taken));
    }
}

void SceneTestController::removeAllRobots() {
    if (!simulation_) return;
    for (Robot* robot : simulation_->robots()) robot->takeBody().reset();
}

void SimulationSceneFixture::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::string(VANDU_RENDER_TEST_DIR "/scene_") + test->test_suite_name() + "_" + test->name() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream plugins(folder + "plugins.cfg");
    plugins << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\nPlugin=Codec_STBI\n";
    plugins.close();
    std::filesystem::copy_file(VANDU_MEDIA_DIR "/config/resources.cfg", folder + "resources.cfg");

    buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    engine = std::make_unique<RenderEngine>(folder);
    ASSERT_TRUE(engine->ok());
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    textures = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton()._initialise();
    overlays = std::make_unique<Ogre::OverlaySystem>();
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");
    registry = std::make_unique<SceneRegistry>();
    registry->setEngine(&engine->root(), nullptr);
    ASSERT_TRUE(registry->addView(0));
    ASSERT_TRUE(registry->addView(1));

    static const int pluginsLoaded = PluginManager::instance().loadPlugins(VANDU_SENSOR_PLUGIN_DIR);
    ASSERT_GT(pluginsLoaded, 0);

    auto world = std::make_unique<WorldSettings>();
    world->terrain = VANDU_MEDIA_DIR "/config/terrain.cfg";
    controller.open(std::make_unique<Simulation>(std::move(world)));
    input.setWindowActive(true);
    input.setFocused(true);
    scene = std::make_unique<SimulationScene>(engine->root(), nullptr, *registry, controller, input);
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
    if (registry) registry->clear();
    registry.reset();
    overlays.reset();
    textures.reset();
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr()) logs->getDefaultLog()->removeListener(this);
    engine.reset();
    buffers.reset();
}

bool SimulationSceneFixture::frame(double seconds) {
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = static_cast<Ogre::Real>(seconds);
    event.timeSinceLastFrame = static_cast<Ogre::Real>(seconds);
    const bool started = engine->root()._fireFrameStarted(event);
    const bool ended = engine->root()._fireFrameEnded(event);
    return started && ended;
}

int SimulationSceneFixture::logged(const std::string& text) const {
    std::lock_guard<std::mutex> guard(logMutex);
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}

Robot& SimulationSceneFixture::addRobot() { return controller.simulation()->addRobot(); }

double SimulationSceneFixture::groundAt(double x, double z) const {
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
