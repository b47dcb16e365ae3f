#pragma once

#include <map>
#include <memory>

#include "render/SceneView.h"

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu {

// The scenes of the 3D view by number (kStudioScene, kSimulationScene), and
// the one the render window shows. Used on the thread that owns OGRE.
class SceneRegistry {
public:
    SceneRegistry() = default;
    ~SceneRegistry();
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // The engine objects; the render window may stay null (no display).
    void setEngine(Ogre::Root* root, Ogre::RenderWindow* renderWindow);
    Ogre::Root* root() const { return root_; }
    Ogre::RenderWindow* renderWindow() const { return renderWindow_; }

    // Creates the view of scene n (replacing an earlier one). False without a
    // root or when the engine refuses (logged).
    bool addView(int sceneNumber);
    // Shows scene n in the whole render window: the viewports go, and the
    // view of n, if there is one, gets a black full-window viewport and its
    // camera the viewport's aspect ratio. A number without a view leaves the
    // window without a viewport.
    void switchTo(int sceneNumber);

    SceneView* view(int sceneNumber) const;
    Ogre::SceneManager* sceneManager(int sceneNumber) const;
    SceneView* current() const { return current_; }
    // Removes everything from the scene of number n, keeping its camera.
    void clearScene(int sceneNumber);
    // Removes every view, with its scene manager.
    void clear();

private:
    std::map<int, std::unique_ptr<SceneView>> views_;
    SceneView* current_ = nullptr;
    Ogre::Root* root_ = nullptr;
    Ogre::RenderWindow* renderWindow_ = nullptr;
};

}  // namespace vandu
