#pragma once

#include <OgreMaterialManager.h>

namespace vandu {

// Render systems without a fixed-function pipeline (OpenGL 3+) draw every
// material through the run-time shader generator: viewports use the
// generator's scheme, and the first time a material is drawn there this
// listener has the generator derive a shader-based technique from the
// material's default one.
class ShaderSchemeResolver : public Ogre::MaterialManager::Listener {
public:
    Ogre::Technique* handleSchemeNotFound(unsigned short schemeIndex, const Ogre::String& schemeName,
                                          Ogre::Material* originalMaterial, unsigned short lodIndex,
                                          const Ogre::Renderable* renderable) override;
};

}  // namespace vandu
