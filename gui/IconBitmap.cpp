#include "gui/IconBitmap.h"

#include "base/IconCatalogue.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace vandu {

wxBitmap icon(int number) {
    const std::string path = iconFilePath(number);
    if (path.empty()) return wxBitmap();
    const wxString file = wxString::FromUTF8(path.c_str());
    if (!wxFileName::FileExists(file)) return wxBitmap();
    // A damaged file gives an empty bitmap, not a message box.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(file, wxBITMAP_TYPE_PNG) || !image.IsOk()) return wxBitmap();
    return wxBitmap(image);
}

}  // namespace vandu
