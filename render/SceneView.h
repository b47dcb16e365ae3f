#pragma once

namespace Ogre {
class Camera;
class RenderWindow;
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu {

// The scenes of the 3D view by number. The studio scene holds the start logo
// or the robot configuration studio; the simulation scene holds the terrain
// world of the open simulation.
constexpr int kStudioScene = 0;
constexpr int kSimulationScene = 1;

// One scene of the 3D view: its scene manager, the render window it is
// shown in (none in a view without a display) and its camera "PlayerCam".
class SceneView {
public:
    static constexpr const char* cameraName = "PlayerCam";

    // The studio scene has the generic scene manager; the simulation scene
    // the octree one when its plug-in is loaded, else the generic one.
    SceneView(Ogre::Root& root, int sceneNumber, Ogre::RenderWindow* renderWindow);
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    Ogre::SceneManager& sceneManager() const { return *sceneManager_; }
    Ogre::Camera& camera() const { return *camera_; }
    Ogre::RenderWindow* renderWindow() const { return renderWindow_; }

private:
    Ogre::Root& root_;
    Ogre::SceneManager* sceneManager_;
    Ogre::Camera* camera_;
    Ogre::RenderWindow* renderWindow_;
};

}  // namespace vandu
