/*
 * Holds the media folder for the whole process and builds resource paths below it. Setting it
 * stores the text as given but keeps a normalised form in memory; the path functions take a copy
 * under the lock and normalise the joined path again. The lock is not held while the configuration
 * file is written.
 */
#include "app/MediaPaths.h"

#include "app/ConfigStore.h"

#include <wx/filename.h>

#include <mutex>

namespace vandu {
namespace {

std::mutex folderLock;
std::string& folderValue() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string normalisePath(const std::string& path) {
    // Without this, making an empty path absolute would yield the current folder.
    if (path.empty()) return std::string();
    wxFileName name(wxString::FromUTF8(path.data(), path.size()), wxPATH_UNIX);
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
    const bool written = ConfigStore::write(ConfigStore::kMedia, folder);
    // A relative folder is resolved against the current directory here, so a later change of
    // directory does not move it.
    std::string normalised = normalisePath(folder);
    // A folder is named without its trailing separator, so that the path
    // functions can add "/" + the rest.
    while (normalised.size() > 1 && normalised.back() == '/') normalised.pop_back();
    std::lock_guard<std::mutex> guard(folderLock);
    folderValue() = normalised;
    return written;
}

std::string xrcPath(const std::string& name) { return normalisePath(mediaFolder() + "/xrc/" + name); }

std::string iconPath(int size, const std::string& name) {
    const char* sizeFolder = size == 22 ? "pngs22/" : size == 32 ? "pngs32/" : "pngs16/";
    return normalisePath(mediaFolder() + "/icons/" + sizeFolder + name);
}

std::string mediaPath(const std::string& relative) { return normalisePath(mediaFolder() + "/" + relative); }

}  // namespace vandu
