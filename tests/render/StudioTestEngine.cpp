#include "tests/render/StudioTestEngine.h"

#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <fstream>

namespace vandu::test {

StudioTestEngine::StudioTestEngine(const std::string& name) : folder_(VANDU_RENDER_TEST_DIR "/" + name + "/") {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream plugins(folder_ + "plugins.cfg");
    plugins << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\nPlugin=Codec_STBI\n";
    plugins.close();
    // The media's own resource locations; the shader library's group is
    // only initialised with a render system that needs it.
    std::filesystem::copy_file(VANDU_MEDIA_DIR "/config/resources.cfg", folder_ + "resources.cfg");

    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    engine_ = std::make_unique<RenderEngine>(folder_);
    textures_ = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton()._initialise();
    overlays_ = std::make_unique<Ogre::OverlaySystem>();
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("General");
    registry_.setEngine(&engine_->root(), nullptr);
    registry_.addView(0);
    registry_.addView(1);
}

StudioTestEngine::~StudioTestEngine() {
    registry_.clear();
    overlays_.reset();
    textures_.reset();
    engine_.reset();
    buffers_.reset();
}

std::vector<std::string> StudioTestEngine::logLines() const {
    std::vector<std::string> lines;
    std::ifstream log(folder_ + "VanduMain.log");
    for (std::string line; std::getline(log, line);) {
        const std::size_t stamp = line.find(": ");  // "hh:mm:ss: message"
        lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
    }
    return lines;
}

int StudioTestEngine::countLines(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines()) count += line == text;
    return count;
}

int StudioTestEngine::countContaining(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines()) count += line.find(text) != std::string::npos;
    return count;
}

}  // namespace vandu::test
