#pragma once

#include <string>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

// Making scene objects from user-named meshes: OGRE throws when a mesh is
// missing or broken or a name is taken. These report that as null plus a
// message instead.
Ogre::Entity* createEntity(Ogre::SceneManager* sceneManager, const std::string& name,
                           const std::string& mesh, std::string& error);
Ogre::SceneNode* createChildNode(Ogre::SceneNode* parent, const std::string& name,
                                 std::string& error);
// Destroys an entity or a node (and its attachments' links) if it is there.
void destroyEntity(Ogre::SceneManager* sceneManager, Ogre::Entity* entity);
void destroyNode(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);

}  // namespace vandu
