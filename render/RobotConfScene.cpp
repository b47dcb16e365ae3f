/*
 * Builds the studio's lights and sky in the registry's studio view, then puts the selected robot,
 * its wheels and the camera on named nodes. create() has to come first, since
 * showConfiguredRobot() returns false while there is no scene manager. Entities carry the robot's
 * id in their names while the nodes are shared, so changing robots means swapping what hangs on
 * the same nodes. Requests from the GUI thread go through the listener's queue and arrive as
 * changeRobotColour() or showRobot() at the start of a frame.
 */
#include "render/RobotConfScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include "model/Robot.h"
#include "model/Simulation.h"
#include "render/RenderEngine.h"
#include "render/RobotColourMaterial.h"
#include "render/RobotConfListener.h"
#include "render/SceneController.h"
#include "render/SceneRegistry.h"

namespace vandu {

namespace {

const char* const cameraNodeName = "RobotConf_Camera_Node";

// Only -1 in all three components means that no colour was set; alpha does not count.
bool isUnsetColour(const Colour& colour) { return colour.r == -1.0f && colour.g == -1.0f && colour.b == -1.0f; }

// The robot's mesh and the wheels' meshes are named by the user's settings:
// a missing or broken mesh leaves that part out, with a log line.
Ogre::Entity* createEntity(Ogre::SceneManager& scene, const std::string& name, const std::string& mesh) {
    try {
        // The name alone decides the reuse: an entity made earlier comes back with the mesh it was
        // created from.
        if (scene.hasEntity(name)) return scene.getEntity(name);
        return scene.createEntity(name, mesh);
    } catch (const Ogre::Exception& error) {
        RenderEngine::log("Cannot show " + name + " from " + mesh + ": " + error.getDescription());
        return nullptr;
    }
}

// The name is looked up in the whole scene, not just under the parent; a node found keeps the
// parent it has.
Ogre::SceneNode* childNode(Ogre::SceneManager& scene, Ogre::SceneNode& parent, const std::string& name) {
    if (scene.hasSceneNode(name)) return scene.getSceneNode(name);
    return parent.createChildSceneNode(name);
}

Ogre::SubEntity* colourPart(Ogre::Entity* entity) {
    // Index 3 needs at least four sub-entities: a mesh with three gives 3 <= 3 and so null.
    // Callers then leave the model's materials alone.
    if (entity == nullptr || entity->getNumSubEntities() <= RobotConfScene::colourSubEntity) return nullptr;
    return entity->getSubEntity(RobotConfScene::colourSubEntity);
}

void addPointLight(Ogre::SceneManager& scene, const std::string& name, const Ogre::Vector3& position) {
    Ogre::Light* light = scene.hasLight(name) ? scene.getLight(name) : scene.createLight(name);
    light->setType(Ogre::Light::LT_POINT);
    Ogre::SceneNode* node = childNode(scene, *scene.getRootSceneNode(), name + "_Node");
    node->setPosition(position);
    // OGRE refuses to attach an object that already has a parent, so a light found from an earlier
    // call stays where it hangs.
    if (!light->isAttached()) node->attachObject(light);
}

}  // namespace

RobotConfScene::RobotConfScene(Ogre::Root& root, Ogre::RenderWindow* renderWindow, SceneRegistry& registry,
                               SceneController& controller, InputState& input)
    : root_(root), renderWindow_(renderWindow), registry_(registry), controller_(controller), input_(input) {}

RobotConfScene::~RobotConfScene() {
    // The root keeps only a plain pointer to the listener, so it must be taken out before the
    // unique_ptr member deletes it.
    if (listener_ && listenerRegistered_) root_.removeFrameListener(listener_.get());
}

void RobotConfScene::create() {
    RenderEngine::log("RobotConfScene::create()");
    SceneView* view = registry_.view(kStudioScene);
    if (view == nullptr) {
        RenderEngine::log("RobotConfScene: there is no studio scene");
        return;
    }
    sceneManager_ = &view->sceneManager();
    camera_ = &view->camera();
    createScene();
    RenderEngine::log("createScene done");
}

void RobotConfScene::createScene() {
    if (sceneManager_ == nullptr) return;
    Ogre::SceneManager& scene = *sceneManager_;
    scene.setAmbientLight(Ogre::ColourValue(0.25f, 0.25f, 0.25f, 1.0f));
    addPointLight(scene, "SpotBack", Ogre::Vector3(0, 50, -50));
    addPointLight(scene, "SpotFront", Ogre::Vector3(0, 50, 50));
    // The sky comes last because it is optional: without its material the lights stay and only the
    // dome is left out.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(skyMaterialName)) {
        RenderEngine::log(std::string("RobotConfScene: no sky material ") + skyMaterialName);
        return;
    }
    try {
        scene.setSkyDome(true, skyMaterialName, 50, 8, 4000, true, Ogre::Quaternion::IDENTITY, 16, 16, -1,
                         Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    } catch (const Ogre::Exception& error) {
        RenderEngine::log("RobotConfScene: no sky dome: " + error.getDescription());
    }
}

// False means no robot is selected or create() found no scene. A mesh that fails to load still
// gives true, with that part missing.
bool RobotConfScene::showConfiguredRobot() {
    Robot* robot = controller_.selectedRobot();
    if (robot == nullptr || sceneManager_ == nullptr) return false;
    Ogre::SceneManager& scene = *sceneManager_;
    const RobotSettings& settings = robot->settings();

    robotEntity_ = createEntity(scene, settings.id + "_Conf_Entity", settings.mesh);
    if (!isUnsetColour(settings.colour)) {
        if (Ogre::SubEntity* part = colourPart(robotEntity_)) {
            // Only looked up: a colour never chosen in this run shows what the
            // engine gives a missing material.
            Ogre::MaterialPtr material = findRobotColourMaterial(settings.colour.r, settings.colour.g, settings.colour.b);
            if (material)
                part->setMaterial(material);
            else
                part->setMaterialName(robotColourMaterialName(settings.colour.r, settings.colour.g, settings.colour.b));
        }
    }

    robotNode_ = childNode(scene, *scene.getRootSceneNode(), robotNodeName);
    robotNode_->setPosition(Ogre::Vector3::ZERO);
    // The turns below add to the node's orientation. Starting from identity drops what the arrow
    // keys or an earlier call left, so each robot first appears at the same angle.
    robotNode_->setOrientation(Ogre::Quaternion::IDENTITY);
    // About 138.5 degrees (360 * 0.3846), followed by a tilt of 30 degrees about the robot's own,
    // already turned, x axis.
    robotNode_->yaw(Ogre::Radian(Ogre::Math::TWO_PI * 0.3846153846153846f));
    robotNode_->pitch(Ogre::Radian(Ogre::Math::PI / 6));
    if (robotEntity_ != nullptr && !robotEntity_->isAttached()) robotNode_->attachObject(robotEntity_);

    for (int i = 0; i < RobotSettings::kWheelCount; ++i) {
        const WheelSettings& wheel = settings.wheels[std::size_t(i)];
        const std::string number = Ogre::StringConverter::toString(i);
        Ogre::Entity* entity = createEntity(scene, settings.id + "_Wheel" + number + "_Entity", wheel.mesh);
        // The wheel nodes are made under the robot node, so wheel positions are relative to the
        // robot and follow its turns.
        Ogre::SceneNode* node = childNode(scene, *robotNode_, "Wheel" + number + "_Node");
        node->setPosition(wheel.position.x, wheel.position.y, wheel.position.z);
        if (entity != nullptr && !entity->isAttached()) node->attachObject(entity);
    }

    if (camera_ != nullptr) {
        Ogre::SceneNode* cameraNode = childNode(scene, *scene.getRootSceneNode(), cameraNodeName);
        if (camera_->getParentSceneNode() != cameraNode) {
            camera_->detachFromParent();
            cameraNode->attachObject(camera_);
        }
        // The robot node was just set to the origin, so the camera stands at (0, 0, -30) and looks
        // along +z.
        cameraNode->setPosition(robotNode_->getPosition() - Ogre::Vector3(0, 0, 30));
        cameraNode->lookAt(robotNode_->getPosition(), Ogre::Node::TS_WORLD);
        camera_->setNearClipDistance(1);
    }
    return true;
}

// The selected robot is tried first, so it is found even when there is no simulation or the
// simulation does not list it.
Robot* RobotConfScene::robotWithId(const std::string& robotId) {
    Robot* selected = controller_.selectedRobot();
    if (selected != nullptr && selected->id() == robotId) return selected;
    Simulation* simulation = controller_.simulation();
    if (simulation == nullptr) return nullptr;
    for (Robot* robot : simulation->robots())
        if (robot->id() == robotId) return robot;
    return nullptr;
}

void RobotConfScene::changeRobotColour(const std::string& robotId, float r, float g, float b) {
    RenderEngine::log("changeRobotColour invoked");
    // The colour is meant for the robot it was chosen for, whichever robot
    // the studio shows meanwhile.
    Robot* robot = robotWithId(robotId);
    // An id that matches no robot is dropped here, before a material is made for it.
    if (robot == nullptr) return;
    RobotSettings& settings = robot->settings();
    // Made here if missing, which is what lets showConfiguredRobot() find the material by its
    // colour later.
    Ogre::MaterialPtr material = robotColourMaterial(r, g, b);
    const std::string entityName = settings.id + "_Conf_Entity";
    // Looked up by the robot's id and not through robotEntity_: a model shown earlier still exists
    // while detached, and so has the new colour when it returns.
    if (sceneManager_ != nullptr && sceneManager_->hasEntity(entityName)) {
        if (Ogre::SubEntity* part = colourPart(sceneManager_->getEntity(entityName))) part->setMaterial(material);
    }
    // The robot panel writes the colour itself between frames before it asks
    // for this; writing the same value again would race its readers.
    const Colour chosen{r, g, b, 1.0f};
    if (!(settings.colour == chosen)) settings.colour = chosen;
}

void RobotConfScene::showRobot(const std::string& robotId) {
    Robot* robot = robotWithId(robotId);
    if (robot == nullptr || sceneManager_ == nullptr) return;
    // Must precede showConfiguredRobot(), which takes its robot from the controller's selection.
    controller_.setSelectedRobot(robot);
    // The robot shown so far leaves the studio's nodes to this one.
    if (robotNode_ != nullptr) {
        // Detaching destroys nothing: the entities stay in the scene under their names and are
        // reused when this robot is shown again. Left attached, they would appear together with
        // the next robot's.
        robotNode_->detachAllObjects();
        for (unsigned i = 0; i < robotNode_->numChildren(); ++i)
            if (auto* wheel = dynamic_cast<Ogre::SceneNode*>(robotNode_->getChild(i))) wheel->detachAllObjects();
    }
    showConfiguredRobot();
}

void RobotConfScene::addListener() {
    RenderEngine::log("RobotConfScene::addListener");
    if (!listener_) {
        listener_ = std::make_unique<RobotConfListener>(*this, renderWindow_, input_);
        // Published only after construction. The release store pairs with the acquire loads in the
        // queue functions, so the GUI thread never sees a half-built listener.
        publishedListener_.store(listener_.get(), std::memory_order_release);
    }
    if (!listenerRegistered_) root_.addFrameListener(listener_.get());
    listenerRegistered_ = true;
}

// Only the registration ends. The listener object stays, so the published pointer remains valid,
// and addListener() registers the same one again.
void RobotConfScene::removeListener() {
    RenderEngine::log("RobotConfScene::removeListener");
    if (listener_ && listenerRegistered_) root_.removeFrameListener(listener_.get());
    listenerRegistered_ = false;
}

// Destroys nothing in OGRE. While the node is null the listener ignores the arrow keys and
// showRobot() has nothing to detach; showConfiguredRobot() sets both pointers again.
void RobotConfScene::forgetRobotNode() {
    robotNode_ = nullptr;
    robotEntity_ = nullptr;
}

// The listener stays registered and goes on running queued commands; only the arrow keys stop
// working, and its stopped flag is never cleared.
void RobotConfScene::stopListener() {
    if (listener_) listener_->stop();
}

void RobotConfScene::queueRobotColour(const std::string& robotId, float r, float g, float b) {
    RobotConfListener* listener = publishedListener_.load(std::memory_order_acquire);
    // The id and the components are captured by value because the command runs later on the render
    // thread, after the caller's string may be gone.
    if (listener != nullptr)
        listener->queue().push([listener, robotId, r, g, b] { listener->changeRobotColour(robotId, r, g, b); });
}

void RobotConfScene::queueShowRobot(const std::string& robotId) {
    RobotConfListener* listener = publishedListener_.load(std::memory_order_acquire);
    // Uses the same queue as the colours, so a colour queued before a change of robot is also
    // applied before it.
    if (listener != nullptr) listener->queue().push([listener, robotId] { listener->showRobot(robotId); });
}

}  // namespace vandu
