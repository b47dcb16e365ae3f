/*
 * Brings up the studio scene with the logo overlay on top. show() switches the registry first,
 * then picks up that scene's manager and camera, and ends in createScene(), which swaps the
 * overlays.
 */
#include "render/LogoScene.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

#include "render/RenderEngine.h"
#include "render/SceneRegistry.h"

namespace vandu {

namespace {

Ogre::Overlay* findOverlay(const char* name) {
    // Without an overlay manager the result is null, as for an unknown name, so callers test only
    // once.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays == nullptr ? nullptr : overlays->getByName(name);
}

}  // namespace

LogoScene::LogoScene(Ogre::Root& root, Ogre::RenderWindow* renderWindow, SceneRegistry& registry)
    : root_(root), renderWindow_(renderWindow), registry_(registry) {}

void LogoScene::show() {
    registry_.switchTo(kStudioScene);
    SceneView* view = registry_.view(kStudioScene);
    // Both pointers become null when the registry has no such view.
    sceneManager_ = view == nullptr ? nullptr : &view->sceneManager();
    camera_ = view == nullptr ? nullptr : &view->camera();
    create();
}

void LogoScene::create() {
    RenderEngine::log("LogoScene::create()");
    createScene();
    RenderEngine::log("LogoScene::createScene done");
}

void LogoScene::createScene() {
    if (Ogre::Overlay* statistics = findOverlay(statisticsOverlayName)) statistics->hide();
    if (Ogre::Overlay* logo = findOverlay(logoOverlayName)) logo->show();
}

}  // namespace vandu
