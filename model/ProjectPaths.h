#pragma once

#include <string>

namespace vandu {

// The paths a project file names (terrain, program images, sources), so
// that a project folder copied elsewhere names its own files. A path inside
// the project file's folder is written relative to that folder; every other
// path is written absolute.
//
// The path as read from a project file in projectFolder: an empty or
// absolute path as it is; a relative one against projectFolder, or, for a
// file written before paths were written so, against the working folder
// when only there such a file exists.
std::string resolveProjectPath(const std::string& path, const std::string& projectFolder);
// The path as written into a project file in projectFolder: relative to
// that folder (with "/" between its parts) when it lies inside it, else
// absolute. An empty path stays empty.
std::string projectRelativePath(const std::string& path, const std::string& projectFolder);
// The absolute folder of a project file.
std::string projectFolderOf(const std::string& projectFile);

}  // namespace vandu
