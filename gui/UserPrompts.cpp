#include "gui/UserPrompts.h"

#include "model/MessageSink.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace vandu {
namespace {

class DialogPrompts : public UserPrompts {
public:
    void showMessage(wxWindow* parent, const std::string& text) override {
        wxMessageBox(wxString::FromUTF8(text), kMessageCaption, wxOK | wxCENTRE, parent);
    }

    bool chooseFile(wxWindow* parent, const std::string& title, const std::string& filter,
                    std::string& path) override {
        wxFileDialog dialog(parent, wxString::FromUTF8(title), wxEmptyString, wxEmptyString,
                            wxString::FromUTF8(filter), wxFD_OPEN);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath().utf8_string();
        return true;
    }

    bool chooseSaveFile(wxWindow* parent, const std::string& title, const std::string& filter,
                        std::string& path) override {
        wxFileDialog dialog(parent, wxString::FromUTF8(title), wxEmptyString, wxEmptyString,
                            wxString::FromUTF8(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath().utf8_string();
        return true;
    }

    bool chooseColour(wxWindow* parent, const std::string& title, wxColour& colour) override {
        wxColourData data;
        data.SetColour(colour);
        wxColourDialog dialog(parent, &data);
        dialog.SetTitle(wxString::FromUTF8(title));
        if (dialog.ShowModal() != wxID_OK) return false;
        colour = dialog.GetColourData().GetColour();
        return true;
    }
};

UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& UserPrompts::current() {
    static DialogPrompts dialogs;
    return installed != nullptr ? *installed : dialogs;
}

void UserPrompts::install(UserPrompts* prompts) { installed = prompts; }

}  // namespace vandu
