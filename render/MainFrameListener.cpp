/*
 * Runs queued calls and key presses at the start of each frame and passes them on to the scenes,
 * the registry and the controller. The parts are plain pointers that this class does not own, and
 * they are tested for null before use. The view index decides which scene's listeners are
 * attached, and the stop flag is what ends the loop.
 */
#include "render/MainFrameListener.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>

#include <string>

#include "render/InputState.h"
#include "render/MainFrameListenerHooks.h"
#include "render/RenderEngine.h"
#include "render/SceneRegistry.h"

namespace vandu {

namespace {

void logSize(int width, int height) {
    RenderEngine::log("width: " + std::to_string(width) + "height: " + std::to_string(height));
}

}  // namespace

MainFrameListener::MainFrameListener(const Parts& parts) : parts_(parts) {}

bool MainFrameListener::frameStarted(const Ogre::FrameEvent&) {
    queue_.runPending();
    // Buffered key presses, after the queue: what they queue runs next frame.
    if (parts_.input != nullptr)
        for (KeyCode key : parts_.input->takeKeyPresses()) keyClicked(key);
    // Returning false makes OGRE leave its rendering loop. A stop request run from the queue above
    // therefore takes effect in this same frame.
    return !stopRequested_;
}

bool MainFrameListener::frameEnded(const Ogre::FrameEvent&) { return true; }

bool MainFrameListener::keyClicked(KeyCode key) {
    if (key != KC_X) return false;
    if (parts_.controller != nullptr) parts_.controller->resizeRenderWindow();
    return true;
}

void MainFrameListener::toggleView() {
    // Any index other than the simulation scene leads back to the simulation scene.
    viewIndex_ = viewIndex_ == kSimulationScene ? kStudioScene : kSimulationScene;
    if (parts_.registry != nullptr) parts_.registry->switchTo(viewIndex_);
    if (viewIndex_ == kSimulationScene) {
        if (parts_.simulationScene != nullptr) parts_.simulationScene->addListeners();
        if (parts_.robotConfScene != nullptr) parts_.robotConfScene->removeListener();
        if (parts_.simulationScene != nullptr) parts_.simulationScene->colourRobots();
        // The node is forgotten before the studio scene is cleared, so that no reference to it
        // outlasts the clearing.
        if (parts_.robotConfScene != nullptr) parts_.robotConfScene->forgetRobotNode();
        if (parts_.registry != nullptr) parts_.registry->clearScene(kStudioScene);
    } else {
        if (parts_.simulationScene != nullptr) parts_.simulationScene->removeListeners();
        if (parts_.robotConfScene != nullptr) {
            parts_.robotConfScene->create();
            // The listener is added only when there is a configured robot to show.
            if (parts_.robotConfScene->showConfiguredRobot()) parts_.robotConfScene->addListener();
        }
    }
}

void MainFrameListener::toggleRun() {
    if (parts_.simulationScene != nullptr) parts_.simulationScene->toggleRun();
}

void MainFrameListener::switchToManualDrive() {
    if (parts_.simulationScene != nullptr) parts_.simulationScene->switchToManualDrive();
}

void MainFrameListener::requestStop() { stopRequested_ = true; }

void MainFrameListener::clearScene() {
    // Both scenes' listeners are removed before either is stopped, and the robots go last, once
    // the logo view has replaced the scene.
    if (parts_.simulationScene != nullptr) parts_.simulationScene->removeListeners();
    if (parts_.robotConfScene != nullptr) parts_.robotConfScene->removeListener();
    if (parts_.simulationScene != nullptr) parts_.simulationScene->stopListeners();
    if (parts_.robotConfScene != nullptr) parts_.robotConfScene->stopListener();
    if (parts_.logoScene != nullptr) parts_.logoScene->show();
    if (parts_.controller != nullptr) parts_.controller->removeAllRobots();
}

void MainFrameListener::resizeView() {
    if (parts_.input == nullptr) return;
    InputSnapshot panel = parts_.input->snapshot();
    // The size is logged even when there is no render window to resize.
    logSize(panel.width, panel.height);
    if (parts_.renderWindow == nullptr) return;
    // Read again: the panel may have changed size meanwhile.
    panel = parts_.input->snapshot();
    logSize(panel.width, panel.height);
    // A zero height would break the aspect ratio below, and a negative size would turn into a huge
    // unsigned one.
    if (panel.width <= 0 || panel.height <= 0) return;
    // resize() moves the engine's native child window itself. Asking the
    // engine afterwards to re-read its size (windowMovedOrResized) would undo
    // it: for a window inside a parent it reads back a stale size.
    parts_.renderWindow->resize(static_cast<unsigned>(panel.width), static_cast<unsigned>(panel.height));
    SceneView* view = parts_.registry != nullptr ? parts_.registry->current() : nullptr;
    // The casts keep the fraction: 800 by 600 gives about 1.33, where integer division would give
    // 1. Only the current view's camera is adjusted.
    if (view != nullptr) view->camera().setAspectRatio(Ogre::Real(panel.width) / Ogre::Real(panel.height));
    // The viewport holds its size in pixels, so it has to work it out again from the resized
    // window.
    if (parts_.renderWindow->getNumViewports() > 0) parts_.renderWindow->getViewport(0)->_updateDimensions();
}

}  // namespace vandu
