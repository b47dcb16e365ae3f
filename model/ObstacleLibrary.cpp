/*
 * Builds a list of obstacle templates by scanning one folder for mesh files and gathering, for
 * each, the material, picture and description that share its base name. The constructor picks the
 * candidates; addTemplate fills a local Obstacle and gives up at the first missing piece, so an
 * entry reaches templates_ only after the last check. Paths are joined by plain concatenation, so
 * the folder must end in a slash.
 */
#include "model/ObstacleLibrary.h"

#include "base/MediaPaths.h"
#include "model/MessageSink.h"
#include "model/ObstaclePicture.h"
#include "model/XmlDocumentLoader.h"

#include <wx/xml/xml.h>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace vandu {
namespace {

// Template descriptions are not the user's documents: nothing to tell.
class SilentSink : public MessageSink {
public:
    void showMessage(const std::string&, const std::string&) override {}
};

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives bare names in readdir's order, which is not sorted. A folder that cannot be opened gives
// an empty list, and so an empty library.
std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
    closedir(directory);
    return names;
}

}  // namespace

const ObstacleLibrary& ObstacleLibrary::instance() {
    static const ObstacleLibrary library(mediaFolder() + "/obstacles/");
    return library;
}

ObstacleLibrary::ObstacleLibrary(const std::string& folder) {
    for (const std::string& name : listFolder(folder)) {
        if (fnmatch("*.mesh", name.c_str(), 0) == 0) addTemplate(folder, name);
    }
}

void ObstacleLibrary::addTemplate(const std::string& folder, const std::string& fileName) {
    // The last dot ends the base name: "a.b.mesh" gives "a.b". A file called just ".mesh" matches
    // the constructor's pattern too, but has no base and is dropped here.
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return;
    Obstacle obstacle;
    const std::string base = fileName.substr(0, dot);
    obstacle.label = base;
    if (!exists(folder + base + ".mesh") || !exists(folder + base + ".material")) return;
    obstacle.meshFile = folder + base + ".mesh";
    obstacle.mesh = base + ".mesh";

    // A picture that fails to load is passed over, so another format can still serve; when several
    // load, the last in listing order stays.
    for (const std::string& name : listFolder(folder)) {
        for (const char* format : {"bmp", "gif", "xbm", "xpm"}) {
            if (name != base + "." + format) continue;
            if (auto picture = loadObstaclePicture(folder + name, format)) obstacle.picture = picture;
        }
    }
    if (!obstacle.picture) return;

    const std::unique_ptr<wxXmlDocument> description = loadXmlFile(folder + base + ".xml");
    if (!description) return;
    SilentSink silent;
    for (const wxXmlNode* child = description->GetRoot()->GetChildren(); child != nullptr;
         child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE) obstacle.fromXml(*child, silent);
    }
    // The mass still holds its initial value when the description set none, so comparing floats
    // exactly is enough.
    if (obstacle.mass == Obstacle::kNoMass) return;
    templates_.push_back(std::move(obstacle));
}

}  // namespace vandu
