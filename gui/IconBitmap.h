#pragma once

#include <wx/bitmap.h>

namespace vandu {

// The icon catalogue's picture for a number, loaded as PNG from the media
// folder. An empty bitmap for a number outside the catalogue or a file that
// does not load.
wxBitmap icon(int number);

}  // namespace vandu
