/*
 * Rebuilds a configuration folder from scratch, copying two files as they are and rewriting the
 * third line by line.
 */
#include "tests/support/EngineFolder.h"

#include <filesystem>
#include <fstream>

namespace vandu::testing {

bool makeEngineFolder(const std::string& folder, const std::string& mediaFolder, const std::string& renderSystem) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (error) return false;
    for (const char* name : {"plugins.cfg", "resources.cfg"}) {
        fs::copy_file(mediaFolder + "/config/" + name, folder + "/" + name, error);
        if (error) return false;
    }
    std::ifstream media(mediaFolder + "/config/ogre.cfg");
    std::ofstream config(folder + "/ogre.cfg");
    for (std::string line; std::getline(media, line);)
        config << (line.rfind("Render System=", 0) == 0 ? "Render System=" + renderSystem : line) << "\n";
    config.close();
    // A media file that could not be opened never reaches end of file, so it gives false here;
    // closing config first flushes it, so a late write error shows.
    return media.eof() && !config.fail();
}

}  // namespace vandu::testing
