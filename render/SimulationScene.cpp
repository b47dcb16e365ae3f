#include "render/SimulationScene.h"

#include <OgreCamera.h>
#include <OgreMath.h>
#include <OgreRay.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <cmath>

#include "model/Obstacle.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "physics/SceneObjects.h"
#include "physics/SensorVehicles.h"
#include "render/ManualDriveListener.h"
#include "render/RenderEngine.h"
#include "render/RobotColourMaterial.h"
#include "render/RunListener.h"
#include "render/SceneController.h"
#include "render/SceneRegistry.h"
#include "render/SimulatedRun.h"
#include "render/SimulationConfListener.h"
#include "render/TerrainView.h"
#include "world/WorldBuilder.h"

namespace vandu {

namespace {

constexpr const char* lightName = "Spot";
constexpr const char* skyMaterial = "VanduMain/CloudySky";
// The least distance of the sky; createSky goes farther for a large terrain.
constexpr double skyDistance = 4000;
constexpr const char* markerMesh = "Marker.mesh";
constexpr const char* ringMesh = "UV Torus.mesh";
// The sub-entity of the robot mesh that shows the robot's colour.
constexpr unsigned colouredSubEntity = 3;

// For objects whose parent node changes, such as the camera and the ring. Null or an unattached
// object is fine.
void detachFromNode(Ogre::MovableObject* object) {
    if (object != nullptr && object->isAttached()) object->getParentSceneNode()->detachObject(object);
}

// Only -1 in all three parts means that no colour was chosen; black (0, 0, 0) is a colour.
bool hasColour(const Colour& colour) { return !(colour.r == -1.0f && colour.g == -1.0f && colour.b == -1.0f); }

}  // namespace

SimulationScene::SimulationScene(Ogre::Root& root, Ogre::RenderWindow* window, SceneRegistry& registry,
                                 SceneController& controller, InputState& input)
    : root_(root), window_(window), registry_(registry), controller_(controller), input_(input) {}

// The root, the registry's scene 1 and its scene manager must still exist here, since the
// listeners and nodes are taken out of them.
SimulationScene::~SimulationScene() { destroyScene(); }

bool SimulationScene::activate() {
    SceneView* view = registry_.view(kSimulationScene);
    if (view == nullptr) {
        RenderEngine::log("SimulationScene::activate: there is no simulation scene");
        return false;
    }
    if (sceneManager_ != nullptr && sceneManager_ != &view->sceneManager()) destroyScene();
    sceneManager_ = &view->sceneManager();
    camera_ = &view->camera();
    createScene();
    toggleRun();
    return true;
}

std::vector<Robot*> SimulationScene::robots() const {
    Simulation* simulation = controller_.simulation();
    return simulation != nullptr ? simulation->robots() : std::vector<Robot*>();
}

Robot* SimulationScene::robotById(const std::string& id) const {
    for (Robot* robot : robots())
        if (robot->id() == id) return robot;
    return nullptr;
}

Obstacle* SimulationScene::obstacleById(const std::string& id) const {
    Simulation* simulation = controller_.simulation();
    if (simulation == nullptr) return nullptr;
    for (Obstacle* obstacle : simulation->obstacles())
        if (obstacle->id == id) return obstacle;
    return nullptr;
}

RobotVehicle* SimulationScene::vehicleOf(Robot& robot) { return SensorVehicles::vehicleOf(robot); }

RobotVehicle* SimulationScene::selectedVehicle() const {
    Robot* selected = controller_.selectedRobot();
    return selected != nullptr ? vehicleOf(*selected) : nullptr;
}

// Null is allowed because a mode's listener is made only when the mode is first entered.
void SimulationScene::registerListener(SceneFrameListener* listener) {
    if (listener != nullptr) root_.addFrameListener(listener);
}

void SimulationScene::unregisterListener(SceneFrameListener* listener) {
    if (listener != nullptr) root_.removeFrameListener(listener);
}

void SimulationScene::forgetListeners() {
    // A run still under way here is left by the program's end, whose robots
    // may be gone already; every other way out of running mode has ended it.
    if (simulatedRun_) simulatedRun_->abandon();
    simulatedRun_.reset();
    unregisterListener(confListener_.get());
    unregisterListener(runListener_.get());
    unregisterListener(driveListener_.get());
    confListener_.reset();
    runListener_.reset();
    driveListener_.reset();
    configurationMode_ = false;
    manualDriveOn_ = false;
}

// The marker node serves as a probe: createScene makes it under a fixed name and only destroyScene
// removes it. If the pointer is set but the name is unknown, someone has cleared the scene
// manager. Before the node is made the scene counts as intact.
bool SimulationScene::sceneIntact() const {
    return markerNode_ == nullptr || sceneManager_->hasSceneNode(markerNodeName);
}

void SimulationScene::destroyScene() {
    forgetListeners();
    nameLabels_.clear();
    if (sceneManager_ != nullptr && sceneIntact()) {
        physics_.reset();
        if (terrainView_) terrainView_->unload();
        terrainView_.reset();
        if (markerNode_ != nullptr) {
            detachFromNode(camera_);
            destroyEntity(sceneManager_, ringEntity_);
            destroyEntity(sceneManager_, markerEntity_);
            destroyNode(sceneManager_, markerNode_);
            destroyNode(sceneManager_, playerCameraNode_);
            if (sceneManager_->hasLight(lightName)) sceneManager_->destroyLight(lightName);
            destroyNode(sceneManager_, lightNode_);
        }
    } else if (sceneManager_ != nullptr) {
        // The scene manager was cleared under us: what we would destroy is
        // gone already, and touching it would use freed memory. Let go of it.
        RenderEngine::log("SimulationScene: the simulation scene was cleared before the scene let go of it");
        (void)physics_.release();
        (void)terrainView_.release();
    }
    ringEntity_ = nullptr;
    markerEntity_ = nullptr;
    markerNode_ = nullptr;
    playerCameraNode_ = nullptr;
    lightNode_ = nullptr;
}

void SimulationScene::createScene() {
    if (sceneManager_ == nullptr) return;
    destroyScene();
    stopFollowing();
    nameLabels_.clear();

    createLights();

    Simulation* simulation = controller_.simulation();
    const Vector3f gravity = simulation != nullptr ? simulation->world().gravity : WorldSettings::kDefaultGravity;
    physics_ = std::make_unique<PhysicsScene>(sceneManager_);
    physics_->createWorld(Ogre::Vector3(gravity.x, gravity.y, gravity.z));

    // The ground as vandu-sim builds it, with the view's parts between.
    WorldBuilder builder(*physics_);
    createTerrain(builder);
    createSky();
    const std::string mazeLine = builder.buildMaze();
    if (!mazeLine.empty()) RenderEngine::log(mazeLine);
    logNotes(builder);

    createCamera();
    createMarkerAndRing();
    placeMarkerAtSight();
}

void SimulationScene::createLights() {
    sceneManager_->setAmbientLight(Ogre::ColourValue(0.25f, 0.25f, 0.25f, 1.0f));
    Ogre::Light* light = sceneManager_->createLight(lightName);
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setSpecularColour(Ogre::ColourValue(1.0f, 1.0f, 0.8f));
    lightNode_ = sceneManager_->getRootSceneNode()->createChildSceneNode();
    lightNode_->attachObject(light);
    // The light shines along its node's -z axis. The vector is (-1, -2, -1) brought to length 1,
    // so the light falls steeply from the side of positive x and z.
    lightNode_->setDirection(Ogre::Vector3(-0.40824828f, -0.81649655f, -0.40824828f), Ogre::Node::TS_WORLD);
}

void SimulationScene::createSky() {
    // A sky dome without its material would throw: the view goes without.
    if (Ogre::MaterialManager::getSingleton().resourceExists(
            skyMaterial, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)) {
        // Drawn after everything else, so that only the sky left uncovered
        // is filled (drawn first, it filled the whole view each frame and
        // the ground then filled most of it again). Drawn last, it must lie
        // beyond the farthest ground: the box around the camera is as far as
        // twice the terrain square's diagonal, at least; the picture on the
        // dome does not depend on that distance.
        const double side = terrainView_ && terrainView_->isLoaded() ? terrainView_->sideLength() : 0.0;
        // A terrain side of 1000 gives about 2828, so 4000 stays; a side of 2000 gives about 5657.
        const double distance = std::max(skyDistance, 2.0 * std::sqrt(2.0) * side);
        sceneManager_->setSkyDome(true, skyMaterial, 5, 8, Ogre::Real(distance), false, Ogre::Quaternion::IDENTITY, 16,
                                  16, -1, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    } else {
        RenderEngine::log(std::string("SimulationScene: no sky, material ") + skyMaterial + " is missing");
    }
}

void SimulationScene::logNotes(WorldBuilder& builder) {
    for (const std::string& note : builder.takeNotes()) RenderEngine::log("SimulationScene: " + note);
}

void SimulationScene::createTerrain(WorldBuilder& builder) {
    Simulation* simulation = controller_.simulation();
    const std::string terrainFile = simulation != nullptr ? simulation->world().terrain : std::string();

    RenderEngine::log("terrain geometry defined");
    terrainView_ = std::make_unique<TerrainView>();
    std::string error;
    if (!terrainView_->load(*sceneManager_, terrainFile, error) || !error.empty()) {
        RenderEngine::log("SimulationScene: terrain view: " + error);
    }

    const Ogre::RenderSystem* renderSystem = root_.getRenderSystem();
    if (renderSystem != nullptr && renderSystem->getCapabilities() != nullptr &&
        renderSystem->getCapabilities()->hasCapability(Ogre::RSC_INFINITE_FAR_PLANE)) {
        camera_->setFarClipDistance(0);
    }

    builder.buildTerrain(terrainFile);
    logNotes(builder);
    RenderEngine::log("terrain geometry");
}

void SimulationScene::createCamera() {
    // A rebuilt scene finds the camera as the last one left it, and an object can hang on one node
    // only.
    detachFromNode(camera_);
    playerCameraNode_ = sceneManager_->getRootSceneNode()->createChildSceneNode(cameraNodeName);
    camera_->setNearClipDistance(5);
    playerCameraNode_->attachObject(camera_);
    // Sets the target and distance that resetCameraView reads, here and each time the user asks
    // for the start view again.
    chooseStartView();
    resetCameraView();
}

void SimulationScene::chooseStartView() {
    const double middle = terrainView_ ? terrainView_->sideLength() * 0.5 : 0.0;
    startTarget_ = Ogre::Vector3(Ogre::Real(middle), 0, Ogre::Real(middle));
    startTarget_.y = terrainView_ ? Ogre::Real(terrainView_->groundHeight(startTarget_.x, startTarget_.z)) : 0;
    startEye_ = startTarget_ + Ogre::Vector3(0, Ogre::Real(cameraHeight), Ogre::Real(cameraHeight));

    // An opened world is looked at where its robots and obstacles stand, so
    // that the first picture shows them, not an empty stretch of ground.
    std::vector<Ogre::Vector3> robots, obstacles;
    Simulation* simulation = controller_.simulation();
    if (simulation == nullptr || !terrainView_) return;
    const double side = terrainView_->sideLength();
    const auto onTerrain = [side](const Vector3f& at) {
        return std::isfinite(at.x) && std::isfinite(at.z) && at.x >= 0 && at.z >= 0 && at.x <= side && at.z <= side;
    };
    const auto ground = [this](double x, double z) {
        return Ogre::Vector3(Ogre::Real(x), Ogre::Real(terrainView_->groundHeight(x, z)), Ogre::Real(z));
    };
    for (Robot* robot : simulation->robots()) {
        const Vector3f& at = robot->settings().position;
        if (onTerrain(at)) robots.push_back(ground(at.x, at.z));
    }
    for (Obstacle* obstacle : simulation->obstacles()) {
        if (onTerrain(obstacle->position)) obstacles.push_back(ground(obstacle->position.x, obstacle->position.z));
    }
    if (robots.empty() && obstacles.empty()) return;
    const std::vector<Ogre::Vector3>& nearest = robots.empty() ? obstacles : robots;
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    for (const Ogre::Vector3& at : nearest) centre += at;
    centre /= Ogre::Real(nearest.size());

    // Each robot and obstacle with room around it for its body and its name.
    std::vector<Ogre::Vector3> points;
    for (const std::vector<Ogre::Vector3>* group : {&robots, &obstacles}) {
        for (const Ogre::Vector3& at : *group) {
            for (const Ogre::Vector3& around : {Ogre::Vector3(-framingMargin, 0, -framingMargin),
                                                Ogre::Vector3(framingMargin, 0, framingMargin),
                                                Ogre::Vector3(-framingMargin, 0, framingMargin),
                                                Ogre::Vector3(framingMargin, framingMargin, -framingMargin)})
                points.push_back(at + around);
        }
    }
    // The maze near them is in the picture too, behind the robots: the view
    // looks from the robots toward it, so that the robots stand in front.
    Ogre::Vector3 heading(0, 0, -1);
    if (physics_ != nullptr && sceneManager_->hasSceneNode("Maze_Node")) {
        Ogre::SceneNode* maze = sceneManager_->getSceneNode("Maze_Node");
        maze->_update(true, false);
        const Ogre::AxisAlignedBox box = maze->_getWorldAABB();
        Ogre::Vector3 toMaze = box.isFinite() ? box.getCenter() - centre : Ogre::Vector3::ZERO;
        toMaze.y = 0;
        // Its middle is enough: the robots stay large in front of it.
        if (box.isFinite() && toMaze.length() <= mazeFramingReach) {
            points.push_back(box.getCenter());
            if (toMaze.length() > 1) heading = toMaze.normalisedCopy();
        }
    }

    // Looking down by startPitch along the heading, from the nearest point
    // back at which every point lies inside the view (with a margin).
    Ogre::Vector3 low = points.front(), high = points.front();
    for (const Ogre::Vector3& point : points) {
        low.makeFloor(point);
        high.makeCeil(point);
    }
    const Ogre::Vector3 target = (low + high) * 0.5f;
    const Ogre::Real pitch = Ogre::Degree(Ogre::Real(startPitchDegrees)).valueRadians();
    const Ogre::Vector3 sight =
        Ogre::Vector3(heading.x * std::cos(pitch), -std::sin(pitch), heading.z * std::cos(pitch)).normalisedCopy();
    const Ogre::Vector3 right = sight.crossProduct(Ogre::Vector3::UNIT_Y).normalisedCopy();
    const Ogre::Vector3 up = right.crossProduct(sight);
    const double tanY = std::tan(camera_->getFOVy().valueRadians() * 0.5) * framingFill;
    const double tanX = tanY * (camera_->getAspectRatio() > 0 ? camera_->getAspectRatio() : 4.0 / 3.0);
    // The lower part of the view is left free: the statistics cover it.
    const double tanDown = tanY * framingLowerFill;
    // The eye is target + a up + b right - back sight. For a given back the
    // points fit when some a and b keep each inside the view's four sides;
    // the nearest back where they do is found by halving.
    double a = 0, b = 0;
    const auto fits = [&](double distance, double& upShift, double& rightShift) {
        double upLow = -1e30, upHigh = 1e30, rightLow = -1e30, rightHigh = 1e30;
        for (const Ogre::Vector3& point : points) {
            const Ogre::Vector3 q = point - target;
            const double depth = q.dotProduct(sight) + distance;
            if (depth <= 1.0) return false;
            upLow = std::max(upLow, q.dotProduct(up) - tanY * depth);
            upHigh = std::min(upHigh, q.dotProduct(up) + tanDown * depth);
            rightLow = std::max(rightLow, q.dotProduct(right) - tanX * depth);
            rightHigh = std::min(rightHigh, q.dotProduct(right) + tanX * depth);
        }
        if (upLow > upHigh || rightLow > rightHigh) return false;
        upShift = (upLow + upHigh) * 0.5;
        rightShift = (rightLow + rightHigh) * 0.5;
        return true;
    };
    double near = 0, far = maxStartDistance;
    if (!fits(far, a, b)) near = far;
    for (int i = 0; i < 40 && far - near > 0.5; ++i) {
        const double halfway = (near + far) * 0.5;
        double upShift = 0, rightShift = 0;
        if (fits(halfway, upShift, rightShift)) far = halfway;
        else near = halfway;
    }
    const double back = std::max(far, cameraHeight * 0.5);
    if (!fits(back, a, b)) a = b = 0;
    const Ogre::Vector3 eye = target + up * Ogre::Real(a) + right * Ogre::Real(b) - sight * Ogre::Real(back);
    startTarget_ = eye + sight * Ogre::Real(back);
    startEye_ = eye;
}

namespace {

// Turns a node so that its -z axis points at target and its x axis stays
// level: a turn about the vertical, then a tilt.
void lookLevelAt(Ogre::SceneNode& node, const Ogre::Vector3& target) {
    const Ogre::Vector3 toTarget = target - node._getDerivedPosition();
    // With no direction to look in, the node keeps its orientation.
    if (toTarget.isZeroLength()) return;
    // A target towards -z gives a yaw of 0, one towards +x gives -90 degrees. A target as far
    // below as it is away gives a pitch of -45 degrees.
    const Ogre::Radian yaw = Ogre::Math::ATan2(-toTarget.x, -toTarget.z);
    const Ogre::Radian pitch =
        Ogre::Math::ATan2(toTarget.y, Ogre::Math::Sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z));
    node._setDerivedOrientation(Ogre::Quaternion(yaw, Ogre::Vector3::UNIT_Y) *
                                Ogre::Quaternion(pitch, Ogre::Vector3::UNIT_X));
}

}  // namespace

void SimulationScene::resetCameraView() {
    if (playerCameraNode_ == nullptr) return;
    // Looking at the horizon, a new world showed no ground under the middle
    // of the view and so no marker: the start view looks down on the arena.
    playerCameraNode_->setPosition(startEye_);
    playerCameraNode_->setOrientation(Ogre::Quaternion::IDENTITY);
    lookLevelAt(*playerCameraNode_, startTarget_);
    keepCameraAboveGround();
    placeMarkerAtSight();
}

// Only ever raises the node. Its position can be compared with the ground directly because its
// parent is the root node.
void SimulationScene::keepCameraAboveGround() {
    if (playerCameraNode_ == nullptr || !terrainView_) return;
    Ogre::Vector3 at = playerCameraNode_->getPosition();
    const double least = terrainView_->groundHeight(at.x, at.z) + cameraClearance;
    if (at.y >= least) return;
    at.y = Ogre::Real(least);
    playerCameraNode_->setPosition(at);
}

void SimulationScene::placeMarkerAtSight() {
    if (markerNode_ == nullptr || playerCameraNode_ == nullptr || !terrainView_) return;
    // The camera looks along its node's -z axis. World values are used, as the terrain is asked in
    // world coordinates.
    const Ogre::Ray sight(playerCameraNode_->_getDerivedPosition(),
                          playerCameraNode_->_getDerivedOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z);
    Ogre::Vector3 ground;
    // Without a ground point under the sight the marker stayed where it was,
    // at the origin off the terrain at first: what is placed would go there.
    if (terrainView_->intersect(sight, ground) || terrainView_->nearestToSight(sight, ground))
        markerNode_->setPosition(ground);
}

// Manual drive is tested first because configurationMode_ stays true while it is on. The result is
// null when that mode's listener has not been made.
SceneFrameListener* SimulationScene::activeListener() const {
    if (manualDriveOn_) return driveListener_.get();
    if (configurationMode_) return confListener_.get();
    return runListener_.get();
}

// An unknown id does nothing.
void SimulationScene::showRobot(const std::string& robotId) {
    for (Robot* robot : robots()) {
        if (robot->id() == robotId) {
            showRobot(*robot);
            return;
        }
    }
}

void SimulationScene::showRobot(Robot& robot) {
    RobotVehicle* vehicle = vehicleOf(robot);
    if (vehicle == nullptr || playerCameraNode_ == nullptr || manualDriveOn_) return;
    // Show again while the free camera follows this robot lets it go.
    const bool onFreeCamera = camera_ != nullptr && camera_->getParentSceneNode() == playerCameraNode_;
    if (followedRobotId_ == robot.id() && onFreeCamera) {
        stopFollowing();
        return;
    }
    const Ogre::Vector3 target = vehicle->chassis().position();
    followedRobotId_ = robot.id();
    followedAt_ = target;
    // Keep the direction the camera looked from, seen from above.
    Ogre::Vector3 back = playerCameraNode_->_getDerivedPosition() - target;
    back.y = 0;
    if (back.isZeroLength()) back = playerCameraNode_->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
    back.y = 0;
    if (back.isZeroLength()) back = Ogre::Vector3::UNIT_Z;
    back.normalise();
    playerCameraNode_->setPosition(target + back * Ogre::Real(showDistance) + Ogre::Vector3(0, Ogre::Real(showHeight), 0));
    keepCameraAboveGround();
    lookLevelAt(*playerCameraNode_, target);
    // A running camera that rode on a robot comes back to the free camera.
    if (camera_ != nullptr && camera_->getParentSceneNode() != playerCameraNode_) moveCameraTo(playerCameraNode_);
    if (runListener_) runListener_->setCameraNode(playerCameraNode_);
    placeMarkerAtSight();
}

void SimulationScene::followShownRobot() {
    if (followedRobotId_.empty() || playerCameraNode_ == nullptr) return;
    RobotVehicle* vehicle = nullptr;
    for (Robot* robot : robots()) {
        if (robot->id() == followedRobotId_) vehicle = vehicleOf(*robot);
    }
    if (vehicle == nullptr) {
        stopFollowing();
        return;
    }
    const Ogre::Vector3 target = vehicle->chassis().position();
    const Ogre::Vector3 moved = target - followedAt_;
    followedAt_ = target;
    // While the camera rides on a robot (manual drive) the free camera waits
    // where it is and follows on from there afterwards.
    if (camera_ == nullptr || camera_->getParentSceneNode() != playerCameraNode_) return;
    if (!moved.isNaN()) playerCameraNode_->translate(moved, Ogre::Node::TS_WORLD);
    keepCameraAboveGround();
}

void SimulationScene::updateViewAids() {
    if (camera_ == nullptr) return;
    nameLabels_.update(*camera_, robots());
    if (markerEntity_ == nullptr || markerNode_ == nullptr || !markerEntity_->isAttached()) return;
    const Ogre::Vector3 marker = markerNode_->getPosition();
    bool overRobot = false;
    for (Robot* robot : robots()) {
        const RobotVehicle* vehicle = vehicleOf(*robot);
        if (vehicle == nullptr) continue;
        Ogre::Vector3 apart = vehicle->chassis().position() - marker;
        apart.y = 0;
        overRobot = overRobot || apart.length() < markerClearance;
    }
    markerEntity_->setVisible(!overRobot);
}

std::string SimulationScene::cameraCaption() const {
    const Ogre::SceneNode* rider = camera_ != nullptr ? camera_->getParentSceneNode() : nullptr;
    for (Robot* robot : robots()) {
        const RobotVehicle* vehicle = vehicleOf(*robot);
        if (vehicle != nullptr && rider != nullptr && rider == vehicle->cameraNode())
            return "Camera of " + robot->settings().name;
        if (rider == playerCameraNode_ && robot->id() == followedRobotId_) return "Following " + robot->settings().name;
    }
    return std::string();
}

// The marker node is made even if its mesh is missing, because placing reads the node's position.
// The entities may be null, and each use tests for that. The ring stays unattached until a robot
// is selected.
void SimulationScene::createMarkerAndRing() {
    std::string error;
    markerEntity_ = createEntity(sceneManager_, markerEntityName, markerMesh, error);
    markerNode_ = sceneManager_->getRootSceneNode()->createChildSceneNode(markerNodeName);
    markerNode_->setScale(0.125f, 0.06f, 0.125f);
    ringEntity_ = createEntity(sceneManager_, ringEntityName, ringMesh, error);
    if (!error.empty()) RenderEngine::log("SimulationScene: " + error);
}

// The marker is visible only while it is attached; the node keeps following the sight or stays
// where it was. Calling this twice does no harm.
void SimulationScene::attachMarker() {
    if (markerEntity_ != nullptr && !markerEntity_->isAttached()) markerNode_->attachObject(markerEntity_);
}

void SimulationScene::detachMarker() {
    if (markerEntity_ != nullptr && markerEntity_->isAttached()) markerNode_->detachObject(markerEntity_);
}

// Moves just the camera. The listener that steers it must be given the same node with
// setCameraNode.
void SimulationScene::moveCameraTo(Ogre::SceneNode* node) {
    if (camera_ == nullptr || node == nullptr) return;
    detachFromNode(camera_);
    node->attachObject(camera_);
}

void SimulationScene::addListeners() {
    RenderEngine::log("SimulationScene::addListeners");
    // While manual drive is on its own listener stays registered and keeps
    // the world going; a second stepping listener would run time double.
    if (configurationMode_) {
        if (!manualDriveOn_) registerListener(confListener_.get());
    } else {
        registerListener(runListener_.get());
    }
}

void SimulationScene::removeListeners() {
    RenderEngine::log("SimulationScene::removeListeners");
    unregisterListener(runListener_.get());
    unregisterListener(confListener_.get());
    // No frame of this scene moves the names while another scene shows.
    nameLabels_.hideAll();
}

void SimulationScene::toggleRun() {
    if (sceneManager_ == nullptr) return;
    if (configurationMode_) {
        enterRunning();
    } else {
        enterConfiguration();
    }
}

void SimulationScene::enterRunning() {
    // Running and manual drive exclude each other: both would step the
    // world and work the motors in every frame.
    if (manualDriveOn_) leaveManualDrive();
    unregisterListener(confListener_.get());
    if (!runListener_) runListener_ = std::make_unique<RunListener>(*this);
    registerListener(runListener_.get());
    detachMarker();
    detachSelectionRing();
    configurationMode_ = false;
    runClock_.restart();
    if (runPlan_.simulatedTime) beginSimulatedRun();
}

void SimulationScene::enterConfiguration() {
    endSimulatedRun();
    unregisterListener(runListener_.get());
    if (runListener_) runListener_->setCameraNode(playerCameraNode_);
    if (!confListener_) confListener_ = std::make_unique<SimulationConfListener>(*this);
    registerListener(confListener_.get());
    attachMarker();
    moveCameraTo(playerCameraNode_);
    attachSelectionRing();
    configurationMode_ = true;
}

// Works as a switch: a call while manual drive is on leaves it. Entering needs a selected robot
// with a vehicle and the configuration mode. configurationMode_ is left true, so that leaving
// leads back there.
void SimulationScene::switchToManualDrive() {
    RenderEngine::log("SimulationScene::switchToManualDrive");
    if (sceneManager_ == nullptr) return;
    // Leaving needs no vehicle: whatever became of the selection meanwhile,
    // manual drive can always be switched off.
    if (manualDriveOn_) {
        leaveManualDrive();
        return;
    }
    RobotVehicle* vehicle = selectedVehicle();
    if (vehicle == nullptr) return;
    if (!configurationMode_) {
        // While the programs run they drive the robots.
        RenderEngine::log("SimulationScene: no manual drive while the simulation runs");
        return;
    }
    detachMarker();
    detachSelectionRing();
    moveCameraTo(vehicle->cameraNode());
    unregisterListener(confListener_.get());
    if (!driveListener_) driveListener_ = std::make_unique<ManualDriveListener>(*this);
    // The listener is reused, and this time another robot may be selected.
    driveListener_->setCameraNode(vehicle->cameraNode());
    registerListener(driveListener_.get());
    manualDriveOn_ = true;
}

void SimulationScene::leaveManualDrive() {
    manualDriveOn_ = false;
    attachMarker();
    attachSelectionRing();
    moveCameraTo(playerCameraNode_);
    unregisterListener(driveListener_.get());
    // The vehicle's node goes with the vehicle, so the idle listener must not keep a pointer to
    // it.
    if (driveListener_) driveListener_->setCameraNode(playerCameraNode_);
    if (configurationMode_) {
        if (!confListener_) confListener_ = std::make_unique<SimulationConfListener>(*this);
        registerListener(confListener_.get());
    }
}

bool SimulationScene::hostClockSteps() const {
    if (simulatedRun_) return false;
    return !runPlan_.simulatedTime || manualDriveOn_;
}

void SimulationScene::beginSimulatedRun() {
    if (!physics_) return;
    simulatedRun_ = std::make_unique<SimulatedRun>(robots(), *physics_, runPlan_);
    std::string error;
    recordFailed_ = !simulatedRun_->start(error);
    if (recordFailed_) {
        RenderEngine::log("SimulationScene: " + error);
        // Whoever waits for the record learns at once that it will not come.
        runClock_.markEnded(true);
    }
    runClock_.advanceSimulated(simulatedRun_->nowMs(), pace_.speed(), 0.0);
}

void SimulationScene::advanceSimulatedRun(double elapsedSeconds) {
    if (!simulatedRun_) return;
    const LockstepPace::Frame frame = pace_.plan(elapsedSeconds);
    simulatedRun_->advance(frame);
    runClock_.advanceSimulated(simulatedRun_->nowMs(), pace_.speed(), frame.lostSeconds);
    if (simulatedRun_->atEnd() && !simulatedRun_->finished()) {
        std::string error;
        const bool written = simulatedRun_->finish(error);
        if (!written) RenderEngine::log("SimulationScene: " + error);
        // Held there: the record is complete.
        pace_.setSpeed(RunSpeed::Paused);
        runClock_.advanceSimulated(simulatedRun_->nowMs(), pace_.speed(), 0.0);
        recordFailed_ = recordFailed_ || !written;
        runClock_.markEnded(recordFailed_);
    }
}

void SimulationScene::endSimulatedRun() {
    if (!simulatedRun_) return;
    // A program still in lockstep ends before its brick goes back to the
    // host's clock: no step will come for it any more.
    for (Robot* robot : robots()) robot->stop();
    simulatedRun_.reset();
}

void SimulationScene::stopListeners() {
    endSimulatedRun();
    if (confListener_) confListener_->stop();
    if (runListener_) runListener_->stop();
    if (driveListener_) driveListener_->stop();
}

void SimulationScene::colourRobots() {
    Simulation* simulation = controller_.simulation();
    if (simulation == nullptr) return;
    // Only looked up: the studio made it when the colour was chosen.
    for (Robot* robot : simulation->robots()) paintRobot(*robot, false);
}

void SimulationScene::paintRobots() {
    for (Robot* robot : robots()) paintRobot(*robot, true);
}

// With makeMaterial false a colour whose material does not exist yet leaves the robot as it is.
// The same happens when the robot has no colour or no entity in the scene.
void SimulationScene::paintRobot(Robot& robot, bool makeMaterial) {
    if (sceneManager_ == nullptr) return;
    const Colour colour = robot.settings().colour;
    if (!hasColour(colour)) return;
    const std::string entityName = robot.id() + "_Entity";
    if (!sceneManager_->hasEntity(entityName)) return;
    Ogre::Entity* entity = sceneManager_->getEntity(entityName);
    // Index 3 needs a mesh of at least four sub-entities.
    if (entity->getNumSubEntities() <= colouredSubEntity) return;
    Ogre::MaterialPtr material = makeMaterial ? robotColourMaterial(colour.r, colour.g, colour.b)
                                              : findRobotColourMaterial(colour.r, colour.g, colour.b);
    if (material) entity->getSubEntity(colouredSubEntity)->setMaterial(material);
}

// Null clears the selection. A robot without a vehicle can be selected but gets no ring.
void SimulationScene::selectRobot(Robot* robot) {
    controller_.setSelectedRobot(robot);
    detachSelectionRing();
    if (manualDriveOn_) return;  // no ring while a robot is driven by hand
    RobotVehicle* vehicle = robot != nullptr ? vehicleOf(*robot) : nullptr;
    if (vehicle != nullptr && ringEntity_ != nullptr) vehicle->markerNode()->attachObject(ringEntity_);
}

void SimulationScene::attachSelectionRing() {
    RobotVehicle* vehicle = selectedVehicle();
    if (vehicle == nullptr || ringEntity_ == nullptr) return;
    // There is one ring for all robots, and it may still hang on the one selected before.
    detachSelectionRing();
    vehicle->markerNode()->attachObject(ringEntity_);
}

void SimulationScene::detachSelectionRing() { detachFromNode(ringEntity_); }

void SimulationScene::placeRobot(Robot& robot) {
    RenderEngine::log("SimSc::placeRobot");
    if (physics_ == nullptr || markerNode_ == nullptr) return;
    RobotVehicle* vehicle = vehicleOf(robot);
    const bool created = vehicle == nullptr;
    std::unique_ptr<RobotVehicle> made;
    if (created) {
        std::string error;
        std::string warnings;
        made = RobotVehicle::create(robot.settings(), error, &warnings);
        if (!warnings.empty()) RenderEngine::log("placeRobot: " + warnings);
        if (!made) {
            RenderEngine::log("placeRobot: " + error);
            return;
        }
        vehicle = made.get();
    }
    // Where another robot, an obstacle or the maze stands at the marker, the
    // robot goes to the nearest free spot beside it.
    const Ogre::Vector3 at =
        physics_->freeSpotNear(markerNode_->getPosition(), vehicle->space(), vehicle->chassis().position());
    robot.setPosition(Vector3f{at.x, at.y, at.z});
    vehicle->setPosition(at);
    // The body is handed over last: whoever sees it also sees the position.
    if (made) robot.setBody(std::move(made));
    RenderEngine::log("placeRobot: x = " + Ogre::StringConverter::toString(at.x) +
                      "; y = " + Ogre::StringConverter::toString(at.y) +
                      "; z = " + Ogre::StringConverter::toString(at.z) + "\n");
    // While a robot is driven by hand it stays the selected one.
    if (created && !manualDriveOn_) selectRobot(&robot);
}

void SimulationScene::buildRobots() {
    if (physics_ == nullptr) return;
    WorldBuilder builder(*physics_);
    const std::vector<Robot*> made = builder.buildRobots(robots());
    // An opened world shows each robot in the colour it was saved with, not
    // only the one last coloured in the studio.
    for (Robot* robot : made) paintRobot(*robot, true);
    // An opened simulation builds its obstacles first, its robots last: now
    // everything stands where the file put it (after a reset, the robots at
    // their starts and the obstacles where they went).
    builder.noteOverlaps();
    logNotes(builder);
}

void SimulationScene::removeRobot(Robot& robot) {
    RenderEngine::log("SimulationScene::removeRobot");
    if (robot.id() == followedRobotId_) stopFollowing();
    if (RobotVehicle* vehicle = vehicleOf(robot)) {
        // Nothing may keep hanging on the nodes that go with the vehicle.
        Ogre::SceneNode* robotCamera = vehicle->cameraNode();
        // Driving a robot by hand ends with the robot.
        if (manualDriveOn_ && camera_ != nullptr && camera_->getParentSceneNode() == robotCamera) leaveManualDrive();
        if (camera_ != nullptr && camera_->getParentSceneNode() == robotCamera) moveCameraTo(playerCameraNode_);
        for (SceneFrameListener* listener :
             {static_cast<SceneFrameListener*>(confListener_.get()), static_cast<SceneFrameListener*>(runListener_.get()),
              static_cast<SceneFrameListener*>(driveListener_.get())}) {
            if (listener != nullptr && listener->cameraNode() == robotCamera) listener->setCameraNode(playerCameraNode_);
        }
        if (ringEntity_ != nullptr && ringEntity_->getParentSceneNode() == vehicle->markerNode()) detachSelectionRing();
    }
    std::unique_ptr<RobotBody> body = robot.takeBody();
    body.reset();
    controller_.robotRemoved(&robot);
}

void SimulationScene::updateRobotPhysicsAction(Robot& robot) {
    RenderEngine::log("SimulationConfListener::updateRobotPhysicsAction");
    // A robot without a vehicle needs nothing now, as its vehicle will be made from the settings.
    if (RobotVehicle* vehicle = vehicleOf(robot)) vehicle->applySettings(robot.settings());
}

void SimulationScene::placeObstacle(Obstacle& obstacle) {
    RenderEngine::log("SimulationScene::placeRobot");
    if (physics_ == nullptr || markerNode_ == nullptr) return;
    std::string message;
    // A message is logged whenever there is one; the result of the call does not matter here.
    physics_->placeObstacle(obstacle, markerNode_->getPosition(), message);
    if (!message.empty()) RenderEngine::log("placeObstacle: " + message);
}

void SimulationScene::buildObstacles() {
    Simulation* simulation = controller_.simulation();
    if (physics_ == nullptr || simulation == nullptr) return;
    WorldBuilder builder(*physics_);
    builder.buildObstacles(simulation->obstacles());
    logNotes(builder);
}

// Changes the present world only. createScene takes the gravity from the simulation's settings
// again.
void SimulationScene::setGravity(double x, double y, double z) {
    if (physics_) physics_->setGravity(x, y, z);
}

void SimulationScene::pushSensorValues() {
    const std::vector<Robot*> all = robots();
    if (physics_) {
        physics_->sensorVehicles().pushSensorValues(all);
    } else {
        for (Robot* robot : all) robot->pushSensorValues();
    }
}

}  // namespace vandu
