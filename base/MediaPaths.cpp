/*
 * Holds one process-wide media folder behind a mutex and builds absolute, normalised paths below
 * it. The folder has to be set before the path functions are used, as they read its current value
 * at each call and remember nothing. The remaining functions find a candidate folder from the
 * running program's location, or make a copy in the user's data folder, and leave the choice of
 * using it to the caller.
 */
#include "base/MediaPaths.h"

#include "base/ConfigStore.h"

#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace vandu {
namespace {

std::mutex folderLock;
std::string& folderValue() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string normalisePath(const std::string& path) {
    if (path.empty()) return std::string();
    wxFileName name(wxString::FromUTF8(path.data(), path.size()), wxPATH_UNIX);
    // Resolves dots, a leading tilde and relative paths, the last against the current working
    // directory. Symbolic links are not followed.
    if (!name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxString(),
                        wxPATH_UNIX)) {
        return std::string();
    }
    const wxString full = name.GetFullPath(wxPATH_UNIX);
    const wxScopedCharBuffer utf8 = full.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string mediaFolder() {
    std::lock_guard<std::mutex> guard(folderLock);
    return folderValue();
}

bool setMediaFolder(const std::string& folder) {
    // The configuration gets the folder as given, while this process uses its normalised form.
    const bool written = ConfigStore::write(ConfigStore::kMedia, folder);
    useMediaFolder(folder);
    return written;
}

void useMediaFolder(const std::string& folder) {
    std::string normalised = normalisePath(folder);
    // A folder is named without its trailing separator, so that the path
    // functions can add "/" + the rest.
    while (normalised.size() > 1 && normalised.back() == '/') normalised.pop_back();
    // Taken only after normalising, so that the lock covers just the assignment.
    std::lock_guard<std::mutex> guard(folderLock);
    folderValue() = normalised;
}

std::string installedFolder(const std::string& name) {
    std::error_code error;
    // This link names the running program's file, whatever the working directory or the way it was
    // started.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return std::string();
    // "/usr/bin/vandu" with the name "media" gives "/usr/share/vandu/media": the first parent
    // drops the program's name, the second drops "bin".
    const std::filesystem::path folder = program.parent_path().parent_path() / "share" / "vandu" / name;
    if (!std::filesystem::is_directory(folder, error)) return std::string();
    return normalisePath(folder.string());
}

std::string folderBesideProgram(const std::string& name) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return std::string();
    const std::filesystem::path folder = program.parent_path() / name;
    if (!std::filesystem::is_directory(folder, error)) return std::string();
    return normalisePath(folder.string());
}

std::string writableMediaFolder(const std::string& installed) {
    if (installed.empty()) return std::string();
    if (access((installed + "/config").c_str(), W_OK) == 0) return installed;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
    if (dataHome != nullptr && dataHome[0] == '/') base = dataHome;
    else if (home != nullptr && home[0] == '/') base = std::string(home) + "/.local/share";
    else return std::string();
    const std::filesystem::path copy = std::filesystem::path(base) / "VANDU" / "media";
    std::error_code error;
    // The xrc folder marks a copy made earlier, which is used as it stands, so changes made in it
    // are kept.
    if (!std::filesystem::is_directory(copy / "xrc", error)) {
        std::filesystem::create_directories(copy, error);
        if (error) return std::string();
        std::filesystem::copy(installed, copy, std::filesystem::copy_options::recursive, error);
        if (error) return std::string();
    }
    return normalisePath(copy.string());
}

std::string xrcPath(const std::string& name) { return normalisePath(mediaFolder() + "/xrc/" + name); }

std::string iconPath(int size, const std::string& name) {
    const char* sizeFolder = size == 22 ? "pngs22/" : size == 32 ? "pngs32/" : "pngs16/";
    return normalisePath(mediaFolder() + "/icons/" + sizeFolder + name);
}

std::string mediaPath(const std::string& relative) { return normalisePath(mediaFolder() + "/" + relative); }

}  // namespace vandu
