#include "render/SceneView.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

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
      renderWindow_(renderWindow) {
    // A view made after the shader generator started draws through it too.
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->addSceneManager(sceneManager_);
}

SceneView::~SceneView() {
    // The generator keeps the scene managers it serves: it must forget this
    // one before it goes, or its own end walks a dangling pointer.
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->removeSceneManager(sceneManager_);
    root_.destroySceneManager(sceneManager_);
}

}  // namespace vandu
