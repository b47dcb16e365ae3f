/*
 * Turns OGRE's exceptions into null pointers and messages on creation, and lets the destroy
 * functions take such a null back, so cleaning up a half-made object needs no checks. The error
 * string is written only on failure, so a success leaves an earlier message in it.
 */
#include "physics/SceneObjects.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

namespace vandu {

Ogre::Entity* createEntity(Ogre::SceneManager* sceneManager, const std::string& name,
                           const std::string& mesh, std::string& error) {
    // Only OGRE's own exceptions are turned into messages; others, such as a failed allocation,
    // still reach the caller.
    try {
        return sceneManager->createEntity(name, mesh);
    } catch (const Ogre::Exception& e) {
        error = "cannot make entity " + name + " from " + mesh + ": " + e.getDescription();
        return nullptr;
    }
}

Ogre::SceneNode* createChildNode(Ogre::SceneNode* parent, const std::string& name,
                                 std::string& error) {
    try {
        return parent->createChildSceneNode(name);
    } catch (const Ogre::Exception& e) {
        error = "cannot make scene node " + name + ": " + e.getDescription();
        return nullptr;
    }
}

void destroyEntity(Ogre::SceneManager* sceneManager, Ogre::Entity* entity) {
    if (entity) {
        sceneManager->destroyEntity(entity);
    }
}

void destroyNode(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node) {
    if (node) {
        sceneManager->destroySceneNode(node);
    }
}

}  // namespace vandu
