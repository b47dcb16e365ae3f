/*
 * Runs the source editor window: a notebook of text pages above a build log, driven by menu, tool
 * bar and find dialog events. Most handlers act on the page currentEdit() returns and do nothing
 * when it is null. Pages are found by comparing file names as strings, so paths are normalised
 * before a file is opened, looked up or marked. When a build finishes, the log panel calls back
 * and its source locations become markers on the open pages. Closing the window settles unsaved
 * text first, then detaches from the robot panel, then destroys the frame.
 */
#include "editor/SourceEditorFrame.h"

#include "editor/BuildActions.h"
#include "editor/BuildLogPanel.h"
#include "editor/EditorCommands.h"
#include "editor/EditorPrinting.h"
#include "editor/RecoveredPages.h"
#include "editor/SourceEdit.h"
#include "gui/IconBitmap.h"
#include "gui/RobotPanel.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "model/RobotSettings.h"
#include "model/ControllerCore.h"

#include <wx/display.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/printdlg.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace vandu {
namespace {

// A wxWidgets filter is the text shown to the user, a bar, then the pattern. A lone * also matches
// names without an extension.
constexpr const char* kAnyFile = "Any file (*)|*";
using Answer = UserPrompts::Answer;

// The id ranges the frame hands to the current page.
bool isPageCommand(int id) {
    switch (id) {
    case kCmdUndo:
    case kCmdRedo:
    case kCmdCut:
    case kCmdCopy:
    case kCmdPaste:
    case kCmdClear:
    case kCmdSelectAll:
        return true;
    default:
        // These tests rely on the numeric order of the command ids, so a new id placed inside a
        // range goes to the page as well. Language ids start at kCmdHilightFirst with one per
        // table row, which is why that upper bound is exclusive.
        return (id >= kCmdIndentIncrease && id <= kCmdIndentReduce) || id == kCmdBraceMatch ||
               (id >= kCmdDisplayEol && id < kCmdHilightFirst + kLanguageCount) ||
               (id >= kCmdConvertEol && id <= kCmdCharsetMac) || id == kCmdSelectLine;
    }
}

// wxFR_DOWN is not translated, because the direction is not a search flag of the text control:
// findAgain passes it to findNext separately.
int searchFlags(int findFlags) {
    int flags = 0;
    if (findFlags & wxFR_MATCHCASE) flags |= wxSTC_FIND_MATCHCASE;
    if (findFlags & wxFR_WHOLEWORD) flags |= wxSTC_FIND_WHOLEWORD;
    return flags;
}

// The chosen file's folder becomes the working directory, where the link
// tool reads classes and writes the program image.
void enterFolderOf(const wxString& path) {
    // A bare file name has no folder part and leaves the working directory as it is. The directory
    // belongs to the whole process, so relative paths used elsewhere resolve against the new
    // folder too.
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty()) wxSetWorkingDirectory(folder);
}

// Written as UTF-8 byte escapes and decoded explicitly, so the character does not depend on the
// encoding the compiler assumes for this source.
const wxString kTitleDash = wxString::FromUTF8("\xe2\x80\x94");

}  // namespace

// The order matters: createPanes() makes notebook_, which the last Bind and updateTitle() both
// use. Registering with the panel comes after the panes and handlers are in place;
// detachFromPanel() undoes it.
SourceEditorFrame::SourceEditorFrame(const wxString& title, RobotPanel& panel)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(750, 550), wxDEFAULT_FRAME_STYLE),
      robotPanel_(panel), baseTitle_(title) {
    SetBackgroundColour(*wxWHITE);
    createMenuBar();
    createToolBar();
    createPanes();
    // Searches run forward until the user chooses otherwise. The find and the replace dialog both
    // work on this one object, so text and options carry over from one to the other.
    findData_.SetFlags(wxFR_DOWN);

    Bind(wxEVT_MENU, &SourceEditorFrame::onNewFile, this, kCmdNew);
    Bind(wxEVT_MENU, &SourceEditorFrame::onOpenFile, this, kCmdOpen);
    Bind(wxEVT_MENU, &SourceEditorFrame::onSave, this, kCmdSave);
    Bind(wxEVT_MENU, &SourceEditorFrame::onSaveAs, this, kCmdSaveAs);
    Bind(wxEVT_MENU, &SourceEditorFrame::onClosePage, this, kCmdClose);
    Bind(wxEVT_MENU, &SourceEditorFrame::onQuit, this, kCmdQuit);
    Bind(wxEVT_MENU, &SourceEditorFrame::onProperties, this, kCmdProperties);
    Bind(wxEVT_MENU, &SourceEditorFrame::onPageSetup, this, kCmdPageSetup);
    Bind(wxEVT_MENU, &SourceEditorFrame::onPrintPreview, this, kCmdPrintPreview);
    Bind(wxEVT_MENU, &SourceEditorFrame::onPrint, this, kCmdPrint);
    Bind(wxEVT_MENU, &SourceEditorFrame::onAbout, this, kCmdAbout);
    Bind(wxEVT_MENU, &SourceEditorFrame::onFind, this, kCmdFind);
    Bind(wxEVT_MENU, &SourceEditorFrame::onFindNext, this, kCmdFindNext);
    Bind(wxEVT_MENU, &SourceEditorFrame::onReplace, this, kCmdReplace);
    Bind(wxEVT_MENU, &SourceEditorFrame::onReplaceAgain, this, kCmdReplaceAgain);
    Bind(wxEVT_MENU, &SourceEditorFrame::onGoto, this, kCmdGoto);
    // One handler serves the id range; onWindowPage tells the direction from the event's id.
    Bind(wxEVT_MENU, &SourceEditorFrame::onWindowPage, this, kCmdWindowPrevious, kCmdWindowNext);
    // The range takes in whatever ids lie between its ends. onEditCommand skips those that are not
    // page commands, so handlers bound to a single id can still receive them.
    Bind(wxEVT_MENU, &SourceEditorFrame::onEditCommand, this, kCmdUndo, kCmdSelectLine);
    // All five dialog events share one handler, which tells them apart by event type.
    Bind(wxEVT_FIND, &SourceEditorFrame::onFindDialog, this);
    Bind(wxEVT_FIND_NEXT, &SourceEditorFrame::onFindDialog, this);
    Bind(wxEVT_FIND_REPLACE, &SourceEditorFrame::onFindDialog, this);
    Bind(wxEVT_FIND_REPLACE_ALL, &SourceEditorFrame::onFindDialog, this);
    Bind(wxEVT_FIND_CLOSE, &SourceEditorFrame::onFindDialog, this);
    Bind(wxEVT_CLOSE_WINDOW, &SourceEditorFrame::onCloseWindow, this);
    Bind(wxEVT_TOOL, &SourceEditorFrame::onBuildCommand, this, kCmdCompile, kCmdOpenApi);
    // Save point events travel up from the text controls to their parent windows, so binding here
    // covers pages opened later without a Bind for each.
    Bind(wxEVT_STC_SAVEPOINTLEFT, &SourceEditorFrame::onSavePoint, this);
    Bind(wxEVT_STC_SAVEPOINTREACHED, &SourceEditorFrame::onSavePoint, this);
    Bind(wxEVT_ACTIVATE, &SourceEditorFrame::onActivate, this);
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &SourceEditorFrame::onPageChanged, this);

    robotPanel_.setEditor(this, true);
    updateTitle();
}

// After quit() or onCloseWindow() the notebook is already empty and detached_ is set, so the
// question and the detaching below do nothing. Only a frame deleted directly still has work to do
// here.
SourceEditorFrame::~SourceEditorFrame() {
    // Torn down with pages left (its robot panel went): the text is not lost
    // without a question.
    offerToSavePages(false, nullptr);
    if (findDialog_ != nullptr) findDialog_->Destroy();
    notebook_->DeleteAllPages();
    detachFromPanel();
}

void SourceEditorFrame::detachFromPanel() {
    // Once detached, the panel may go (its robot removed) before this frame
    // is deleted at idle time: it is not touched again.
    if (detached_) return;
    // Set before the call to setEditor, so that anything it triggers in this frame already finds
    // it detached. The test below leaves the panel alone when another editor has since registered
    // with it.
    detached_ = true;
    if (robotPanel_.editor() == this) robotPanel_.setEditor(this, false);
}

// The part of a label after the tab is the accelerator wxWidgets installs, so editing a label can
// change a shortcut. Nothing made here is deleted here: a menu appended to a bar or to another
// menu belongs to it, and SetMenuBar hands the bar to the frame.
void SourceEditorFrame::createMenuBar() {
    auto* file = new wxMenu;
    file->Append(kCmdNew, "&New ..\tCtrl+N");
    file->Append(kCmdOpen, "&Open ..\tCtrl+O");
    file->Append(kCmdSave, "&Save\tCtrl+S");
    file->Append(kCmdSaveAs, "Save &as ..\tCtrl+Shift+S");
    file->Append(kCmdClose, "&Close\tCtrl+W");
    file->AppendSeparator();
    file->Append(kCmdProperties, "Proper&ties ..\tCtrl+I");
    file->AppendSeparator();
    file->Append(kCmdPageSetup, "Print Set&up ..");
    file->Append(kCmdPrintPreview, "Print Pre&view\tCtrl+Shift+P");
    file->Append(kCmdPrint, "&Print ..\tCtrl+P");
    file->AppendSeparator();
    file->Append(kCmdQuit, "&Quit\tCtrl+Q");

    auto* edit = new wxMenu;
    edit->Append(kCmdUndo, "&Undo\tCtrl+Z");
    edit->Append(kCmdRedo, "&Redo\tCtrl+Shift+Z");
    edit->AppendSeparator();
    edit->Append(kCmdCut, "Cu&t\tCtrl+X");
    edit->Append(kCmdCopy, "&Copy\tCtrl+C");
    edit->Append(kCmdPaste, "&Paste\tCtrl+V");
    edit->Append(kCmdClear, "&Delete\tDel");
    edit->AppendSeparator();
    edit->Append(kCmdFind, "&Find\tCtrl+F");
    edit->Append(kCmdFindNext, "Find &next\tF3");
    edit->Append(kCmdReplace, "&Replace\tCtrl+H");
    edit->Append(kCmdReplaceAgain, "Replace &again\tShift+F4");
    edit->AppendSeparator();
    edit->Append(kCmdBraceMatch, "&Match brace\tCtrl+M");
    edit->Append(kCmdGoto, "&Goto\tCtrl+G");
    edit->AppendSeparator();
    edit->Append(kCmdIndentIncrease, "&Indent increase\tTab");
    edit->Append(kCmdIndentReduce, "I&ndent reduce\tBksp");
    edit->AppendSeparator();
    edit->Append(kCmdSelectAll, "&Select all\tCtrl+A");
    edit->Append(kCmdSelectLine, "Select &line\tCtrl+L");

    auto* languages = new wxMenu;
    // The id is the first language id plus the table row, so row 3 gets kCmdHilightFirst + 3.
    // Reordering the table changes which id stands for which language; isPageCommand accepts
    // exactly these kLanguageCount ids.
    for (int row = 0; row < kLanguageCount; ++row)
        languages->Append(kCmdHilightFirst + row, wxString::FromUTF8(languageTable()[row].name));
    auto* codePages = new wxMenu;
    codePages->Append(kCmdCharsetAnsi, "&ANSI (Windows)");
    codePages->Append(kCmdCharsetMac, "&MAC (Macintosh)");
    auto* view = new wxMenu;
    view->Append(kCmdHilightLanguage, "&Hilight language ..", languages);
    view->AppendSeparator();
    view->AppendCheckItem(kCmdFoldToggle, "&Toggle current fold\tCtrl+T");
    view->AppendCheckItem(kCmdOverType, "&Overwrite mode\tIns");
    view->AppendCheckItem(kCmdWrapMode, "&Wrap mode\tCtrl+U");
    view->AppendSeparator();
    view->AppendCheckItem(kCmdDisplayEol, "Show line &endings");
    view->AppendCheckItem(kCmdIndentGuide, "Show &indent guides");
    view->AppendCheckItem(kCmdLineNumbers, "Show line &numbers");
    view->AppendCheckItem(kCmdLongLineOn, "Show &long line marker");
    view->AppendCheckItem(kCmdWhiteSpace, "Show white&space");
    view->AppendSeparator();
    view->Append(kCmdCharset, "Use &code page of ..", codePages);

    auto* changeCase = new wxMenu;
    changeCase->Append(kCmdChangeUpper, "&Upper case");
    changeCase->Append(kCmdChangeLower, "&Lower case");
    auto* lineEndings = new wxMenu;
    lineEndings->Append(kCmdConvertCR, "CR (&Linux)");
    lineEndings->Append(kCmdConvertCRLF, "CR+LF (&Windows)");
    lineEndings->Append(kCmdConvertLF, "LF (&Macintosh)");
    auto* extra = new wxMenu;
    extra->AppendCheckItem(kCmdReadOnly, "&Readonly mode");
    extra->AppendSeparator();
    extra->Append(kCmdChangeCase, "Change &case to ..", changeCase);
    extra->AppendSeparator();
    extra->Append(kCmdConvertEol, "Convert line &endings to ..", lineEndings);

    auto* window = new wxMenu;
    window->Append(kCmdWindowPrevious, "&Previous\tCtrl+Shift+Tab");
    window->Append(kCmdWindowNext, "&Next\tCtrl+Tab");

    auto* help = new wxMenu;
    help->Append(kCmdAbout, "&About ..\tShift+F1");

    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(view, "&View");
    bar->Append(extra, "E&xtra");
    bar->Append(window, "&Window");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
}

void SourceEditorFrame::createToolBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_DOCKABLE);
    // The bitmap size has to be set before tools are added, and Realize() has to follow the last
    // of them, or the bar is not laid out with its tools.
    bar->SetToolBitmapSize(wxSize(22, 22));
    bar->AddTool(kCmdCompile, "Compile", icon(15), "Compile Source Code");
    bar->AddTool(kCmdLink, "Link", icon(16), "Create one binary");
    bar->AddTool(kCmdUpload, "Upload", icon(17), "Download the binary to the Robot");
    bar->AddSeparator();
    bar->AddTool(kCmdOpenApi, "Open LeJos Api", icon(18), "Open the LeJos API in a external Browser");
    bar->Realize();
}

void SourceEditorFrame::createPanes() {
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    notebook_ = new wxNotebook(splitter_, wxID_ANY);
    buildLog_ = new BuildLogPanel(splitter_);
    notebook_->Show();
    buildLog_->Show();
    splitter_->Show();
    // The notebook gets three quarters of the height: a 550 pixel high frame puts the sash at 550
    // * 3 / 4 = 412. The multiplication must come first, since 3 / 4 alone is 0 in integers.
    splitter_->SplitHorizontally(notebook_, buildLog_, GetSize().y * 3 / 4);
    // A minimum above zero keeps the user from dragging the sash to an edge, which would unsplit
    // the window and hide a pane.
    splitter_->SetMinimumPaneSize(20);
    // The text is what grows with the window; the log keeps its height.
    splitter_->SetSashGravity(1.0);
    // Both handlers capture this frame. The log panel is a child of the splitter, itself a child
    // of the frame, so it does not outlive what they point to.
    buildLog_->setSourceLineHandler([this](const wxString& path, int line) { showSourceLine(path, line); });
    buildLog_->setFinishedHandler([this] { markBuildErrors(); });
}

// Gives different spellings of one file the same string, as findPage and markErrorLines need.
// Environment variables, ~, dots and shortcuts are resolved, and a relative path is taken from the
// working directory: in /home/src, "a/../B.java" becomes "/home/src/B.java". Letter case is left
// alone, so names differing only in case stay different.
wxString SourceEditorFrame::normalisedPath(const wxString& path) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                   wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    return name.GetFullPath();
}

// Adds and selects a new page without looking for one that already shows the file; a caller that
// wants to reuse a page asks findPage first, as showSourceLine does. Returns null when the file
// does not exist or is binary.
SourceEdit* SourceEditorFrame::openSourceFile(const wxString& path) {
    const wxString normalised = normalisedPath(path);
    if (!wxFileName::FileExists(normalised)) return nullptr;
    std::string text;
    TextEncoding encoding = TextEncoding::Utf8;
    // Only a file that was read and found binary is refused. One that could not be read goes on to
    // loadFile and gets a page that stays empty under its name.
    if (SourceEdit::readSource(normalised, text, encoding) && encoding == TextEncoding::Binary) {
        // Shown as text and saved, its bytes would be lost.
        showNotice(normalised.utf8_string() + "\nis not a text file; it was not opened.", "Open file",
                   wxICON_EXCLAMATION);
        return nullptr;
    }
    // The notebook is the parent window and deletes the page; the pointer returned to callers is
    // valid only while the page is open.
    auto* edit = new SourceEdit(notebook_);
    edit->loadFile(normalised);
    notebook_->AddPage(edit, pageTitle(*edit), true);
    RecoveryCopy recovered;
    // Recovered text goes in after loadFile, because loading empties the undo history: this way
    // one undo step leads back to what is on disk. The stored copy is discarded only once its text
    // is in the page. The tab was titled before this, so it is titled again to show the change
    // mark.
    if (RecoveredPages::take(normalised.utf8_string(), recovered)) {
        edit->restoreText(recovered.content);
        RecoveryFolder::discard(recovered);
        updatePageTitle(*edit);
    }
    edit->SetFocus();
    updateTitle();
    return edit;
}

// The tab drops folder and extension: "/src/Main.java" reads "Main", or "*Main" while modified.
// The window title made by updateTitle keeps the extension.
wxString SourceEditorFrame::pageTitle(const SourceEdit& edit) {
    const wxString name = wxFileName(edit.fileName()).GetName();
    return edit.modified() ? "*" + name : name;
}

void SourceEditorFrame::updatePageTitle(SourceEdit& edit) {
    const int page = notebook_->FindPage(&edit);
    // A page can raise save point events before it is in the notebook, as openSourceFile loads the
    // text before AddPage. Those are ignored, since AddPage is given the right title anyway.
    if (page == wxNOT_FOUND) return;
    const wxString title = pageTitle(edit);
    if (notebook_->GetPageText(static_cast<std::size_t>(page)) != title)
        notebook_->SetPageText(static_cast<std::size_t>(page), title);
}

void SourceEditorFrame::updateTitle() {
    // After detaching, the panel and its robot may be gone, and the next line would read them.
    if (detached_) return;
    const wxString robot = wxString::FromUTF8(robotPanel_.robot().settings().name);
    const SourceEdit* edit = currentEdit();
    const wxString file = edit != nullptr ? wxFileName(edit->fileName()).GetFullName() : baseTitle_;
    // With page Main.java and a robot named Rover the title is both names joined by the dash. A
    // robot without a name leaves just the file, and with no page open the base title takes the
    // file's place.
    const wxString title = robot.empty() ? file : file + " " + kTitleDash + " " + robot;
    if (GetTitle() != title) SetTitle(title);
}

void SourceEditorFrame::onSavePoint(wxStyledTextEvent& event) {
    event.Skip();
    // The cast filters out events from other styled text controls that reach the frame.
    if (auto* edit = dynamic_cast<SourceEdit*>(event.GetEventObject())) updatePageTitle(*edit);
}

void SourceEditorFrame::onPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // Page events also travel up from books nested inside a page; only a change in this notebook
    // concerns the title.
    if (event.GetEventObject() == notebook_) updateTitle();
}

void SourceEditorFrame::onActivate(wxActivateEvent& event) {
    event.Skip();
    // The robot may have been renamed meanwhile.
    if (event.GetActive()) updateTitle();
}

// Tries the current page's folder, then the project file's, then the robot's program sources in
// their order, and takes the first that still exists. A page without a name yields an empty folder
// and falls through. An empty result means no starting folder.
wxString SourceEditorFrame::dialogFolder() const {
    if (const SourceEdit* edit = currentEdit()) {
        const wxString folder = wxFileName(edit->fileName()).GetPath();
        if (!folder.empty() && wxFileName::DirExists(folder)) return folder;
    }
    const std::string project = robotPanel_.controller().filePath();
    if (!project.empty()) {
        const wxString folder = wxFileName(wxString::FromUTF8(project)).GetPath();
        if (!folder.empty() && wxFileName::DirExists(folder)) return folder;
    }
    for (const std::string& source : robotPanel_.robot().settings().programSources) {
        const wxString folder = wxFileName(wxString::FromUTF8(source)).GetPath();
        if (!folder.empty() && wxFileName::DirExists(folder)) return folder;
    }
    return wxEmptyString;
}

bool SourceEditorFrame::choosePath(const std::string& title, long style, std::string& path) {
    // The chooser starts in that folder.
    const wxString folder = dialogFolder();
    // path carries the starting folder in and the chosen file out. The trailing separator marks it
    // as a folder: without it, "/home/src" would read as a file src in /home.
    path = folder.empty() ? std::string() : (folder + wxFileName::GetPathSeparator()).utf8_string();
    const bool chosen = UserPrompts::current().choosePath(this, title, kAnyFile, style, path);
    // After a cancel, path may still hold the starting folder, which must not pass for a choice.
    if (!chosen) path.clear();
    return chosen;
}

SourceEdit* SourceEditorFrame::currentEdit() const {
    const int page = notebook_->GetSelection();
    if (page == wxNOT_FOUND) return nullptr;
    return dynamic_cast<SourceEdit*>(notebook_->GetPage(static_cast<std::size_t>(page)));
}

// The comparison is exact, so path has to come from normalisedPath(). If several pages show the
// file, the leftmost is returned.
SourceEdit* SourceEditorFrame::findPage(const wxString& path) const {
    for (std::size_t page = 0; page < notebook_->GetPageCount(); ++page) {
        auto* edit = dynamic_cast<SourceEdit*>(notebook_->GetPage(page));
        if (edit != nullptr && edit->fileName() == path) return edit;
    }
    return nullptr;
}

void SourceEditorFrame::showNotice(const std::string& text, const std::string& caption, long icon) {
    UserPrompts::current().showNotice(this, text, caption, icon);
}

void SourceEditorFrame::addToSimulation(const wxString& path) {
    Robot& robot = robotPanel_.robot();
    const std::vector<std::string>& sources = robot.settings().programSources;
    const std::string source = path.utf8_string();
    // A source already listed is not asked about again. The match is on the exact UTF-8 string.
    if (std::find(sources.begin(), sources.end(), source) != sources.end()) return;
    // The last argument leaves out the Cancel choice, and anything but Yes leaves the project
    // unchanged.
    if (UserPrompts::current().ask(this, "Would you like to add this file to the Simulation?", "Add to Simulation",
                                   false) != Answer::Yes)
        return;
    // A change of the project, made as the robot windows make theirs.
    robotPanel_.controller().editRobotSettings(
        robot, [&source](RobotSettings& settings) { settings.programSources.push_back(source); });
}

void SourceEditorFrame::onNewFile(wxCommandEvent&) {
    std::string chosen;
    // wxFD_OPEN without wxFD_FILE_MUST_EXIST also accepts a name that does not exist yet, which is
    // the usual case here. A name that is taken gets its own question below.
    if (!choosePath("New File Name", wxFD_OPEN, chosen)) return;
    const wxString path = wxString::FromUTF8(chosen);
    enterFolderOf(path);
    if (wxFileName::FileExists(path)) {
        if (UserPrompts::current().ask(this, "File Exists!\n Would you like to open it?", "Add to Simulation",
                                       false) != Answer::Yes)
            return;
    } else {
        wxFile file;
        // With overwriting off, Create fails if the file has appeared since the test above, so
        // existing contents are not emptied. The file object closes at the end of this block,
        // before openSourceFile reads the new file.
        if (!file.Create(path, false)) {
            showNotice("The file could not be created.", "New File Name", wxICON_EXCLAMATION);
            return;
        }
    }
    addToSimulation(path);
    openSourceFile(path);
}

void SourceEditorFrame::onOpenFile(wxCommandEvent&) {
    std::string chosen;
    if (!choosePath("Open file", wxFD_OPEN | wxFD_FILE_MUST_EXIST, chosen)) return;
    const wxString path = wxString::FromUTF8(chosen);
    enterFolderOf(path);
    // Opening comes first here, so a file that was refused is not offered to the simulation.
    if (openSourceFile(path) == nullptr) return;
    addToSimulation(path);
}

void SourceEditorFrame::onSave(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    // saveFile() also returns true when nothing needed writing, so this case has to be told apart
    // beforehand.
    if (!edit->modified()) {
        showNotice("There is nothing to save!", "Save file", wxICON_EXCLAMATION);
        return;
    }
    // A cancelled name question leaves the page modified without a word.
    const bool named = !edit->fileName().empty();
    if (!edit->saveFile() && named) showNotice("Text could not be saved!", "Save file", wxICON_EXCLAMATION);
}

void SourceEditorFrame::onSaveAs(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    std::string chosen;
    if (!choosePath("Save file", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, chosen)) return;
    // The path becomes the page's file name, so it must have the normalised form that later
    // lookups compare with.
    const wxString path = normalisedPath(wxString::FromUTF8(chosen));
    if (!edit->saveFileAs(path)) {
        showNotice("Text could not be saved!", "Save file", wxICON_EXCLAMATION);
        return;
    }
    // The page is the new file now.
    updatePageTitle(*edit);
    updateTitle();
    addToSimulation(path);
}

// Acts on the selected page only. Returns true when the page was closed or there was none, and
// false when the user cancelled or the text is still unsaved, which tells quit() to stop.
bool SourceEditorFrame::closePage() {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return true;
    if (edit->modified()) {
        const Answer answer =
            UserPrompts::current().ask(this, "Text is not saved, save before closing?", "Close", true);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) {
            edit->saveFile();
            // Testing the page rather than the result of saveFile() covers a failed write and a
            // cancelled name question alike: in both the text exists only in the page, so it stays
            // open.
            if (edit->modified()) {
                showNotice("Text could not be saved!", "Close abort", wxICON_EXCLAMATION);
                return false;
            }
        }
    }
    // From here the text is thrown away, so these lines must stay after the question and the save.
    // They leave the page nameless, empty and unmodified before it is deleted.
    edit->setFileName(wxEmptyString);
    edit->ClearAll();
    edit->SetSavePoint();
    notebook_->DeletePage(static_cast<std::size_t>(notebook_->GetSelection()));
    updateTitle();
    return true;
}

// Closes pages one by one, starting with the selected one. If the user cancels at the third page,
// the first two are already gone, unlike onCloseWindow, which asks about all of them before
// deleting any.
void SourceEditorFrame::quit() {
    // Counted once, since closePage() shrinks the notebook while the loop runs.
    const std::size_t pages = notebook_->GetPageCount();
    // Cancel, or a page whose text could not be saved, keeps the frame open.
    for (std::size_t page = 0; page < pages; ++page)
        if (!closePage()) return;
    // closePage() also returns true when no page is selected, so the loop ending does not prove
    // that the notebook is empty.
    if (notebook_->GetPageCount() > 0) return;
    detachFromPanel();
    Destroy();
}

// Asks about modified pages in tab order and saves those answered Yes, leaving all of them open
// for the caller to delete. False means that closing must stop. A null parent, as the destructor
// passes, gives dialogs without an owner window and leaves the selection alone.
bool SourceEditorFrame::offerToSavePages(bool allowCancel, wxWindow* parent) {
    UserPrompts& prompts = UserPrompts::current();
    for (std::size_t page = 0; page < notebook_->GetPageCount(); ++page) {
        auto* edit = dynamic_cast<SourceEdit*>(notebook_->GetPage(page));
        if (edit == nullptr || !edit->modified()) continue;
        // Brings the page forward so that the user sees the text the question is about.
        if (parent != nullptr) notebook_->SetSelection(page);
        const wxString name = edit->fileName().empty() ? wxString("(no name)") : edit->fileName();
        const Answer answer = prompts.ask(parent, "Text is not saved, save before closing?\n" + name.utf8_string(),
                                          "Close", allowCancel);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::No) continue;
        edit->saveFile();
        if (edit->modified()) {
            prompts.showNotice(parent, "Text could not be saved!", "Close abort", wxICON_EXCLAMATION);
            // Without Cancel the window is going in any case: a failed save is then only reported,
            // and the loop moves on so that the other pages still get their question.
            if (allowCancel) return false;
        }
    }
    return true;
}

void SourceEditorFrame::onCloseWindow(wxCloseEvent& event) {
    // CanVeto() is false when the close is forced. The question then has no Cancel, and the window
    // goes whatever the result.
    if (!offerToSavePages(event.CanVeto(), this) && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Answered: what is left is discarded.
    notebook_->DeleteAllPages();
    detachFromPanel();
    Destroy();
}

void SourceEditorFrame::onClosePage(wxCommandEvent&) { closePage(); }
void SourceEditorFrame::onQuit(wxCommandEvent&) { quit(); }

void SourceEditorFrame::onProperties(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    EditorPropertiesDialog dialog(this, *edit);
    dialog.ShowModal();
}

void SourceEditorFrame::onPageSetup(wxCommandEvent&) {
    PrintState& state = PrintState::shared();
    // The page setup data holds its own copy of the printer settings. They are copied in before
    // the dialog and back out after it, so preview, which reads printData, sees what was chosen
    // here.
    state.pageSetup.SetPrintData(state.printData);
    wxPageSetupDialog dialog(this, &state.pageSetup);
    dialog.ShowModal();
    // Confirmed or not, the dialog's values are kept.
    state.pageSetup = dialog.GetPageSetupDialogData();
    state.printData = state.pageSetup.GetPrintData();
}

void SourceEditorFrame::onPrintPreview(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    wxPrintDialogData data(PrintState::shared().printData);
    // wxPrintPreview needs two printouts, one to draw on screen and one to print from the preview
    // window. It owns both, so deleting it on failure frees them as well.
    auto* preview = new wxPrintPreview(new SourcePrintout(*edit), new SourcePrintout(*edit), &data);
    if (!preview->IsOk()) {
        delete preview;
        showNotice("There was a problem with previewing.\n                         Perhaps your current printer is "
                   "not correctly?",
                   "Previewing", wxICON_NONE);
        return;
    }
    const wxRect frame = GetRect();
    // GetFromWindow gives wxNOT_FOUND when the frame lies on no display; display 0 stands in then.
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                              .GetGeometry();
    const wxPoint position(frame.x + 16, frame.y + 16);
    // Limits the size to the room right of and below the position. For a 750 wide frame at x = 400
    // on a 1024 wide screen, position.x is 416 and the width is min(750, 1024 - 416) = 608.
    const wxSize size(std::min(frame.width, screen.width - position.x), std::min(frame.height, screen.height - position.y));
    auto* previewFrame = new wxPreviewFrame(preview, this, "Print Preview", position, size);
    previewFrame->Centre(wxBOTH);
    // wxWidgets requires Initialize() before Show(): it creates the canvas and the control bar.
    // The preview frame owns the preview from here on.
    previewFrame->Initialize();
    previewFrame->Show();
}

void SourceEditorFrame::onPrint(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    printSource(this, *edit, true);
}

void SourceEditorFrame::onAbout(wxCommandEvent&) {
    showNotice(kAboutText, "About ..", wxICON_INFORMATION);
}

void SourceEditorFrame::onEditCommand(wxCommandEvent& event) {
    if (!isPageCommand(event.GetId())) {
        event.Skip();
        return;
    }
    if (SourceEdit* edit = currentEdit()) edit->runCommand(event.GetId());
}

// A dialog is either find or replace from its creation on. One of the wanted kind is raised; the
// other kind is destroyed and a new one made, so Ctrl+H while Find is open swaps the dialogs and
// at most one is kept.
void SourceEditorFrame::openFindDialog(int style) {
    if (findDialog_ != nullptr) {
        const bool replace = (findDialog_->GetWindowStyle() & wxFR_REPLACEDIALOG) != 0;
        if (replace == ((style & wxFR_REPLACEDIALOG) != 0)) {
            findDialog_->Raise();
            return;
        }
        findDialog_->Destroy();
    }
    findDialog_ = new wxFindReplaceDialog(this, &findData_, (style & wxFR_REPLACEDIALOG) ? "Replace" : "Find", style);
    findDialog_->Show();
}

void SourceEditorFrame::findAgain(bool replace) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    const wxString text = findData_.GetFindString();
    const int flags = searchFlags(findData_.GetFlags());
    // The direction counts only for a plain find; replaceNext takes none.
    const bool found = replace ? edit->replaceNext(text, findData_.GetReplaceString(), flags)
                               : edit->findNext(text, flags, (findData_.GetFlags() & wxFR_DOWN) != 0);
    if (!found) showNotice("\"" + text.utf8_string() + "\" was not found.", "Find", wxICON_INFORMATION);
}

void SourceEditorFrame::onFind(wxCommandEvent&) {
    if (currentEdit() != nullptr) openFindDialog(0);
}

void SourceEditorFrame::onReplace(wxCommandEvent&) {
    if (currentEdit() != nullptr) openFindDialog(wxFR_REPLACEDIALOG);
}

void SourceEditorFrame::onFindNext(wxCommandEvent&) {
    if (currentEdit() == nullptr) return;
    // With nothing searched for yet there is nothing to repeat, so the dialog opens instead.
    if (findData_.GetFindString().empty()) {
        openFindDialog(0);
        return;
    }
    findAgain(false);
}

void SourceEditorFrame::onReplaceAgain(wxCommandEvent&) {
    if (currentEdit() == nullptr) return;
    if (findData_.GetFindString().empty()) {
        openFindDialog(wxFR_REPLACEDIALOG);
        return;
    }
    findAgain(true);
}

void SourceEditorFrame::onFindDialog(wxFindDialogEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND_CLOSE) {
        // The pointer is cleared along with the dialog, since openFindDialog takes a non-null one
        // for a dialog it can raise.
        if (findDialog_ != nullptr) findDialog_->Destroy();
        findDialog_ = nullptr;
        return;
    }
    // Kept so that the Find next and Replace again commands repeat this search, even after the
    // dialog is closed.
    findData_.SetFindString(event.GetFindString());
    findData_.SetReplaceString(event.GetReplaceString());
    findData_.SetFlags(event.GetFlags());
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    if (type == wxEVT_FIND_REPLACE_ALL) {
        const int replaced = edit->replaceAll(event.GetFindString(), event.GetReplaceString(),
                                              searchFlags(event.GetFlags()));
        if (replaced == 0)
            showNotice("\"" + event.GetFindString().utf8_string() + "\" was not found.", "Find", wxICON_INFORMATION);
        return;
    }
    // First find and find next are treated alike; only the Replace button replaces.
    findAgain(type == wxEVT_FIND_REPLACE);
}

void SourceEditorFrame::onGoto(wxCommandEvent&) {
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    // The control counts lines from 0, the user and gotoLine from 1: a caret on line index 41
    // offers 42. Even an empty text has one line, so the range from 1 is never empty.
    long line = edit->GetCurrentLine() + 1;
    if (UserPrompts::current().chooseNumber(this, "Line number:", "Goto line", 1, edit->GetLineCount(), line))
        edit->gotoLine(static_cast<int>(line));
}

void SourceEditorFrame::onWindowPage(wxCommandEvent& event) {
    // AdvanceSelection wraps around at either end, so a single page would only be advanced to
    // itself.
    if (notebook_->GetPageCount() > 1) notebook_->AdvanceSelection(event.GetId() == kCmdWindowNext);
}

// Called by the build log for a source location, with a 1-based line. An open page is reused,
// which keeps its unsaved changes in view; otherwise the file is opened, and nothing happens if
// that fails.
void SourceEditorFrame::showSourceLine(const wxString& path, int line) {
    const wxString normalised = normalisedPath(path);
    SourceEdit* edit = findPage(normalised);
    if (edit != nullptr) {
        notebook_->SetSelection(static_cast<std::size_t>(notebook_->FindPage(edit)));
    } else {
        edit = openSourceFile(normalised);
        if (edit == nullptr) return;
    }
    edit->gotoLine(line);
}

void SourceEditorFrame::markErrorLines(const std::vector<ErrorLine>& lines) {
    for (const ErrorLine& error : lines) {
        const wxString normalised = normalisedPath(error.path);
        for (std::size_t page = 0; page < notebook_->GetPageCount(); ++page) {
            auto* edit = dynamic_cast<SourceEdit*>(notebook_->GetPage(page));
            if (edit != nullptr && edit->fileName() == normalised) edit->markErrorLine(error.line - 1);
        }
    }
}

// Runs when the log panel reports a finished build, through the handler set in createPanes.
void SourceEditorFrame::markBuildErrors() {
    std::vector<ErrorLine> lines;
    for (const BuildLogPanel::SourceLocation& location : buildLog_->sourceLocations())
        lines.push_back({location.path, location.line});
    markErrorLines(lines);
}

void SourceEditorFrame::onBuildCommand(wxCommandEvent& event) {
    // Handled ahead of the page test, because the documentation can be opened with no page at all.
    if (event.GetId() == kCmdOpenApi) {
        openApiDocumentation();
        return;
    }
    SourceEdit* edit = currentEdit();
    if (edit == nullptr) return;
    switch (event.GetId()) {
    case kCmdCompile:
        // The compiler reads the file, not the page: what is shown is saved first.
        if (buildLog_->idle() && edit->modified() && !edit->saveFile()) {
            buildLog_->clear();
            buildLog_->append("Compile: not started, " + edit->fileName() + " could not be saved.");
            showNotice("Text could not be saved!\nNothing was compiled.", "Compile", wxICON_EXCLAMATION);
            break;
        }
        // Marks stay until the next compile that really starts.
        if (buildLog_->idle()) clearErrorMarkers();
        compileSource(*buildLog_, edit->fileName());
        break;
    case kCmdLink:
        linkSource(*buildLog_, edit->fileName());
        break;
    case kCmdUpload:
        uploadProgram(*buildLog_, robotPanel_, edit->fileName());
        break;
    default:
        break;
    }
}

// Clears every page and not just the current one, because the last build may have marked lines in
// other open files.
void SourceEditorFrame::clearErrorMarkers() {
    for (std::size_t page = 0; page < notebook_->GetPageCount(); ++page)
        if (auto* edit = dynamic_cast<SourceEdit*>(notebook_->GetPage(page))) edit->clearErrorMarkers();
}

}  // namespace vandu
