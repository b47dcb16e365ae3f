#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "render/MainFrameListenerHooks.h"

namespace Ogre {
class Camera;
class Entity;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class InputState;
class RobotConfListener;
class SceneController;
class SceneRegistry;

// The robot configuration studio in scene 0: the selected robot on its own
// between two lights under a sky dome, turned with the arrow keys by its
// listener and recoloured from the robot settings. Every operation but
// queueRobotColour runs on the render thread.
class RobotConfScene : public RobotConfSceneHooks {
public:
    static constexpr const char* robotNodeName = "Robo_Conf_Node";
    static constexpr const char* skyMaterialName = "VanduMain/RobotConfBackground";
    // The sub-entity of a robot mesh that shows the robot's colour.
    static constexpr unsigned colourSubEntity = 3;

    RobotConfScene(Ogre::Root& root, Ogre::RenderWindow* renderWindow, SceneRegistry& registry,
                   SceneController& controller, InputState& input);
    ~RobotConfScene() override;
    RobotConfScene(const RobotConfScene&) = delete;
    RobotConfScene& operator=(const RobotConfScene&) = delete;

    // Takes scene 0's scene manager and camera and builds lights and sky.
    void create() override;
    void createScene();
    bool showConfiguredRobot() override;
    void addListener() override;
    void removeListener() override;
    void forgetRobotNode() override;
    void setInputFocus(bool enabled) override;
    void stopListener() override;

    // Gives the selected robot's studio model the colour and makes it the
    // robot's colour (alpha 1). Render thread.
    void changeRobotColour(float r, float g, float b);
    // GUI thread: queues changeRobotColour on the listener, which runs it in
    // its next frame. Dropped when the listener does not exist yet.
    void queueRobotColour(float r, float g, float b);

    Ogre::SceneNode* robotNode() const { return robotNode_; }
    Ogre::Entity* robotEntity() const { return robotEntity_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    Ogre::Camera* camera() const { return camera_; }
    RobotConfListener* listener() const { return listener_.get(); }

private:
    Ogre::Root& root_;
    Ogre::RenderWindow* renderWindow_;
    SceneRegistry& registry_;
    SceneController& controller_;
    InputState& input_;
    Ogre::SceneManager* sceneManager_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
    Ogre::Entity* robotEntity_ = nullptr;
    Ogre::SceneNode* robotNode_ = nullptr;
    std::unique_ptr<RobotConfListener> listener_;
    // The listener as the GUI thread sees it (queueRobotColour): set once,
    // when the render thread makes the listener; it lives as long as the scene.
    std::atomic<RobotConfListener*> publishedListener_{nullptr};
    bool listenerRegistered_ = false;
};

}  // namespace vandu
