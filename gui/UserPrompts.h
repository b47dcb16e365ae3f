#pragma once

#include <string>

class wxColour;
class wxWindow;

namespace vandu {

// The modal questions and messages of the robot windows and the source
// editor: message boxes, questions, file dialogs, the colour dialog and the
// number prompt. The windows ask through the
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

    // A modal message box with its own caption, an OK button and the
    // toolkit's icon style (wxICON_EXCLAMATION, wxICON_INFORMATION, ...).
    virtual void showNotice(wxWindow* parent, const std::string& text, const std::string& caption, long icon) = 0;

    enum class Answer { Yes, No, Cancel };
    // A modal question with Yes and No, and Cancel when withCancel; closing
    // the box counts as Cancel, or as No without a Cancel button.
    virtual Answer ask(wxWindow* parent, const std::string& text, const std::string& caption, bool withCancel) = 0;

    // A file dialog in the toolkit's style (wxFD_OPEN or wxFD_SAVE with
    // their options), starting at path: a folder when it ends in a
    // separator, else a file in its folder; empty starts with no folder and
    // file. True and the chosen path on OK.
    virtual bool choosePath(wxWindow* parent, const std::string& title, const std::string& filter, long style,
                            std::string& path) = 0;

    // A number prompt between minimum and maximum starting at value; true
    // and the number on OK.
    virtual bool chooseNumber(wxWindow* parent, const std::string& text, const std::string& caption, long minimum,
                              long maximum, long& value) = 0;

    // The prompts in use: the installed ones, else the toolkit's dialogs.
    static UserPrompts& current();
    // Installs prompts (not owned); null goes back to the toolkit's dialogs.
    static void install(UserPrompts* prompts);
};

}  // namespace vandu
