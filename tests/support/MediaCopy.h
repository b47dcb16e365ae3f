#pragma once

#include <filesystem>
#include <string>

namespace vandu::testing {

// A media folder of the test's own: the build's media folder seen through
// links, with a private "config" folder (copies of its files) so that the
// engine's logs of one test stay apart from the others'.
inline bool makeMediaCopy(const std::string& source, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(target + "/config", error);
    if (error) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        const std::string name = entry.path().filename().string();
        if (name == "config") continue;
        fs::create_directory_symlink(entry.path(), fs::path(target) / name, error);
        if (error) return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(source + "/config", error)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (name == "Ogre.log" || name == "VanduMain.log") continue;
        fs::copy_file(entry.path(), fs::path(target) / "config" / name, error);
        if (error) return false;
    }
    return !error;
}

}  // namespace vandu::testing
