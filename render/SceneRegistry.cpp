/*
 * Keeps one SceneView per scene number and connects at most one of them to the render window.
 * current_ points into views_, so a view is taken off the window with switchTo(-1) before it is
 * erased. Destroying a view destroys its scene manager through the root, which therefore has to
 * outlive the views.
 */
#include "render/SceneRegistry.h"

#include <OgreCamera.h>
#include <OgreColourValue.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <string>

#include "render/RenderEngine.h"

namespace vandu {

SceneRegistry::~SceneRegistry() { clear(); }

void SceneRegistry::setEngine(Ogre::Root* root, Ogre::RenderWindow* renderWindow) {
    root_ = root;
    renderWindow_ = renderWindow;
}

bool SceneRegistry::addView(int sceneNumber) {
    if (root_ == nullptr) return false;
    auto found = views_.find(sceneNumber);
    if (found != views_.end()) {
        // The viewport draws through the old view's camera, so it goes first. The new view is not
        // shown until switchTo is called for it.
        if (current_ == found->second.get()) switchTo(-1);
        views_.erase(found);
    }
    try {
        views_[sceneNumber] = std::make_unique<SceneView>(*root_, sceneNumber, renderWindow_);
    } catch (const Ogre::Exception& error) {
        RenderEngine::log("Cannot create scene " + std::to_string(sceneNumber) + ": " + error.getDescription());
        // Makes sure that no empty entry stays under the number; without an entry it does nothing.
        views_.erase(sceneNumber);
        return false;
    }
    return true;
}

void SceneRegistry::switchTo(int sceneNumber) {
    if (current_ != nullptr) {
        if (renderWindow_ != nullptr) renderWindow_->removeAllViewports();
        // The root keeps a stack of scene managers; ours is popped only when it is on top.
        if (root_ != nullptr && root_->_getCurrentSceneManager() == &current_->sceneManager())
            root_->_popCurrentSceneManager(&current_->sceneManager());
    }
    current_ = view(sceneNumber);
    if (current_ == nullptr) return;
    if (renderWindow_ != nullptr) {
        Ogre::Viewport* viewport = renderWindow_->addViewport(&current_->camera(), 0, 0.0f, 0.0f, 1.0f, 1.0f);
        viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
        // The shader generator's scheme when the render system needs shaders.
        viewport->setMaterialScheme(Ogre::MaterialManager::getSingleton().getActiveScheme());
        // A window of no height would divide by zero. 800 by 600 gives 1.33.
        if (viewport->getActualHeight() > 0)
            current_->camera().setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                                              Ogre::Real(viewport->getActualHeight()));
    }
    if (root_ != nullptr) root_->_pushCurrentSceneManager(&current_->sceneManager());
}

SceneView* SceneRegistry::view(int sceneNumber) const {
    auto found = views_.find(sceneNumber);
    return found == views_.end() ? nullptr : found->second.get();
}

Ogre::SceneManager* SceneRegistry::sceneManager(int sceneNumber) const {
    SceneView* found = view(sceneNumber);
    return found == nullptr ? nullptr : &found->sceneManager();
}

void SceneRegistry::clearScene(int sceneNumber) {
    // Pointers that others hold to nodes, entities or lights of this scene dangle afterwards;
    // SimulationScene checks for this in sceneIntact.
    if (SceneView* found = view(sceneNumber)) found->sceneManager().clearScene();
}

void SceneRegistry::clear() {
    if (current_ != nullptr) switchTo(-1);
    views_.clear();
}

}  // namespace vandu
