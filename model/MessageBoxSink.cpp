/*
 * Shows each message in a blocking wxMessageBox without a parent window, converting from UTF-8.
 */
#include "model/MessageBoxSink.h"

#include <wx/msgdlg.h>

namespace vandu {

void MessageBoxSink::showMessage(const std::string& text, const std::string& caption) {
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxCENTRE);
}

}  // namespace vandu
