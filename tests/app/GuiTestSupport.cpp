/*
 * Drives the window tests' input: commands and button clicks go straight to window event handlers,
 * and modal dialogs are answered from a queue. The modal hook calls Enter before a dialog shows;
 * it notes the dialog, takes the next answer and returns that answer's result. Answers for the
 * folder and file choosers also store a path in the test application or test frame, whose
 * overrides then return it in place of the chooser's own.
 */
#include "tests/app/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

namespace vandu::testing {

// An empty choice falls back to the real chooser. A choice is not cleared after use, so it also
// serves later choosers until a test changes it.
std::string TestVanduApp::chosenFolder(const wxDirDialog& chooser) const {
    return folderChoice.empty() ? VanduApp::chosenFolder(chooser) : folderChoice;
}

std::string TestMainFrame::chosenPath(const wxFileDialog& dialog) const {
    return pathChoice.empty() ? VanduMainFrame::chosenPath(dialog) : pathChoice;
}

void loadMainFrameLayouts(const char* mediaFolder) {
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    for (const char* file : VanduApp::kLayoutFiles)
        wxXmlResource::Get()->Load(wxString::FromUTF8(mediaFolder) + "/xrc/" + file);
}

void sendCommand(wxWindow& window, const char* xrcName) {
    wxCommandEvent command(wxEVT_MENU, XRCID(xrcName));
    command.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(command);
}

bool clickButton(wxWindow& top, const char* xrcName) {
    // The search starts at top, so a button of the same name in another window is not hit.
    wxWindow* button = wxWindow::FindWindowByName(xrcName, &top);
    if (button == nullptr) return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

DialogScript::DialogScript() { Register(); }
DialogScript::~DialogScript() { Unregister(); }

DialogScript::Answer DialogScript::pressLater(const char* buttonName) {
    return [buttonName](wxDialog& dialog) {
        // The dialog may be gone when the queued call runs, so it is held weakly. The name is kept
        // as a bare pointer and must outlive the click, as a string literal does.
        wxWeakRef<wxDialog> shown(&dialog);
        wxTheApp->CallAfter([shown, buttonName] {
            if (shown) clickButton(*shown.get(), buttonName);
        });
        // wxID_NONE lets ShowModal() go on, and its loop then runs the call queued above.
        return static_cast<int>(wxID_NONE);
    };
}

DialogScript::Answer DialogScript::chooseFolder(const std::string& folder) {
    return [folder](wxDialog& dialog) {
        if (dynamic_cast<wxDirDialog*>(&dialog) == nullptr) return static_cast<int>(wxID_ABORT);
        // The cast is unchecked: the running application must be a TestVanduApp.
        static_cast<TestVanduApp&>(*wxTheApp).folderChoice = folder;
        return static_cast<int>(wxID_OK);
    };
}

DialogScript::Answer DialogScript::choosePath(const std::string& path) {
    return [path](wxDialog& dialog) {
        auto* frame = dynamic_cast<TestMainFrame*>(static_cast<VanduApp&>(*wxTheApp).mainFrame());
        if (dynamic_cast<wxFileDialog*>(&dialog) == nullptr || frame == nullptr) return static_cast<int>(wxID_ABORT);
        frame->pathChoice = path;
        return static_cast<int>(wxID_OK);
    };
}

DialogScript::Answer DialogScript::reply(int result) {
    return [result](wxDialog&) { return result; };
}

int DialogScript::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        seen_.push_back(box->GetCaption().utf8_string() + ": " + box->GetMessage().utf8_string());
    else if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        seen_.push_back(files->GetMessage().utf8_string() + "|" + files->GetWildcard().utf8_string());
    else if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
        seen_.push_back(chooser->GetMessage().utf8_string());
    else
        seen_.push_back(dialog->GetTitle().utf8_string());
    if (answers_.empty()) {
        ++unexpected_;
        return wxID_CANCEL;
    }
    // Taken off the queue before it runs, so a dialog opened from within the answer gets the next
    // one.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(*dialog);
}

}  // namespace vandu::testing
