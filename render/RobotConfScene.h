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
class Robot;
class RobotConfListener;
class SceneController;
class SceneRegistry;

// The robot configuration studio in the studio scene: the selected robot on its own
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

    // Takes the studio scene's manager and camera and builds lights and sky.
    void create() override;
    void createScene();
    bool showConfiguredRobot() override;
    void addListener() override;
    void removeListener() override;
    void forgetRobotNode() override;
    void stopListener() override;

    // Gives the robot of that id the colour (alpha 1), and its studio model
    // when the studio shows it; whichever robot the studio shows, no other
    // changes. Render thread.
    void changeRobotColour(const std::string& robotId, float r, float g, float b);
    // Shows the robot of that id in the studio instead of the one shown, and
    // makes it the selected robot. Render thread.
    void showRobot(const std::string& robotId);
    // GUI thread: queue changeRobotColour and showRobot on the listener,
    // which runs them in its next frame, in order. Dropped when the listener
    // does not exist yet.
    void queueRobotColour(const std::string& robotId, float r, float g, float b);
    void queueShowRobot(const std::string& robotId);

    Ogre::SceneNode* robotNode() const { return robotNode_; }
    Ogre::Entity* robotEntity() const { return robotEntity_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    Ogre::Camera* camera() const { return camera_; }
    RobotConfListener* listener() const { return listener_.get(); }

private:
    Robot* robotWithId(const std::string& robotId);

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
