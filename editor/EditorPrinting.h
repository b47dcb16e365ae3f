#pragma once

#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/print.h>

#include <map>
#include <vector>

namespace vandu {

class SourceEdit;

// The printer settings and the page setup every editor frame shares, with
// the toolkit's defaults at first use, for the rest of the run.
struct PrintState {
    wxPrintData printData;
    wxPageSetupDialogData pageSetup;

    static PrintState& shared();
};

// A page's text laid out for the printer: scaled from the screen's to the
// printer's resolution, on the shared paper size inside its margins (a
// margin left at 0 gets kDefaultMargin), under a header line with the file's
// name and "page N of M". The pages are laid out once, so any page can be
// printed or previewed on its own and in any order.
class SourcePrintout : public wxPrintout {
public:
    explicit SourcePrintout(SourceEdit& edit, const wxString& title = wxEmptyString);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    // The text position each page starts at (page 1 first), once laid out.
    const std::vector<int>& pageStarts() const { return pageStarts_; }
    // The header line's two parts for a page.
    wxString headerName() const;
    static wxString headerPage(int page, int pages);

    static constexpr int kDefaultMargin = 15;  // millimetres

private:
    // Scales the DC and works out the page, header and text rectangles;
    // false without a DC.
    bool prepareScale();
    // Formats the text page after page without drawing.
    void layOutPages();
    void drawHeader(wxDC& dc, int page);

    SourceEdit& edit_;
    wxRect pageRect_;
    wxRect printRect_;
    wxRect textRect_;
    int headerHeight_ = 0;
    std::vector<int> pageStarts_;
    bool laidOut_ = false;
};

// Prints the page with the shared printer settings, asking with the print
// dialog first when prompt. Without the dialog, settings in file mode with a
// file name print into that file (PDF). A printer error is told in a
// message; otherwise the shared settings take the printer's. True when it
// printed.
bool printSource(wxWindow* parent, SourceEdit& edit, bool prompt);

// The facts about a page: its file, language, lexer, line endings and
// counts, in a modal dialog with an OK button.
class EditorPropertiesDialog : public wxDialog {
public:
    EditorPropertiesDialog(wxWindow* parent, SourceEdit& edit);

    // The value shown beside a label, empty for an unknown label.
    wxString value(const wxString& label) const;

private:
    std::map<wxString, wxString> values_;
};

}  // namespace vandu
