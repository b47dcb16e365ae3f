/*
 * Supplies a shader-based technique when OGRE finds none for the shader generator's scheme in a
 * material.
 */
#include "render/ShaderSchemeResolver.h"

#include <OgreMaterial.h>
#include <OgreTechnique.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

namespace vandu {

Ogre::Technique* ShaderSchemeResolver::handleSchemeNotFound(unsigned short, const Ogre::String& schemeName,
                                                            Ogre::Material* originalMaterial, unsigned short,
                                                            const Ogre::Renderable*) {
    using Ogre::RTShader::ShaderGenerator;
    // Null leaves other schemes to OGRE's own fallback.
    if (originalMaterial == nullptr || schemeName != ShaderGenerator::DEFAULT_SCHEME_NAME) return nullptr;
    auto& generator = ShaderGenerator::getSingleton();
    if (!generator.createShaderBasedTechnique(*originalMaterial, Ogre::MaterialManager::DEFAULT_SCHEME_NAME,
                                              schemeName))
        return nullptr;
    // createShaderBasedTechnique only registers the technique; validating builds its shaders and
    // adds it to the material, so that the search below can find it.
    generator.validateMaterial(schemeName, originalMaterial->getName(), originalMaterial->getGroup());
    for (Ogre::Technique* technique : originalMaterial->getTechniques()) {
        if (technique->getSchemeName() == schemeName) return technique;
    }
    return nullptr;
}

}  // namespace vandu
