#include "render/SceneView.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

namespace vandu {

namespace {

const char* sceneTypeName(const Ogre::Root& root, int sceneNumber) {
    static const char* const octree = "OctreeSceneManager";
    if (sceneNumber == 1) {
        for (const Ogre::SceneManagerMetaData* type : root.getSceneManagerMetaData())
            if (type->typeName == octree) return octree;
    }
    return "DefaultSceneManager";
}

}  // namespace

SceneView::SceneView(Ogre::Root& root, int sceneNumber, Ogre::RenderWindow* renderWindow)
    : root_(root),
      sceneManager_(root.createSceneManager(sceneTypeName(root, sceneNumber))),
      camera_(sceneManager_->createCamera(cameraName)),
      renderWindow_(renderWindow) {}

SceneView::~SceneView() { root_.destroySceneManager(sceneManager_); }

}  // namespace vandu
