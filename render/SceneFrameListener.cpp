#include "render/SceneFrameListener.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

#include "physics/FixedStepper.h"
#include "physics/PhysicsScene.h"
#include "render/SceneController.h"
#include "render/SimulationScene.h"
#include "render/StatisticsOverlay.h"

namespace vandu {

// Scene manager and camera are dereferenced here, so the scene must have both before it makes a
// listener.
SceneFrameListener::SceneFrameListener(SimulationScene& scene)
    : scene_(scene),
      controller_(scene.controller()),
      sceneManager_(*scene.sceneManager()),
      camera_(*scene.camera()),
      renderWindow_(scene.renderWindow()),
      input_(scene.input()),
      cameraNode_(scene.playerCameraNode()) {
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr()) {
        if (Ogre::Overlay* overlay = overlays->getByName("VanduMain/Overlay")) overlay->show();
    }
}

std::vector<Robot*> SceneFrameListener::robots() const { return scene_.robots(); }

bool SceneFrameListener::windowActive() const { return scene_.input().snapshot().windowActive; }

bool SceneFrameListener::baseFrameStarted(const Ogre::FrameEvent& event) {
    const double elapsed = event.timeSinceLastFrame;
    if (renderWindow_ != nullptr && renderWindow_->isClosed()) return false;
    if (windowActive() && inputEnabled()) moveCamera(elapsed);
    // A run on simulated time steps the world and the programs itself.
    if (scene_.hostClockSteps()) stepOnHostClock(elapsed);
    scene_.followShownRobot();
    keyTimer_ += elapsed;
    return true;
}

void SceneFrameListener::stepOnHostClock(double elapsed) {
    // The readings follow the world whether or not the view is on screen:
    // the physics goes on while it is hidden, and so do the programs.
    scene_.pushSensorValues();
    if (PhysicsScene* physics = scene_.physics()) {
        const FixedStepper* stepper = physics->stepper();
        const double lostBefore = stepper != nullptr ? stepper->behindTime() : 0.0;
        const int steps = physics->advance(elapsed);
        // Only a run counts: the world configured, or a dialog open over
        // it, is no time the simulation owes.
        if (stepper != nullptr && !scene_.configurationMode())
            scene_.runClock().advance(steps * stepper->stepSize(), stepper->behindTime() - lostBefore);
    }
}

void SceneFrameListener::baseFrameEnded(const Ogre::FrameEvent& event) {
    // This engine's render windows keep no debug text of their own: the line
    // tells how far the run has fallen behind the real time instead, while
    // it has.
    const RunTime run = scene_.runClock().read();
    const double behind = scene_.configurationMode() ? 0.0 : run.behindSeconds;
    std::string debugText;
    if (!scene_.configurationMode() && run.simulatedTime)
        debugText = StatisticsOverlay::simulatedText(run.simulatedSeconds, run.speed);
    else if (StatisticsOverlay::shownBehind(behind))
        debugText = StatisticsOverlay::behindText(behind);
    StatisticsOverlay::update(renderWindow_, debugText);
    StatisticsOverlay::showCameraCaption(scene_.cameraCaption());
    scene_.updateViewAids();
    keyTimer_ += event.timeSinceLastFrame;
}

void SceneFrameListener::moveCamera(double elapsed) {
    input_.capture();
    if (timeUntilNextToggle_ >= 0) timeUntilNextToggle_ -= elapsed;
    // Movement follows the elapsed time: a frame of 0.02 s moves 200 * 0.02 = 4 units. The first
    // frame may report 0 s and then moves one unit.
    moveScale_ = elapsed == 0 ? 1.0 : moveSpeed * elapsed;
    rotX_ = Ogre::Radian(0);
    rotY_ = Ogre::Radian(0);
    translateVector_ = Ogre::Vector3::ZERO;
    applyKeys();
    applyMouse();
    // Comes before the null test and the movement, since it may exchange cameraNode_.
    if (homeRequested_) returnToStartView();
    if (cameraNode_ == nullptr) return;
    // Yaw about the parent's vertical and pitch about the node's own x axis keep the horizon from
    // tilting as turns add up.
    cameraNode_->yaw(rotX_, Ogre::Node::TS_PARENT);
    cameraNode_->pitch(rotY_, Ogre::Node::TS_LOCAL);
    cameraNode_->translate(translateVector_, Ogre::Node::TS_LOCAL);
    // Under the ground the view shows nothing to find the way back by.
    if (cameraNode_ == scene_.playerCameraNode()) scene_.keepCameraAboveGround();
}

void SceneFrameListener::returnToStartView() {
    homeRequested_ = false;
    scene_.stopFollowing();
    scene_.resetCameraView();
    // A camera that rides on a robot's camera node comes back to the free
    // one, except in manual drive, where it belongs to the driven robot.
    Ogre::SceneNode* free = scene_.playerCameraNode();
    if (cameraNode_ != free && !scene_.manualDriveOn()) {
        scene_.moveCameraTo(free);
        cameraNode_ = free;
    }
}

void SceneFrameListener::showRobot(const std::string& robotId) {
    scene_.showRobot(robotId);
    // The scene hung the camera on the free camera's node again.
    if (!scene_.manualDriveOn() && scene_.camera() != nullptr &&
        scene_.camera()->getParentSceneNode() == scene_.playerCameraNode())
        cameraNode_ = scene_.playerCameraNode();
}

void SceneFrameListener::applyKeys() {
    const auto scale = static_cast<Ogre::Real>(moveScale_);
    if (input_.isKeyDown(KC_UP)) translateVector_.z = -scale;
    if (input_.isKeyDown(KC_DOWN)) translateVector_.z = scale;
    if (input_.isKeyDown(KC_RIGHT)) translateVector_.x = scale;
    if (input_.isKeyDown(KC_LEFT)) translateVector_.x = -scale;
    if (input_.isKeyDown(KC_PGUP)) translateVector_.y = scale;
    if (input_.isKeyDown(KC_PGDOWN)) translateVector_.y = -scale;
    if (input_.isKeyDown(KC_Q) && timeUntilNextToggle_ <= 0) cycleDetail();
    if (input_.isKeyDown(KC_HOME)) homeRequested_ = true;
    if (input_.isKeyDown(KC_N) && timeUntilNextToggle_ <= 0) {
        scene_.nameLabels().setShown(!scene_.nameLabels().shown());
        timeUntilNextToggle_ = detailToggleDelay;
    }
}

void SceneFrameListener::cycleDetail() {
    // Goes from solid (0) to wireframe (1) to points (2) and back to solid; a held Q steps once
    // per detailToggleDelay.
    detailMode_ = (detailMode_ + 1) % 3;
    switch (detailMode_) {
        case 1:
            camera_.setPolygonMode(Ogre::PM_WIREFRAME);
            break;
        case 2:
            camera_.setPolygonMode(Ogre::PM_POINTS);
            break;
        default:
            camera_.setPolygonMode(Ogre::PM_SOLID);
            break;
    }
    timeUntilNextToggle_ = detailToggleDelay;
}

void SceneFrameListener::applyMouse() {
    const double dx = input_.relativeX();
    const double dy = input_.relativeY();
    // Panning adds to what the keys set: 10 pixels to the right give 1.3 units more. With both
    // buttons down button 1 wins and the view doesn't turn.
    if (input_.isButtonDown(1)) {
        translateVector_.x += static_cast<Ogre::Real>(dx * mousePanScale);
        translateVector_.y -= static_cast<Ogre::Real>(dy * mousePanScale);
    } else if (input_.isButtonDown(0)) {
        rotX_ = Ogre::Degree(static_cast<Ogre::Real>(-(dx * mouseTurnScale)));
        rotY_ = Ogre::Degree(static_cast<Ogre::Real>(-(dy * mouseTurnScale)));
    }
}

}  // namespace vandu
