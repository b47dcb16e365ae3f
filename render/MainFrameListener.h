#pragma once

#include <OgreFrameListener.h>

#include "render/CommandQueue.h"
#include "render/KeyCode.h"
#include "render/SceneView.h"

namespace Ogre {
class RenderWindow;
class Root;
}  // namespace Ogre

namespace vandu {

class InputState;
class SceneRegistry;
class SimulationSceneHooks;
class RobotConfSceneHooks;
class LogoSceneHooks;
class RenderControllerHooks;

// The frame listener that stays registered for the whole run: it runs the
// calls the GUI thread queues for the 3D view as a whole (view switches, run
// mode, manual drive, clearing, resizing), handles the key X (refit the view
// to the panel) and ends the rendering loop on request.
// Runs on the render thread; only its queue is touched by the GUI thread.
class MainFrameListener : public Ogre::FrameListener {
public:
    struct Parts {
        Ogre::Root* root = nullptr;
        Ogre::RenderWindow* renderWindow = nullptr;  // may be null (no display)
        SceneRegistry* registry = nullptr;
        InputState* input = nullptr;  // the render panel's state: size and key presses
        SimulationSceneHooks* simulationScene = nullptr;
        RobotConfSceneHooks* robotConfScene = nullptr;
        LogoSceneHooks* logoScene = nullptr;
        RenderControllerHooks* controller = nullptr;
    };

    explicit MainFrameListener(const Parts& parts);

    CommandQueue& queue() { return queue_; }
    int viewIndex() const { return viewIndex_; }
    bool stopRequested() const { return stopRequested_; }

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;
    // A key press from the panel; true when it was used.
    bool keyClicked(KeyCode key);

    // What the queued calls do; each runs on the render thread.
    void toggleView();
    void toggleRun();
    void switchToManualDrive();
    void requestStop();
    void clearScene();
    void resizeView();

private:
    CommandQueue queue_;
    Parts parts_;
    int viewIndex_ = kSimulationScene;
    bool stopRequested_ = false;
};

}  // namespace vandu
