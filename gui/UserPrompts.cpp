/*
 * Puts the toolkit's modal dialogs behind the prompt interface and holds the one program-wide
 * choice of which prompts answer. A caller fetches the current object, which is the installed one
 * or the built-in dialogs, and then waits in the call until the user answers. Text is UTF-8 on the
 * caller's side and is converted here in both directions. The choosers write their in-out argument
 * only after the user accepts, so a cancel leaves the caller's value as it was.
 */
#include "gui/UserPrompts.h"

#include "model/MessageSink.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>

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
        // The dialog works on its own copy of the colour data, so the pick is read back from the
        // dialog; data still holds the starting colour.
        colour = dialog.GetColourData().GetColour();
        return true;
    }

    void showNotice(wxWindow* parent, const std::string& text, const std::string& caption, long icon) override {
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxCENTRE | icon, parent);
    }

    Answer ask(wxWindow* parent, const std::string& text, const std::string& caption, bool withCancel) override {
        const long buttons = withCancel ? wxYES_NO | wxCANCEL : wxYES_NO;
        const int answer = wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                        buttons | wxICON_QUESTION | wxCENTRE, parent);
        if (answer == wxYES) return Answer::Yes;
        // Without a Cancel button, closing the box becomes No, so a caller that passes false never
        // has to handle Cancel.
        if (answer == wxNO || !withCancel) return Answer::No;
        return Answer::Cancel;
    }

    bool choosePath(wxWindow* parent, const std::string& title, const std::string& filter, long style,
                    std::string& path) override {
        // A path given ending in a separator is the folder to start in; any
        // other names the file proposed (in its folder).
        const wxFileName start(wxString::FromUTF8(path));
        // For example, "/maps/a.cfg" opens in "/maps" with "a.cfg" proposed, while "/maps/" opens
        // there with no name.
        wxFileDialog dialog(parent, wxString::FromUTF8(title), start.GetPath(), start.GetFullName(),
                            wxString::FromUTF8(filter), style);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath().utf8_string();
        return true;
    }

    bool chooseNumber(wxWindow* parent, const std::string& text, const std::string& caption, long minimum,
                      long maximum, long& value) override {
        const long chosen = wxGetNumberFromUser(wxString::FromUTF8(text), wxEmptyString, wxString::FromUTF8(caption),
                                                value, minimum, maximum, parent);
        // wxGetNumberFromUser returns -1 on cancel, so the range passed in has to start at 0 or
        // above for an answer to be told from a cancel.
        if (chosen < 0) return false;
        value = chosen;
        return true;
    }
};

// Not owned: whoever installs an object keeps it alive until another one, or null, takes its
// place.
UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& UserPrompts::current() {
    // Built on the first call and kept until the program exits, so going back to null needs no
    // set-up.
    static DialogPrompts dialogs;
    return installed != nullptr ? *installed : dialogs;
}

void UserPrompts::install(UserPrompts* prompts) { installed = prompts; }

}  // namespace vandu
