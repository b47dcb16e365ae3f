#pragma once

#include <string>

class wxColour;
class wxWindow;

namespace vandu {

// The modal questions and messages of the robot windows: message boxes,
// the open-file and save-file dialogs and the colour dialog. The windows ask through the
// installed prompts; the default shows the toolkit's dialogs, and tests
// install their own answers.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A modal message box with the caption "Message", an OK button and
    // centred text.
    virtual void showMessage(wxWindow* parent, const std::string& text) = 0;
    // An open-file dialog with an empty default folder and file; true and
    // the chosen path on OK.
    virtual bool chooseFile(wxWindow* parent, const std::string& title, const std::string& filter,
                            std::string& path) = 0;
    // A save-file dialog that asks before replacing a file; true and the
    // chosen path on OK.
    virtual bool chooseSaveFile(wxWindow* parent, const std::string& title, const std::string& filter,
                                std::string& path) = 0;
    // A colour dialog starting at colour; true and the chosen colour on OK.
    virtual bool chooseColour(wxWindow* parent, const std::string& title, wxColour& colour) = 0;

    // The prompts in use: the installed ones, else the toolkit's dialogs.
    static UserPrompts& current();
    // Installs prompts (not owned); null goes back to the toolkit's dialogs.
    static void install(UserPrompts* prompts);
};

}  // namespace vandu
