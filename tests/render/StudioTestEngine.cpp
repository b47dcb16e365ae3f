/*
 * Writes a fresh engine folder, starts OGRE from it and sets up by hand what a render system and
 * its first window would otherwise bring: the buffer and texture managers and the initialised
 * materials and meshes. When the engine fails, the constructor returns early, leaving ok_ false
 * and the later members null. The destructor copes with either outcome.
 */
#include "tests/render/StudioTestEngine.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <fstream>

namespace vandu::test {

StudioTestEngine::StudioTestEngine(const std::string& name, Ogre::LogListener* listener)
    : ProgramLog(VANDU_RENDER_TEST_DIR "/" + name + "/"), listener_(listener) {
    // Leftovers of an earlier run must go, as copy_file() below throws when its target exists.
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream plugins(folder() + "plugins.cfg");
    plugins << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\nPlugin=Codec_STBI\n";
    plugins.close();
    // The media's own resource locations; the shader library's group is
    // only initialised with a render system that needs it.
    std::filesystem::copy_file(VANDU_MEDIA_DIR "/config/resources.cfg", folder() + "resources.cfg");

    // Made before the engine and released after it, so buffers can still be given back while the
    // engine shuts down.
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    engine_ = std::make_unique<RenderEngine>(folder());
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr(); logs != nullptr && listener_ != nullptr)
        logs->getDefaultLog()->addListener(listener_);
    if (!engine_->ok()) return;
    textures_ = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton()._initialise();
    overlays_ = std::make_unique<Ogre::OverlaySystem>();
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");
    registry_.setEngine(&engine_->root(), nullptr);
    ok_ = registry_.addView(0);
    // The call stands before ok_, so view 1 is tried even when view 0 failed.
    ok_ = registry_.addView(1) && ok_;
}

StudioTestEngine::~StudioTestEngine() {
    registry_.clear();
    overlays_.reset();
    textures_.reset();
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr(); logs != nullptr && listener_ != nullptr)
        logs->getDefaultLog()->removeListener(listener_);
    engine_.reset();
    buffers_.reset();
}

}  // namespace vandu::test
