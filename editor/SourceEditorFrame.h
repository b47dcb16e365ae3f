#pragma once

#include <wx/bookctrl.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <string>
#include <vector>

class wxNotebook;
class wxSplitterWindow;

namespace vandu {

class BuildLogPanel;
class RobotPanel;
class SourceEdit;

// A robot's source editor: a notebook of SourceEdit pages, one per open
// file, with file, edit, view and printing menus and the build tool bar
// above the build log. Files the user creates or opens here can join the
// robot's program sources. Registers with its robot panel while it lives;
// the panel destroys it when the panel goes. GUI thread only.
class SourceEditorFrame : public wxFrame {
public:
    // Help > About: what the editor is, and the VANDU it belongs to.
    static constexpr const char* kAboutText =
        "VANDU source editor, part of VANDU " VANDU_VERSION "\n\n"
        "Edits, compiles and links the Java programs of a robot and uploads them into it.";

    SourceEditorFrame(const wxString& title, RobotPanel& panel);
    ~SourceEditorFrame() override;
    SourceEditorFrame(const SourceEditorFrame&) = delete;
    SourceEditorFrame& operator=(const SourceEditorFrame&) = delete;

    // Opens the file at path in a new page and selects it; nothing when no
    // file is there. The page, or null.
    SourceEdit* openSourceFile(const wxString& path);
    // The selected page's editor, or null without pages.
    SourceEdit* currentEdit() const;
    wxNotebook* notebook() const { return notebook_; }
    wxSplitterWindow* splitter() const { return splitter_; }
    BuildLogPanel* buildLog() const { return buildLog_; }
    RobotPanel& robotPanel() const { return robotPanel_; }

    // Closes the selected page, asking to save it when modified; false when
    // it stays open (cancelled, or it could not be saved).
    bool closePage();
    // Closes every page as closePage does, then the frame when none is left;
    // Cancel stops it.
    void quit();
    // A page's tab title: its file's name, "*" first while modified.
    static wxString pageTitle(const SourceEdit& edit);
    // Where the file dialogs start: the current page's folder, else the
    // project's, else that of the robot's first source; empty for none.
    wxString dialogFolder() const;

    // Shows a source line named by the build log: selects the file's page,
    // opening it when needed, and puts the caret on the 1-based line.
    void showSourceLine(const wxString& path, int line);
    // Marks the lines a build named on the open pages; clearErrorMarkers
    // drops all marks.
    struct ErrorLine {
        wxString path;
        int line;  // 1-based
    };
    void markErrorLines(const std::vector<ErrorLine>& lines);
    void clearErrorMarkers();
    // Marks the lines the build log's last run named.
    void markBuildErrors();

    // The page showing that file (a normalised full path), or null.
    SourceEdit* findPage(const wxString& path) const;
    static wxString normalisedPath(const wxString& path);

private:
    void createMenuBar();
    void createToolBar();
    void createPanes();

    // Offers to save each modified page (Cancel too when allowed); false
    // when the user cancelled or a page that should be saved could not be.
    bool offerToSavePages(bool allowCancel, wxWindow* parent);
    void addToSimulation(const wxString& path);
    void detachFromPanel();
    void showNotice(const std::string& text, const std::string& caption, long icon);
    // A file dialog of the frame, starting in dialogFolder().
    bool choosePath(const std::string& title, long style, std::string& path);
    void updatePageTitle(SourceEdit& edit);
    // "File.java — Robot", or the frame's own title and the robot without pages.
    void updateTitle();
    void onSavePoint(wxStyledTextEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);
    void onActivate(wxActivateEvent& event);

    void onNewFile(wxCommandEvent& event);
    void onOpenFile(wxCommandEvent& event);
    void onSave(wxCommandEvent& event);
    void onSaveAs(wxCommandEvent& event);
    void onClosePage(wxCommandEvent& event);
    void onQuit(wxCommandEvent& event);
    void onProperties(wxCommandEvent& event);
    void onPageSetup(wxCommandEvent& event);
    void onPrintPreview(wxCommandEvent& event);
    void onPrint(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onEditCommand(wxCommandEvent& event);
    void onFind(wxCommandEvent& event);
    void onFindNext(wxCommandEvent& event);
    void onReplace(wxCommandEvent& event);
    void onReplaceAgain(wxCommandEvent& event);
    void onGoto(wxCommandEvent& event);
    void onWindowPage(wxCommandEvent& event);
    void onFindDialog(wxFindDialogEvent& event);
    void onCloseWindow(wxCloseEvent& event);
    void onBuildCommand(wxCommandEvent& event);

    void openFindDialog(int style);
    // Runs the find data's search from the selection; says so when nothing
    // is found.
    void findAgain(bool replace);

    RobotPanel& robotPanel_;
    bool detached_ = false;  // unregistered from robotPanel_, which may be gone
    wxString baseTitle_;
    wxNotebook* notebook_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    BuildLogPanel* buildLog_ = nullptr;
    wxFindReplaceData findData_;
    wxFindReplaceDialog* findDialog_ = nullptr;
};

}  // namespace vandu
