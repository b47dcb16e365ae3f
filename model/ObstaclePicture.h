#pragma once

#include <memory>
#include <string>

class wxImage;

namespace vandu {

// Loads an obstacle's picture in one of the formats templates use: "bmp",
// "gif", "xbm" or "xpm". Null when the file does not load as that format.
// Needs no display.
std::shared_ptr<const wxImage> loadObstaclePicture(const std::string& path, const std::string& format);

// An XBM picture (the C-source bitmap format) from its text; an invalid
// image when the text is not one.
wxImage parseXbm(const std::string& text);

}  // namespace vandu
