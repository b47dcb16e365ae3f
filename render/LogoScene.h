#pragma once

#include "render/MainFrameListenerHooks.h"

namespace Ogre {
class Camera;
class RenderWindow;
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu {

class SceneRegistry;

// The start logo over an empty view, in the studio scene. Render thread.
class LogoScene : public LogoSceneHooks {
public:
    static constexpr const char* logoOverlayName = "VanduMain/LogoOverlay";
    static constexpr const char* statisticsOverlayName = "VanduMain/Overlay";

    LogoScene(Ogre::Root& root, Ogre::RenderWindow* renderWindow, SceneRegistry& registry);

    // Switches the registry to the studio scene and shows the logo there.
    void show() override;
    void create();
    // Hides the statistics overlay and shows the logo overlay, each if it exists.
    void createScene();

    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    Ogre::Camera* camera() const { return camera_; }

private:
    Ogre::Root& root_;
    Ogre::RenderWindow* renderWindow_;
    SceneRegistry& registry_;
    Ogre::SceneManager* sceneManager_ = nullptr;
    Ogre::Camera* camera_ = nullptr;
};

}  // namespace vandu
