/*
 * Keeps one material per robot colour in the engine's material manager, with the name built from
 * the components as the key, so lookup and creation both have to go through the same naming
 * function.
 */
#include "render/RobotColourMaterial.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>

namespace vandu {

std::string robotColourMaterialName(float r, float g, float b) {
    using Ogre::StringConverter;
    return "roboColour_rgb_" + StringConverter::toString(r) + StringConverter::toString(g) +
           StringConverter::toString(b);
}

Ogre::MaterialPtr findRobotColourMaterial(float r, float g, float b) {
    return Ogre::MaterialManager::getSingleton().getByName(robotColourMaterialName(r, g, b));
}

Ogre::MaterialPtr robotColourMaterial(float r, float g, float b) {
    Ogre::MaterialPtr material = findRobotColourMaterial(r, g, b);
    if (material) return material;
    material = Ogre::MaterialManager::getSingleton().create(robotColourMaterialName(r, g, b),
                                                            Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // A newly created material starts with the engine's default settings, which include one
    // technique with one pass, so index 0 exists for both.
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setDiffuse(Ogre::ColourValue(r, g, b, 1));
    pass->setAmbient(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    pass->setSpecular(Ogre::ColourValue(0, 0, 0, 1));
    return material;
}

}  // namespace vandu
