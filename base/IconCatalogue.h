#pragma once

#include <string>

namespace vandu {

// The icons the main frame's menus and the source editor's tool bar ask for
// by number: which file, in which size folder.
struct IconFile {
    const char* file;
    int size;  // 16 or 22 pixels
};

// Null file for a number outside the catalogue.
IconFile iconFile(int number);
// The icon's path below the media folder ("/icons/pngs16/new.png"), or
// empty for a number outside the catalogue.
std::string iconFilePath(int number);

}  // namespace vandu
