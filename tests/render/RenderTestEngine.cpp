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
    : folder_(VANDU_RENDER_TEST_DIR "/" + name + "-" + std::to_string(::getpid()) + "/") {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream plugins(folder_ + "plugins.cfg");
    plugins << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\nPlugin=Plugin_OctreeSceneManager\n";
    plugins.close();
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    engine_ = std::make_unique<RenderEngine>(folder_);
    Ogre::MaterialManager::getSingleton().initialise();
}

RenderTestEngine::~RenderTestEngine() {
    engine_.reset();
    buffers_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> RenderTestEngine::logLines() const {
    std::vector<std::string> lines;
    std::ifstream log(folder_ + "VanduMain.log");
    for (std::string line; std::getline(log, line);) {
        // "hh:mm:ss: message"
        const std::size_t stamp = line.find(": ");
        lines.push_back(stamp == std::string::npos ? line : line.substr(stamp + 2));
    }
    return lines;
}

int RenderTestEngine::countLines(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines())
        if (line == text) ++count;
    return count;
}

int RenderTestEngine::countContaining(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

}  // namespace vandu::test
