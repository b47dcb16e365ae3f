/*
 * Makes a styled text control into a source page that loads, saves, colours, searches and recovers
 * its text. The control holds UTF-8, while encoding_ remembers what the file uses, so reading and
 * writing convert at the edges. The control's save point decides whether the page counts as
 * changed, which in turn steers saving and the recovery copy. Text changes start a one-shot timer
 * that writes that copy; a successful save or the destructor removes it. applyLanguage rebuilds
 * styles, margins and folding from the language table, and runs after loading and after saving
 * under a new name.
 */
#include "editor/SourceEdit.h"

#include "base/AtomicFile.h"
#include "base/RecoveryFolder.h"
#include "editor/EditorCommands.h"
#include "gui/UserPrompts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vandu {
namespace {

// Styles the control predefines, after the lexers' own 0..31.
constexpr int kStyleDefault = wxSTC_STYLE_DEFAULT;  // 32
constexpr int kStyleLineNumber = wxSTC_STYLE_LINENUMBER;  // 33
constexpr int kStyleIndentGuide = wxSTC_STYLE_INDENTGUIDE;  // 37
constexpr int kPredefinedStyles = 39;  // 0..38

// Bits 25 to 31 are the marker numbers the control reserves for folding. A margin draws only
// markers whose bit is in its mask, which keeps fold signs and error marks in separate columns.
constexpr int kMarkerMaskFolders = (1 << 25) | (1 << 26) | (1 << 27) | (1 << 28) | (1 << 29) | (1 << 30) | (1 << 31);
constexpr int kErrorMarginWidth = 16;

wxColour namedColour(const char* name) {
    const wxColour colour(name);
    // A name the toolkit does not know would leave the style invisible.
    return colour.IsOk() ? colour : *wxBLACK;
}

// With an empty face the toolkit picks the default face of the fixed-pitch family.
wxFont fixedFont(int size, const wxString& face = wxEmptyString) {
    return wxFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
}

// Binary mode keeps the line endings as they are in the file. An empty file reads successfully as
// no bytes; false means it could not be opened or a read failed.
bool readFileBytes(const wxString& path, std::string& bytes) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

SourceEdit::SourceEdit(wxWindow* notebook)
    : wxStyledTextCtrl(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxSUNKEN_BORDER),
      recoveryTimer_(this) {
    applyDefaultsView();

    // The default style has to be set before applyLanguage, whose StyleClearAll copies it to all
    // other styles. That also overwrites the line number colours, so applyLanguage sets them
    // again.
    StyleSetFont(kStyleDefault, fixedFont(10));
    StyleSetForeground(kStyleDefault, *wxBLACK);
    StyleSetBackground(kStyleDefault, *wxWHITE);
    StyleSetForeground(kStyleLineNumber, namedColour("DARK GREY"));
    StyleSetBackground(kStyleLineNumber, *wxWHITE);
    StyleSetForeground(kStyleIndentGuide, namedColour("DARK GREY"));

    applyLanguage("<default>");

    SetVisiblePolicy(wxSTC_VISIBLE_STRICT | wxSTC_VISIBLE_SLOP, 1);
    SetXCaretPolicy(wxSTC_CARET_EVEN | wxSTC_VISIBLE_STRICT | wxSTC_CARET_SLOP, 1);
    SetYCaretPolicy(wxSTC_CARET_EVEN | wxSTC_VISIBLE_STRICT | wxSTC_CARET_SLOP, 1);

    MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_DOTDOTDOT, *wxBLACK, *wxBLACK);
    MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_ARROWDOWN, *wxBLACK, *wxBLACK);
    MarkerDefine(wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_EMPTY, *wxBLACK, *wxBLACK);
    MarkerDefine(wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_DOTDOTDOT, *wxBLACK, *wxWHITE);
    MarkerDefine(wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_ARROWDOWN, *wxBLACK, *wxWHITE);
    MarkerDefine(wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_EMPTY, *wxBLACK, *wxBLACK);
    MarkerDefine(wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_EMPTY, *wxBLACK, *wxBLACK);
    MarkerDefine(kErrorMarker, wxSTC_MARK_CIRCLE, *wxRED, *wxRED);

    // Measured in the line number style, so it comes after the fonts are set. It leaves room for
    // six digits and a small gap.
    lineNumberWidth_ = TextWidth(kStyleLineNumber, "_999999");
    foldingWidth_ = 16;

    // The control keeps its own Tab binding: GTK takes no plain Tab as a
    // menu accelerator, so the "Indent increase" entry cannot stand in for it.
    SetLayoutCache(wxSTC_CACHE_PAGE);

    Bind(wxEVT_SIZE, &SourceEdit::onSize, this);
    Bind(wxEVT_STC_MARGINCLICK, &SourceEdit::onMarginClick, this);
    Bind(wxEVT_STC_CHARADDED, &SourceEdit::onCharAdded, this);
    Bind(wxEVT_STC_MODIFIED, &SourceEdit::onModified, this);
    // Bound to the timer's own id, so events of other timers do not end up here.
    Bind(wxEVT_TIMER, &SourceEdit::onRecoveryTimer, this, recoveryTimer_.GetId());
}

// Closing a page in the normal way removes its recovery copy even if the changes were not saved. A
// copy stays for the next start when the run ends without getting here.
SourceEdit::~SourceEdit() {
    recoveryTimer_.Stop();
    dropRecoveryCopy();
}

// Runs again at the end of applyLanguage, so choosing a language puts back what the user toggled
// through runCommand: line end display, wrapping, overtype, read-only and the rest.
void SourceEdit::applyDefaultsView() {
    SetViewEOL(EditorDefaults::displayEOLEnable);
    SetIndentationGuides(EditorDefaults::indentGuideEnable ? wxSTC_IV_REAL : wxSTC_IV_NONE);
    SetEdgeMode(EditorDefaults::longLineOnEnable ? wxSTC_EDGE_LINE : wxSTC_EDGE_NONE);
    SetViewWhiteSpace(EditorDefaults::whiteSpaceEnable ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    SetOvertype(EditorDefaults::overTypeInitial);
    SetReadOnly(EditorDefaults::readOnlyInitial);
    SetWrapMode(EditorDefaults::wrapModeInitial ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
}

// For an unknown name the styles are already cleared when false comes back, but the lexer,
// language_, margins and fold properties stay those of the previous language.
bool SourceEdit::applyLanguage(const std::string& name) {
    StyleClearAll();
    const LanguageInfo* language = findLanguage(name);
    if (language == nullptr) return false;
    // Comes before the keyword lists below, because the control hands those to the lexer that is
    // current at the time.
    SetLexer(language->lexer);
    language_ = language;

    SetMarginType(lineNumberMargin_, wxSTC_MARGIN_NUMBER);
    StyleSetForeground(kStyleLineNumber, namedColour("DARK GREY"));
    StyleSetBackground(kStyleLineNumber, *wxWHITE);
    // Width 0 hides the margin; kCmdLineNumbers opens it to lineNumberWidth_.
    SetMarginWidth(lineNumberMargin_, 0);

    // Gives all styles the plain font first; the slots the language uses then get their own below.
    for (int style = 0; style < kPredefinedStyles; ++style) StyleSetFont(style, fixedFont(10));
    StyleSetForeground(kStyleDefault, namedColour("DARK GREY"));
    StyleSetForeground(kStyleIndentGuide, namedColour("DARK GREY"));

    if (EditorDefaults::syntaxEnable) {
        int keywordSet = 0;
        // A slot's index is the lexer's style number, while keyword sets are numbered by how many
        // lists came before. If only slots 3 and 7 had keywords, they would fill sets 0 and 1, so
        // the order of the slots decides which list the lexer sees as which set.
        for (int slot = 0; slot < kStyleSlots; ++slot) {
            const StyleSlot& use = language->slots[slot];
            if (use.style < 0) continue;
            const StyleInfo& style = styleTable()[use.style];
            StyleSetFont(slot, fixedFont(style.fontSize, wxString::FromUTF8(style.fontName)));
            StyleSetForeground(slot, namedColour(style.foreground));
            StyleSetBackground(slot, namedColour(style.background));
            StyleSetBold(slot, (style.fontStyle & kStyleBold) != 0);
            StyleSetItalic(slot, (style.fontStyle & kStyleItalic) != 0);
            StyleSetUnderline(slot, (style.fontStyle & kStyleUnderlined) != 0);
            StyleSetVisible(slot, (style.fontStyle & kStyleHidden) == 0);
            StyleSetCase(slot, style.letterCase);
            if (use.keywords != nullptr) SetKeyWords(keywordSet++, use.keywords);
        }
    }

    SetMarginType(dividerMargin_, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(dividerMargin_, 0);
    SetMarginSensitive(dividerMargin_, false);
    // Stays closed until markErrorLine finds a line to mark.
    SetMarginMask(dividerMargin_, 1 << kErrorMarker);
    SetMarginType(foldingMargin_, wxSTC_MARGIN_SYMBOL);
    SetMarginMask(foldingMargin_, kMarkerMaskFolders);
    StyleSetBackground(foldingMargin_, *wxWHITE);
    SetMarginWidth(foldingMargin_, 0);
    SetMarginSensitive(foldingMargin_, false);
    if (EditorDefaults::foldEnable) {
        // A language without fold flags gets no folding column, and clicks there are not reported.
        const bool folds = language->foldFlags != 0;
        SetMarginWidth(foldingMargin_, folds ? foldingWidth_ : 0);
        SetMarginSensitive(foldingMargin_, folds);
    }

    const int flags = language->foldFlags;
    const auto property = [](bool on) { return on ? "1" : "0"; };
    // Each property is written as "1" or "0", so nothing lingers from the language before. For
    // example, foldFlags 3 (kFoldComment and kFoldCompact) turns on "fold", "fold.comment" and
    // "fold.compact" and turns the others off.
    SetProperty("fold", property(flags != 0));
    SetProperty("fold.comment", property(flags & kFoldComment));
    SetProperty("fold.compact", property(flags & kFoldCompact));
    SetProperty("fold.preprocessor", property(flags & kFoldPreprocessor));
    SetProperty("fold.html", property(flags & kFoldHtml));
    SetProperty("fold.html.preprocessor", property(flags & kFoldHtmlPreprocessor));
    SetProperty("fold.comment.python", property(flags & kFoldCommentPython));
    SetProperty("fold.quotes.python", property(flags & kFoldQuotesPython));
    SetFoldFlags(wxSTC_FOLDFLAG_LINEBEFORE_CONTRACTED | wxSTC_FOLDFLAG_LINEAFTER_CONTRACTED);

    SetTabWidth(4);
    // Indentation is made of spaces, so in it one column is one text position. onCharAdded counts
    // on this when it places the caret.
    SetUseTabs(false);
    SetTabIndents(true);
    SetBackSpaceUnIndents(true);
    SetIndent(EditorDefaults::indentEnable ? 4 : 0);
    applyDefaultsView();
    SetEdgeColumn(80);
    return true;
}

// The table matches names without a folder, so the path is cut down first. The namespace is
// spelled out because this member hides the free function of the same name.
std::string SourceEdit::languageForFile(const wxString& fileName) {
    return vandu::languageForFile(wxFileName(fileName).GetFullName().utf8_string());
}

// True means the bytes were read, not that there is text: binary content gives true with an empty
// text, so callers must look at encoding as well. After a failed read, text is empty and encoding
// is Utf8.
bool SourceEdit::readSource(const wxString& path, std::string& text, TextEncoding& encoding) {
    text.clear();
    encoding = TextEncoding::Utf8;
    std::string bytes;
    if (!readFileBytes(path, bytes)) return false;
    encoding = detectEncoding(bytes);
    if (encoding == TextEncoding::Latin1) text = latin1ToUtf8(bytes);
    else if (encoding == TextEncoding::Utf8) text = std::move(bytes);
    return true;
}

// The path is kept and the language applied even when reading fails or the file is binary; the
// page is then empty and the result false.
bool SourceEdit::loadFile(const wxString& path) {
    if (path.empty()) return false;
    fileName_ = path;
    ClearAll();
    std::string text;
    const bool read = readSource(path, text, encoding_) && encoding_ != TextEncoding::Binary;
    // The control holds UTF-8 whatever the file's encoding.
    if (read) AddTextRaw(text.data(), static_cast<int>(text.size()));
    // Done after inserting, so Undo cannot take the loaded text away and the page starts as
    // unmodified. The insertion has started the recovery timer too, but if nothing is edited
    // before it fires, updateRecoveryCopy finds no change and writes nothing.
    EmptyUndoBuffer();
    SetSavePoint();
    GotoPos(0);
    applyLanguage(languageForFile(path));
    return read;
}

// A read-only page counts as unmodified whatever its save point says, so saveFile writes nothing
// for it and updateRecoveryCopy keeps no copy.
bool SourceEdit::modified() const { return GetModify() && !GetReadOnly(); }

// Writes the text in the file's encoding but leaves the save point and the recovery copy to the
// callers. In a Latin-1 file "é" goes from two bytes to one, while "€" has no Latin-1 byte and
// leads to the question below. Answering anything but Yes gives false with nothing written.
bool SourceEdit::writeText(const wxString& path) {
    const wxCharBuffer buffer = GetTextRaw();
    // The length is passed along so that a zero byte in the text does not cut it short.
    const std::string text(buffer.data(), static_cast<std::size_t>(GetTextLength()));
    if (encoding_ != TextEncoding::Latin1) return writeFileAtomically(path.utf8_string(), text);
    std::string bytes;
    if (utf8ToLatin1(text, bytes)) return writeFileAtomically(path.utf8_string(), bytes);
    // Characters the file's encoding has not got: only the user may change it.
    if (UserPrompts::current().ask(this,
                                   "The text holds characters that Latin-1 cannot hold.\nSave it as UTF-8 instead?",
                                   "Save file", false) != UserPrompts::Answer::Yes)
        return false;
    // encoding_ changes only once the file is written, so a failed write leaves the page in
    // Latin-1 and the next save asks again.
    if (!writeFileAtomically(path.utf8_string(), text)) return false;
    encoding_ = TextEncoding::Utf8;
    return true;
}

// True means that nothing is left to save, which includes an unmodified page. Cancelling the file
// dialog gives false and leaves the page without a name.
bool SourceEdit::saveFile() {
    if (!modified()) return true;
    if (fileName_.empty()) {
        std::string path;
        if (!UserPrompts::current().choosePath(this, "Save file", "Any file (*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                               path))
            return false;
        fileName_ = wxString::FromUTF8(path);
    }
    if (!modified()) return true;
    // After a failed write the page still counts as modified and its recovery copy stays.
    if (!writeText(fileName_)) return false;
    SetSavePoint();
    dropRecoveryCopy();
    return true;
}

// Writes even an unmodified page. The new name is taken over only after the write succeeded, so on
// failure the page still belongs to its old file. The language is chosen afresh, as the extension
// may have changed.
bool SourceEdit::saveFileAs(const wxString& path) {
    if (path.empty() || !writeText(path)) return false;
    fileName_ = path;
    SetSavePoint();
    dropRecoveryCopy();
    applyLanguage(languageForFile(path));
    return true;
}

// Clearing and inserting form one undo step, so a single Undo brings back the text read from the
// file. No save point is set: the page counts as modified, and its own recovery copy is written at
// once instead of after the timer's delay.
void SourceEdit::restoreText(const std::string& utf8Text) {
    BeginUndoAction();
    ClearAll();
    AddTextRaw(utf8Text.data(), static_cast<int>(utf8Text.size()));
    EndUndoAction();
    GotoPos(0);
    updateRecoveryCopy();
}

void SourceEdit::updateRecoveryCopy() {
    // restoreText gets here directly, with the timer already started by its own edits; stopping it
    // avoids writing the same copy twice.
    recoveryTimer_.Stop();
    if (!modified()) {
        dropRecoveryCopy();
        return;
    }
    // The path is made once and then reused, so later updates replace this page's copy instead of
    // adding more files.
    if (recoveryPath_.empty()) recoveryPath_ = RecoveryFolder::newCopyPath("page");
    const wxCharBuffer buffer = GetTextRaw();
    RecoveryCopy copy;
    copy.kind = "page";
    copy.original = fileName_.utf8_string();
    // The content below is UTF-8 in any case; this records the encoding of the file itself.
    copy.encoding = encodingName(encoding_);
    copy.content.assign(buffer.data(), static_cast<std::size_t>(GetTextLength()));
    copy.path = recoveryPath_;
    RecoveryFolder::write(copy);
}

void SourceEdit::dropRecoveryCopy() {
    RecoveryFolder::remove(recoveryPath_);
    // An empty path means the page has no copy; the next change then gets a new one.
    recoveryPath_.clear();
}

void SourceEdit::onModified(wxStyledTextEvent& event) {
    event.Skip();
    // The control also reports changes of styling, markers and folding here, and those need no new
    // copy.
    if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) == 0) return;
    // A few seconds after a change, not at every key; and while typing goes
    // on, every few seconds.
    if (!recoveryTimer_.IsRunning()) recoveryTimer_.StartOnce(kRecoveryDelayMilliseconds);
}

void SourceEdit::onRecoveryTimer(wxTimerEvent&) { updateRecoveryCopy(); }

// Selects what lies between a brace at the caret and its partner further on. With the caret at 0
// in "(ab)" the match is 3 and positions 1 to 3, "ab", are selected. BraceMatch gives -1 when
// there is no partner.
void SourceEdit::matchBrace() {
    const int position = GetCurrentPos();
    const int match = BraceMatch(position);
    if (match > position + 1) {
        BraceHighlight(position + 1, match);
        SetSelection(position + 1, match);
    } else {
        BraceBadLight(position);
    }
}

// True means the id belongs to the editor, even if the command had nothing to do, such as Undo
// without history. False leaves the id to the caller.
bool SourceEdit::runCommand(int id) {
    // The ids from kCmdHilightFirst on follow the rows of languageTable(): with four languages,
    // offsets 0 to 3 are valid and offset 2 picks the third row.
    if (id >= kCmdHilightFirst && id < kCmdHilightFirst + kLanguageCount) {
        applyLanguage(languageTable()[id - kCmdHilightFirst].name);
        return true;
    }
    const bool selection = GetSelectionEnd() - GetSelectionStart() > 0;
    switch (id) {
    case kCmdUndo:
        if (CanUndo()) Undo();
        return true;
    case kCmdRedo:
        if (CanRedo()) Redo();
        return true;
    case kCmdCut:
        if (!GetReadOnly() && selection) Cut();
        return true;
    case kCmdCopy:
        if (selection) Copy();
        return true;
    case kCmdPaste:
        if (CanPaste()) Paste();
        return true;
    case kCmdClear:
        if (!GetReadOnly()) Clear();
        return true;
    case kCmdBraceMatch:
        matchBrace();
        return true;
    case kCmdIndentIncrease:
        // This and the next command act like the Tab and Backspace keys, so their effect depends
        // on SetTabIndents and SetBackSpaceUnIndents in applyLanguage.
        CmdKeyExecute(wxSTC_CMD_TAB);
        return true;
    case kCmdIndentReduce:
        CmdKeyExecute(wxSTC_CMD_DELETEBACK);
        return true;
    case kCmdSelectAll:
        SetSelection(0, GetTextLength());
        return true;
    case kCmdSelectLine: {
        const int line = GetCurrentLine();
        // Takes in the line's end characters; on the last line the selection stops at the end of
        // the text.
        SetSelection(PositionFromLine(line), PositionFromLine(line + 1));
        return true;
    }
    case kCmdFoldToggle:
        ToggleFold(GetFoldParent(GetCurrentLine()));
        return true;
    case kCmdOverType:
        SetOvertype(!GetOvertype());
        return true;
    case kCmdWrapMode:
        SetWrapMode(GetWrapMode() == wxSTC_WRAP_NONE ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
        return true;
    case kCmdDisplayEol:
        SetViewEOL(!GetViewEOL());
        return true;
    case kCmdIndentGuide:
        SetIndentationGuides(GetIndentationGuides() == wxSTC_IV_NONE ? wxSTC_IV_REAL : wxSTC_IV_NONE);
        return true;
    case kCmdLineNumbers:
        // The margin's width is the only record of whether line numbers are shown, with 0 meaning
        // hidden.
        SetMarginWidth(lineNumberMargin_, GetMarginWidth(lineNumberMargin_) == 0 ? lineNumberWidth_ : 0);
        return true;
    case kCmdLongLineOn:
        SetEdgeMode(GetEdgeMode() == wxSTC_EDGE_LINE ? wxSTC_EDGE_NONE : wxSTC_EDGE_LINE);
        return true;
    case kCmdWhiteSpace:
        SetViewWhiteSpace(GetViewWhiteSpace() == wxSTC_WS_INVISIBLE ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
        return true;
    case kCmdCharsetAnsi:
    case kCmdCharsetMac:
        for (int style = 0; style < kPredefinedStyles; ++style) StyleSetCharacterSet(style, wxSTC_CHARSET_ANSI);
        // The text stays UTF-8: a single-byte code page would let edits split
        // characters that take several bytes.
        SetCodePage(wxSTC_CP_UTF8);
        return true;
    case kCmdReadOnly:
        SetReadOnly(!GetReadOnly());
        return true;
    case kCmdChangeLower:
        CmdKeyExecute(wxSTC_CMD_LOWERCASE);
        return true;
    case kCmdChangeUpper:
        CmdKeyExecute(wxSTC_CMD_UPPERCASE);
        return true;
    case kCmdConvertCR:
        // ConvertEOLs changes the line ends already in the text, SetEOLMode those that Enter will
        // insert. Both are needed, here and in the next two cases, to keep the endings uniform.
        ConvertEOLs(wxSTC_EOL_CR);
        SetEOLMode(wxSTC_EOL_CR);
        return true;
    case kCmdConvertCRLF:
        ConvertEOLs(wxSTC_EOL_CRLF);
        SetEOLMode(wxSTC_EOL_CRLF);
        return true;
    case kCmdConvertLF:
        ConvertEOLs(wxSTC_EOL_LF);
        SetEOLMode(wxSTC_EOL_LF);
        return true;
    default:
        return false;
    }
}

// Lines count from 0 here, unlike in gotoLine, and a line outside the text is ignored.
void SourceEdit::markErrorLine(int line) {
    if (line < 0 || line >= GetLineCount()) return;
    // The control can hold the same marker on a line more than once, so a marked line is left
    // alone.
    if (MarkerGet(line) & (1 << kErrorMarker)) return;
    MarkerAdd(line, kErrorMarker);
    SetMarginWidth(dividerMargin_, kErrorMarginWidth);
}

void SourceEdit::clearErrorMarkers() {
    MarkerDeleteAll(kErrorMarker);
    SetMarginWidth(dividerMargin_, 0);
}

// Takes a line number counted from 1 and clamps it to the text: in a text of 20 lines, 0 and 1
// both go to the first line and 500 goes to the last.
void SourceEdit::gotoLine(int line) {
    const int target = std::max(0, std::min(line - 1, GetLineCount() - 1));
    GotoLine(target);
    // Opens any folded block that hides the line.
    EnsureVisible(target);
    SetFocus();
}

// Starts at the selection's far edge in the search direction, so the current match is not simply
// found again. With 100 positions and 40 to 45 selected, forward searches 45 to 100, then 0 to 45;
// backward searches 40 to 0, then 100 to 40. A range whose start is greater than its end makes the
// control search backwards. The selection stays as it was when nothing is found.
bool SourceEdit::findNext(const wxString& text, int flags, bool forward) {
    if (text.empty()) return false;
    const int length = GetTextLength();
    int start = forward ? GetSelectionEnd() : GetSelectionStart();
    SetSearchFlags(flags);
    const auto searchIn = [this, &text](int from, int to) {
        SetTargetRange(from, to);
        return SearchInTarget(text);
    };
    int found = forward ? searchIn(start, length) : searchIn(start, 0);
    // Wrap around once.
    if (found < 0) found = forward ? searchIn(0, start) : searchIn(length, start);
    if (found < 0) return false;
    SetSelection(GetTargetStart(), GetTargetEnd());
    EnsureCaretVisible();
    return true;
}

// Replaces only if the selection is exactly a match, then moves on to the next one; otherwise it
// just finds, so a first call selects and a second replaces. The result tells whether a further
// match was selected, not whether something was replaced.
bool SourceEdit::replaceNext(const wxString& text, const wxString& replacement, int flags) {
    if (text.empty() || GetReadOnly()) return false;
    const int start = GetSelectionStart();
    const int end = GetSelectionEnd();
    SetSearchFlags(flags);
    SetTargetRange(start, end);
    if (end > start && SearchInTarget(text) == start && GetTargetEnd() == end) {
        ReplaceTarget(replacement);
        // Positions count UTF-8 bytes, so "é" moves the caret by 2. Putting the caret behind the
        // replacement makes the search go on after it.
        SetSelection(start + static_cast<int>(replacement.utf8_str().length()),
                     start + static_cast<int>(replacement.utf8_str().length()));
    }
    return findNext(text, flags, true);
}

// Goes on behind each replacement, so inserted text is not searched. Replacing "a" by "aa" in
// "aba" matches at 0, goes on from 2, matches at 3 and ends at 5 with "aabaa" and a count of 2.
// One Undo takes back all replacements.
int SourceEdit::replaceAll(const wxString& text, const wxString& replacement, int flags) {
    if (text.empty() || GetReadOnly()) return 0;
    SetSearchFlags(flags);
    int replaced = 0;
    int from = 0;
    BeginUndoAction();
    for (;;) {
        // The length is asked for each time because replacing changes it.
        SetTargetRange(from, GetTextLength());
        if (SearchInTarget(text) < 0) break;
        const int matchStart = GetTargetStart();
        // An empty match (a regular expression) would be found again.
        const bool empty = GetTargetEnd() == matchStart;
        // ReplaceTarget gives the length it inserted, and inserts the replacement literally even
        // when the search is a regular expression.
        from = matchStart + ReplaceTarget(replacement) + (empty ? 1 : 0);
        ++replaced;
        // Stepping over an empty match at the very end puts from one past the text.
        if (from > GetTextLength()) break;
    }
    EndUndoAction();
    return replaced;
}

void SourceEdit::onSize(wxSizeEvent& event) {
    const int width = GetClientSize().x + (EditorDefaults::lineNumberEnable ? lineNumberWidth_ : 0) +
                      (EditorDefaults::foldEnable ? foldingWidth_ : 0);
    if (width > 0) SetScrollWidth(width);
    // Lets the control's own size handling run as well.
    event.Skip();
}

void SourceEdit::onMarginClick(wxStyledTextEvent& event) {
    if (event.GetMargin() == foldingMargin_) {
        const int line = LineFromPosition(event.GetPosition());
        // Only a line that starts a fold block reacts; clicks beside other lines do nothing.
        if (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) ToggleFold(line);
    }
}

// Gives a new line the indentation of the line above: after a line indented by 8 it gets 8 spaces
// and the caret goes behind them. Both LF and CRLF end in '\n', so this happens once for each
// Enter.
void SourceEdit::onCharAdded(wxStyledTextEvent& event) {
    if (event.GetKey() != '\n') return;
    const int line = GetCurrentLine();
    if (line <= 0) return;
    const int indent = GetLineIndentation(line - 1);
    if (indent == 0) return;
    SetLineIndentation(line, indent);
    GotoPos(PositionFromLine(line) + indent);
}

}  // namespace vandu
