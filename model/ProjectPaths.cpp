/*
 * Converts paths between the stored and the usable form: resolving asks the disk which candidate
 * exists, while the way back works only on path text and the working folder.
 */
#include "model/ProjectPaths.h"

#include <filesystem>
#include <system_error>

namespace vandu {
namespace {

namespace fs = std::filesystem;

// A lookup that fails counts as absent instead of throwing.
bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Absolute against the working folder, with "." and ".." taken out.
fs::path absoluteNormal(const fs::path& path) {
    std::error_code error;
    fs::path made = fs::absolute(path, error);
    if (error) made = path;
    return made.lexically_normal();
}

}  // namespace

std::string projectFolderOf(const std::string& projectFile) {
    if (projectFile.empty()) return std::string();
    return absoluteNormal(projectFile).parent_path().string();
}

std::string resolveProjectPath(const std::string& path, const std::string& projectFolder) {
    const fs::path given(path);
    if (path.empty() || given.is_absolute() || projectFolder.empty()) return path;
    const fs::path inProject = (fs::path(projectFolder) / given).lexically_normal();
    // The project folder wins when both candidates exist and also when neither does, so a missing
    // file still resolves against the project.
    if (!fileExists(inProject) && fileExists(given)) return absoluteNormal(given).string();
    return inProject.string();
}

std::string projectRelativePath(const std::string& path, const std::string& projectFolder) {
    if (path.empty() || projectFolder.empty()) return path;
    const fs::path absolute = absoluteNormal(path);
    const fs::path folder = absoluteNormal(projectFolder);
    const fs::path relative = absolute.lexically_relative(folder);
    // Empty means that no relative path exists, and "." is the folder itself. With folder /p,
    // /p/a/b.txt gives a/b.txt, while /q/b.txt gives ../q/b.txt and so stays absolute.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return absolute.string();
    return relative.generic_string();
}

}  // namespace vandu
