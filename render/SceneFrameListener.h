#pragma once

#include <OgreFrameListener.h>
#include <OgreVector.h>

#include <string>
#include <vector>

#include "render/CommandQueue.h"
#include "render/InputState.h"

namespace Ogre {
class Camera;
class RenderWindow;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class PhysicsScene;
class Robot;
class SceneController;
class SimulationScene;

// What the three listeners of the simulation scene share: their command
// queue, the free camera moved by keys and mouse, the hand-over of sensor
// readings, the physics step of every frame and the statistics overlay.
// Render thread only, apart from queue().
class SceneFrameListener : public Ogre::FrameListener {
public:
    static constexpr double moveSpeed = 200.0;       // world units per second
    static constexpr double mousePanScale = 0.13;    // units per pixel
    static constexpr double mouseTurnScale = 0.13;   // degrees per pixel
    static constexpr double detailToggleDelay = 0.5; // seconds between Q presses

    explicit SceneFrameListener(SimulationScene& scene);
    ~SceneFrameListener() override = default;
    SceneFrameListener(const SceneFrameListener&) = delete;
    SceneFrameListener& operator=(const SceneFrameListener&) = delete;

    CommandQueue& queue() { return queue_; }

    // Keys, mouse and marker follow the input only while the render panel
    // has the keyboard focus, as its input state tells.
    bool inputEnabled() const { return input_.focused(); }
    // The stop command: the listener only runs its queue from now on.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    // The node the camera keys and the mouse move.
    Ogre::SceneNode* cameraNode() const { return cameraNode_; }
    void setCameraNode(Ogre::SceneNode* node) { cameraNode_ = node; }

    // Brings the free camera to the robot of that id, if it is placed (a
    // command every mode runs, SimulationScene::showRobot).
    void showRobot(const std::string& robotId);

    double keyTimer() const { return keyTimer_; }
    int detailMode() const { return detailMode_; }
    double timeUntilNextToggle() const { return timeUntilNextToggle_; }

protected:
    // The shared part of frame started: camera, sensors, physics. False ends
    // the rendering loop (the render window was closed).
    bool baseFrameStarted(const Ogre::FrameEvent& event);
    // The statistics overlay of the render window, and keyTimer += t.
    void baseFrameEnded(const Ogre::FrameEvent& event);

    // The robots of the open simulation, in list order.
    std::vector<Robot*> robots() const;
    const InputReader& input() const { return input_; }

    SimulationScene& scene_;
    SceneController& controller_;
    Ogre::SceneManager& sceneManager_;
    Ogre::Camera& camera_;
    Ogre::RenderWindow* renderWindow_;
    double keyTimer_ = 0.0;
    bool stopped_ = false;

private:
    bool windowActive() const;
    void moveCamera(double elapsed);
    // The sensors read and the physics stepped by the frame's real time.
    void stepOnHostClock(double elapsed);
    void applyKeys();
    void applyMouse();
    void cycleDetail();
    void returnToStartView();

    CommandQueue queue_;
    InputReader input_;
    Ogre::SceneNode* cameraNode_;
    double moveScale_ = 1.0;
    Ogre::Vector3 translateVector_ = Ogre::Vector3::ZERO;
    Ogre::Radian rotX_{0}, rotY_{0};
    bool homeRequested_ = false;
    double timeUntilNextToggle_ = 0.0;
    int detailMode_ = 0;
};

}  // namespace vandu
