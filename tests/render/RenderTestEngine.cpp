#include "tests/render/RenderTestEngine.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include <OgreMaterialManager.h>

namespace vandu::test {

// The test runner starts each test as a process of its own, several at once:
// the process id keeps tests of one fixture out of each other's folder.
RenderTestEngine::RenderTestEngine(const std::string& name)
    : ProgramLog(VANDU_RENDER_TEST_DIR "/" + name + "-" + std::to_string(::getpid()) + "/") {
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream plugins(folder() + "plugins.cfg");
    plugins << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n";
    plugins.close();
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    engine_ = std::make_unique<RenderEngine>(folder());
    Ogre::MaterialManager::getSingleton().initialise();
}

RenderTestEngine::~RenderTestEngine() {
    engine_.reset();
    buffers_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

}  // namespace vandu::test
