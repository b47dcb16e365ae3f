#include "tests/render/HeadlessOgre.h"

#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include "base/ResourceLocations.h"

namespace vandu::test {

HeadlessOgre::HeadlessOgre(const std::string& mediaFolder) {
    logs_ = std::make_unique<Ogre::LogManager>();
    Ogre::Log* log = logs_->createLog(mediaFolder + "/../media-test-ogre.log", true, false, false);
    log->addListener(this);
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    root_ = std::make_unique<Ogre::Root>("", "", "");
    root_->loadPlugin(VANDU_OGRE_PLUGIN_DIR "/Codec_STBI");
    textures_ = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton()._initialise();
    overlays_ = std::make_unique<Ogre::OverlaySystem>();

    std::vector<ResourceLocation> locations;
    readResourceLocations(mediaFolder + "/config/resources.cfg", locations);
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const ResourceLocation& location : locations) {
        // The shader library needs the run-time shader system, which needs a
        // render system: only the program's own group is loaded here.
        if (location.group == "General") resources.addResourceLocation(location.location, location.type, location.group);
    }
    resources.initialiseResourceGroup("General");
    scene_ = root_->createSceneManager();
}

HeadlessOgre::~HeadlessOgre() {
    root_->destroySceneManager(scene_);
    overlays_.reset();
    textures_.reset();
    root_.reset();
    buffers_.reset();
    logs_.reset();
}

void HeadlessOgre::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                                 const Ogre::String&, bool&) {
    // Script warnings (deprecated syntax, say) count too: the next OGRE may
    // not read what this one only warns about.
    if (level >= Ogre::LML_CRITICAL || message.find("ScriptCompiler") != Ogre::String::npos)
        errors_.push_back(message);
}

}  // namespace vandu::test
