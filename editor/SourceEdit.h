#pragma once

#include "editor/LanguageTable.h"
#include "editor/TextEncoding.h"

#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <string>

namespace vandu {

// One page of the source editor: a styled text control showing one file,
// coloured and folded by the language its name calls for. Carries out the
// editor's Edit, View and Extra menu commands for its text.
class SourceEdit : public wxStyledTextCtrl {
public:
    // The margin marker for a line with a compile error.
    static constexpr int kErrorMarker = 0;

    explicit SourceEdit(wxWindow* notebook);
    // A page that goes was saved or deliberately discarded: its recovery
    // copy goes with it.
    ~SourceEdit() override;
    SourceEdit(const SourceEdit&) = delete;
    SourceEdit& operator=(const SourceEdit&) = delete;

    // Reads a file's bytes as text: UTF-8 as it is, Latin-1 converted to
    // UTF-8; Binary (text empty) for a file that holds no text, and false
    // when it could not be read at all.
    static bool readSource(const wxString& path, std::string& text, TextEncoding& encoding);

    // Shows the file at path in the encoding it was written in and applies
    // the language its name calls for; the undo history starts empty. False
    // when the file could not be read or is not text (the page then stays
    // empty, naming that file).
    bool loadFile(const wxString& path);
    // Writes the text to fileName when modified, asking for a name first
    // when there is none; true when nothing needed writing or it was written.
    bool saveFile();
    // Writes the text to path, modified or not; the page then shows that
    // file (later saves go there, its name decides the language).
    bool saveFileAs(const wxString& path);
    bool modified() const;
    // How the file is written back: the encoding it was read in.
    TextEncoding encoding() const { return encoding_; }

    // Puts text recovered from a run that ended without saving it in place
    // of the page's text, as one step the user can undo.
    void restoreText(const std::string& utf8Text);
    // Writes (or, without changes, removes) the page's recovery copy now;
    // it is written by itself a few seconds after a change (at most that
    // long after the last one).
    void updateRecoveryCopy();
    const std::string& recoveryCopyPath() const { return recoveryPath_; }
    // How long after the last change the recovery copy is written.
    static constexpr int kRecoveryDelayMilliseconds = 2000;

    // Applies a language row by its exact name; false (nothing changes) when
    // there is none.
    bool applyLanguage(const std::string& name);
    static std::string languageForFile(const wxString& fileName);

    // Carries out an Edit, View or Extra menu command; false when the id is
    // not one of them.
    bool runCommand(int id);

    const wxString& fileName() const { return fileName_; }
    void setFileName(const wxString& path) { fileName_ = path; }
    const LanguageInfo* language() const { return language_; }
    int lineNumberMargin() const { return lineNumberMargin_; }
    int lineNumberWidth() const { return lineNumberWidth_; }
    int foldingMargin() const { return foldingMargin_; }
    int foldingWidth() const { return foldingWidth_; }
    int dividerMargin() const { return dividerMargin_; }

    // Error markers: one per line (0-based) until cleared.
    void markErrorLine(int line);
    void clearErrorMarkers();
    // Puts the caret at the start of a 1-based line and shows it.
    void gotoLine(int line);

    // Find and replace in the text: the next match after the selection
    // (before it when backwards), selected and shown; false when none.
    bool findNext(const wxString& text, int flags, bool forward);
    // Replaces the selection when it is a match, then finds the next one.
    bool replaceNext(const wxString& text, const wxString& replacement, int flags);
    // Replaces every match; the number replaced.
    int replaceAll(const wxString& text, const wxString& replacement, int flags);

private:
    void applyDefaultsView();
    void matchBrace();
    bool writeText(const wxString& path);
    void dropRecoveryCopy();

    void onSize(wxSizeEvent& event);
    void onModified(wxStyledTextEvent& event);
    void onRecoveryTimer(wxTimerEvent& event);
    void onMarginClick(wxStyledTextEvent& event);
    void onCharAdded(wxStyledTextEvent& event);

    wxString fileName_;
    const LanguageInfo* language_ = nullptr;
    int lineNumberMargin_ = 0;
    int lineNumberWidth_ = 0;
    int foldingMargin_ = 2;
    int foldingWidth_ = 16;
    int dividerMargin_ = 1;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::string recoveryPath_;
    wxTimer recoveryTimer_;
};

}  // namespace vandu
