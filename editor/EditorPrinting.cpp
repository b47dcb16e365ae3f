/*
 * Prints an editor's text, with a header on each page, and shows a dialog of facts about the text.
 * printSource() chooses between writing straight to a file and going through the toolkit's
 * printer; both drive a SourcePrintout. That printout first sets the scale and the rectangles in
 * prepareScale(), then finds the page starts in layOutPages(), and only then draws pages. Paper,
 * margins and printer choices live in the one PrintState, which printSource() updates after a
 * toolkit print run that does not end in an error.
 */
#include "editor/EditorPrinting.h"

#include "editor/SourceEdit.h"
#include "gui/UserPrompts.h"

#include <wx/dcprint.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#include <wx/gtk/print.h>
#endif

namespace vandu {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr const char* kPrintProblem =
    "There was a problem with printing.\n                         Perhaps your current printer is not correctly?";

// Cuts the fraction off rather than rounding: 210 mm at 96 pixels per inch is 20160 / 25.4 =
// 793.7, so 793.
int toPixels(int millimetres, int pixelsPerInch) {
    return static_cast<int>(millimetres * pixelsPerInch / kMillimetresPerInch);
}

// A margin of zero or less counts as not set and becomes the default one.
int marginOr(int millimetres) { return millimetres > 0 ? millimetres : SourcePrintout::kDefaultMargin; }

// The header's height in the scaled units: a line of a 10-point face at
// the screen's resolution.
constexpr int kHeaderFontPixels = 13;
constexpr int kHeaderGap = 8;

}  // namespace

// The state is built on the first call and the same object is returned from then on, so changes
// made through the reference last until the program ends. A paper size is sought in two steps:
// from the paper id, then as A4.
PrintState& PrintState::shared() {
    static PrintState state = [] {
        PrintState made;
        made.pageSetup = wxPageSetupDialogData(made.printData);
        if (made.pageSetup.GetPaperSize().x <= 0 || made.pageSetup.GetPaperSize().y <= 0)
            made.pageSetup.CalculatePaperSizeFromId();
        // Without a paper the toolkit knows, A4: a page of no size holds no text.
        if (made.pageSetup.GetPaperSize().x <= 0 || made.pageSetup.GetPaperSize().y <= 0) {
            made.printData.SetPaperId(wxPAPER_A4);
            // The page setup holds its own copy of the print data, so the A4 choice has to be
            // handed over to it as well.
            made.pageSetup.SetPrintData(made.printData);
            made.pageSetup.SetPaperId(wxPAPER_A4);
            made.pageSetup.SetPaperSize(wxSize(210, 297));
        }
        return made;
    }();
    return state;
}

SourcePrintout::SourcePrintout(SourceEdit& edit, const wxString& title) : wxPrintout(title), edit_(edit) {}

// Makes one drawing unit equal one screen pixel, so that fonts and rectangles can be given in
// screen sizes whatever the device. With a 96 ppi screen, a 600 ppi printer and a DC as large as
// the page, the scale is 600 / 96 = 6.25; a preview DC of half that width gets 3.125. It has to
// run before layout or drawing, since both use the rectangles set here. False when there is no DC
// yet.
bool SourcePrintout::prepareScale() {
    wxDC* dc = GetDC();
    if (dc == nullptr) return false;
    int screenX = 0;
    int screenY = 0;
    GetPPIScreen(&screenX, &screenY);
    // A resolution of 0 would make the scale below a division by zero; the printer's falls back to
    // the screen's for a plain 1:1 ratio.
    if (screenX == 0) {
        screenX = 96;
        screenY = 96;
    }
    int printerX = 0;
    int printerY = 0;
    GetPPIPrinter(&printerX, &printerY);
    if (printerX == 0) {
        printerX = screenX;
        printerY = screenY;
    }
    const wxSize dcSize = dc->GetSize();
    int pageWidth = 0;
    int pageHeight = 0;
    GetPageSizePixels(&pageWidth, &pageHeight);
    if (pageWidth > 0 && pageHeight > 0)
        dc->SetUserScale(static_cast<double>(printerX) * dcSize.x / (static_cast<double>(screenX) * pageWidth),
                         static_cast<double>(printerY) * dcSize.y / (static_cast<double>(screenY) * pageHeight));

    const wxPageSetupDialogData& setup = PrintState::shared().pageSetup;
    const wxSize paper = setup.GetPaperSize();
    pageRect_ = wxRect(0, 0, toPixels(paper.x, screenX), toPixels(paper.y, screenY));
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    // Text to the paper's edge is cut off by most printers.
    const int left = toPixels(marginOr(topLeft.x), screenX);
    const int top = toPixels(marginOr(topLeft.y), screenY);
    const int right = toPixels(marginOr(bottomRight.x), screenX);
    const int bottom = toPixels(marginOr(bottomRight.y), screenY);
    printRect_ = wxRect(left, top, pageRect_.width - left - right, pageRect_.height - top - bottom);
    headerHeight_ = kHeaderFontPixels + kHeaderGap;
    // The text begins below the header: with 13 pixels of font and a gap of 8 it starts 21 units
    // under the top margin and is that much shorter.
    textRect_ = wxRect(printRect_.x, printRect_.y + headerHeight_, printRect_.width,
                       printRect_.height - headerHeight_);
    return true;
}

// Fills pageStarts_ with the text position at which each page begins, by measuring only:
// FormatRange() with false draws nothing and returns where the next page starts. Starts of 0, 1800
// and 3500 would mean three pages, page 2 covering 1800 up to 3500. An empty text gives no pages
// at all. The rectangles from prepareScale() must be current.
void SourcePrintout::layOutPages() {
    pageStarts_.clear();
    laidOut_ = true;
    wxDC* dc = GetDC();
    const int length = edit_.GetLength();
    int position = 0;
    while (position < length) {
        const int next = edit_.FormatRange(false, position, length, dc, dc, textRect_, pageRect_);
        // A page too small for one line would never get further.
        if (next <= position) break;
        pageStarts_.push_back(position);
        position = next;
    }
}

wxString SourcePrintout::headerName() const {
    const wxString name = wxFileName(edit_.fileName()).GetFullName();
    return name.empty() ? wxString("(no name)") : name;
}

wxString SourcePrintout::headerPage(int page, int pages) { return wxString::Format("page %d of %d", page, pages); }

// The page total comes from pageStarts_, so the layout must be done first. The page number is set
// flush right by its measured width. The rule lies 13 + 4 = 17 units down, in the middle of the
// gap above the text.
void SourcePrintout::drawHeader(wxDC& dc, int page) {
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, kHeaderFontPixels)).Family(wxFONTFAMILY_SWISS)));
    dc.SetTextForeground(*wxBLACK);
    const wxString right = headerPage(page, static_cast<int>(pageStarts_.size()));
    const wxSize rightSize = dc.GetTextExtent(right);
    dc.DrawText(headerName(), printRect_.x, printRect_.y);
    dc.DrawText(right, printRect_.x + printRect_.width - rightSize.x, printRect_.y);
    dc.SetPen(*wxBLACK_PEN);
    const int lineY = printRect_.y + kHeaderFontPixels + kHeaderGap / 2;
    dc.DrawLine(printRect_.x, lineY, printRect_.x + printRect_.width, lineY);
}

// Measures afresh at every call, unlike OnPrintPage() and HasPage(), which reuse a finished
// layout. The range stays 0 to 0 when there is no DC or no text.
void SourcePrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    *minPage = 0;
    *maxPage = 0;
    *selPageFrom = 0;
    *selPageTo = 0;
    if (!prepareScale()) return;
    layOutPages();
    const int pages = static_cast<int>(pageStarts_.size());
    if (pages > 0) *minPage = 1;
    *maxPage = pages;
    *selPageFrom = *minPage;
    *selPageTo = *maxPage;
}

bool SourcePrintout::OnPrintPage(int page) {
    // The scale belongs to the DC, and the printout may be given another one between calls, so it
    // is set again for each page; the page starts are kept.
    if (!prepareScale()) return false;
    if (!laidOut_) layOutPages();
    if (page < 1 || page > static_cast<int>(pageStarts_.size())) return false;
    // The page's text starts where the layout put it, whichever page was
    // drawn before.
    wxDC* dc = GetDC();
    drawHeader(*dc, page);
    // The range runs to the end of the text, but drawing stops when textRect_ is full. Page
    // numbers count from 1 and the vector from 0.
    edit_.FormatRange(true, pageStarts_[static_cast<std::size_t>(page - 1)], edit_.GetLength(), dc, dc, textRect_,
                      pageRect_);
    return true;
}

// May be asked before any page was drawn, so it makes the layout itself if a DC is there. Without
// a layout the answer is false for every page.
bool SourcePrintout::HasPage(int page) {
    if (!laidOut_ && prepareScale()) layOutPages();
    return page >= 1 && page <= static_cast<int>(pageStarts_.size());
}

namespace {

#ifdef __WXGTK__
// One printout written into a file through GTK's export: the toolkit's
// printer hands GTK only its real printers when no dialog is shown.
struct ExportJob {
    // The job lives on exportToFile()'s stack and the signal handlers get its address; data is a
    // copy, so the caller's settings stay as they were.
    wxPrintout& printout;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    int firstPage = 1;
    int pages = 0;
    bool failed = false;
};

extern "C" {
static void exportBegin(GtkPrintOperation* operation, GtkPrintContext* context, gpointer user) {
    ExportJob& job = *static_cast<ExportJob*>(user);
    // The order matters from here on: the DC is made from the native data and needs the context in
    // it, and GetPageInfo() further down needs the DC, resolutions and page size already set on
    // the printout.
    static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->SetPrintContext(context);
    job.dc = std::make_unique<wxPrinterDC>(job.data);
    if (!job.dc->IsOk()) {
        job.failed = true;
        gtk_print_operation_cancel(operation);
        return;
    }
    wxPrintout& printout = job.printout;
    printout.SetPPIScreen(wxGetDisplayPPI());
    printout.SetPPIPrinter(job.dc->GetResolution(), job.dc->GetResolution());
    printout.SetDC(job.dc.get());
    int width = 0;
    int height = 0;
    job.dc->GetSize(&width, &height);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    job.dc->GetSizeMM(&width, &height);
    printout.SetPageSizeMM(width, height);
    printout.OnPreparePrinting();
    int minPage = 0;
    int maxPage = 0;
    int from = 0;
    int to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // A range of 1 to 3 gives first page 1 and 3 pages. The 0 to 0 of an empty text gives first
    // page 1 and 0 pages, which exportDraw() takes as nothing to draw.
    job.firstPage = std::max(minPage, 1);
    job.pages = std::max(maxPage - job.firstPage + 1, 0);
    printout.OnBeginPrinting();
    // An empty text still gives its one blank page.
    gtk_print_operation_set_n_pages(operation, std::max(job.pages, 1));
}

// GTK counts pages from 0 and the printout from firstPage, so page 0 is number 1 here. The
// document is opened with the first page and closed with the last one; a refused opening marks the
// job failed, and later pages are then skipped.
static void exportDraw(GtkPrintOperation*, GtkPrintContext*, gint page, gpointer user) {
    ExportJob& job = *static_cast<ExportJob*>(user);
    if (job.failed || job.pages == 0) return;
    wxPrintout& printout = job.printout;
    if (page == 0 && !printout.OnBeginDocument(job.firstPage, job.firstPage + job.pages - 1)) {
        job.failed = true;
        return;
    }
    const int number = job.firstPage + page;
    if (printout.HasPage(number)) {
        job.dc->StartPage();
        printout.OnPrintPage(number);
        job.dc->EndPage();
    }
    if (page == job.pages - 1) printout.OnEndDocument();
}

static void exportEnd(GtkPrintOperation*, GtkPrintContext*, gpointer user) {
    static_cast<ExportJob*>(user)->printout.OnEndPrinting();
}
}

bool exportToFile(wxPrintout& printout, const wxPrintData& settings, const wxString& path) {
    ExportJob job{printout, settings, nullptr};
    // Carries the toolkit's settings over into the GTK ones, which are read just below for
    // orientation and paper.
    job.data.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData());
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, native->GetPrintConfig());
    GtkPageSetup* pageSetup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(pageSetup, gtk_print_settings_get_orientation(native->GetPrintConfig()));
    // The paper size is handed over as a copy that has to be freed here; it is null when the
    // settings name none, and GTK's default paper stays.
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(native->GetPrintConfig())) {
        gtk_page_setup_set_paper_size_and_default_margins(pageSetup, paper);
        gtk_paper_size_free(paper);
    }
    gtk_print_operation_set_default_page_setup(operation, pageSetup);
    // The operation keeps its own reference to the page setup, so this one can go.
    g_object_unref(pageSetup);
    gtk_print_operation_set_export_filename(operation, path.utf8_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(exportBegin), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(exportDraw), &job);
    g_signal_connect(operation, "end-print", G_CALLBACK(exportEnd), &job);
    GError* error = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    if (error != nullptr) g_error_free(error);
    g_object_unref(operation);
    // The context was the operation's and must not stay behind in the native data.
    native->SetPrintContext(nullptr);
    // A document refused in exportDraw() does not cancel the operation, so GTK's result alone
    // would not show it.
    return result == GTK_PRINT_OPERATION_RESULT_APPLY && !job.failed;
}
#else
// The path goes unused: the caller took it from these same settings, which the printer gets whole.
bool exportToFile(wxPrintout& printout, const wxPrintData& settings, const wxString&) {
    wxPrintDialogData dialogData(settings);
    wxPrinter printer(&dialogData);
    return printer.Print(nullptr, &printout, false);
}
#endif

}  // namespace

// Without a prompt, settings that print to a named file are written there directly. Otherwise the
// toolkit's printer does the work, with its dialog if prompt is set. True only when the printing
// went through.
bool printSource(wxWindow* parent, SourceEdit& edit, bool prompt) {
    PrintState& state = PrintState::shared();
    const wxString file = state.printData.GetFilename();
    if (!prompt && state.printData.GetPrintMode() == wxPRINT_MODE_FILE && !file.empty()) {
        SourcePrintout printout(edit);
        if (exportToFile(printout, state.printData, file)) return true;
        UserPrompts::current().showNotice(
            parent, kPrintProblem, "Previewing", wxICON_NONE);
        return false;
    }
    wxPrintDialogData dialogData(state.printData);
    wxPrinter printer(&dialogData);
    SourcePrintout printout(edit);
    if (!printer.Print(parent, &printout, prompt)) {
        if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
            UserPrompts::current().showNotice(
                parent, kPrintProblem, "Previewing", wxICON_NONE);
            return false;
        }
        // Print() also returns false when the user cancels; that brings no notice, and the
        // dialog's settings are still kept for next time.
        state.printData = printer.GetPrintDialogData().GetPrintData();
        return false;
    }
    state.printData = printer.GetPrintDialogData().GetPrintData();
    return true;
}

EditorPropertiesDialog::EditorPropertiesDialog(wxWindow* parent, SourceEdit& edit)
    : wxDialog(parent, wxID_ANY, "Properties", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Adds label and value pairs as a two-column grid and records each pair in values_, where
    // value() finds it. A label used twice would leave only its later value there.
    const auto addRows = [this](wxSizer* sizer, wxWindow* parentWindow,
                                std::initializer_list<std::pair<wxString, wxString>> rows) {
        auto* grid = new wxFlexGridSizer(2, 4, 12);
        grid->AddGrowableCol(1);
        for (const auto& [label, value] : rows) {
            values_[label] = value;
            grid->Add(new wxStaticText(parentWindow, wxID_ANY, label));
            grid->Add(new wxStaticText(parentWindow, wxID_ANY, value), 0, wxEXPAND);
        }
        sizer->Add(grid, 0, wxEXPAND | wxALL, 6);
    };

    addRows(top, this, {{"Full filename", edit.fileName()}});

    wxString lineEndings;
    switch (edit.GetEOLMode()) {
    case wxSTC_EOL_CRLF:
        lineEndings = "CRLF (Windows)";
        break;
    case wxSTC_EOL_CR:
        lineEndings = "CR (Unix)";
        break;
    default:
        lineEndings = "CR (Macintosh)";
        break;
    }
    auto* information = new wxStaticBoxSizer(wxVERTICAL, this, "Informations");
    addRows(information, information->GetStaticBox(),
            {{"Language", edit.language() != nullptr ? wxString::FromUTF8(edit.language()->name) : wxString()},
             {"Lexer-ID: ", wxString::Format("%d", edit.GetLexer())},
             {"Line endings", lineEndings}});
    top->Add(information, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* statistics = new wxStaticBoxSizer(wxVERTICAL, this, "Statistics");
    addRows(statistics, statistics->GetStaticBox(),
            {{"Total lines", wxString::Format("%d", edit.GetLineCount())},
             {"Total chars", wxString::Format("%d", edit.GetTextLength())},
             {"Current line", wxString::Format("%d", edit.GetCurrentLine())},
             {"Current pos", wxString::Format("%d", edit.GetCurrentPos())}});
    top->Add(statistics, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    top->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
}

// The label must match the shown one exactly, including the colon and blank in "Lexer-ID: "; an
// unknown label gives an empty string.
wxString EditorPropertiesDialog::value(const wxString& label) const {
    const auto found = values_.find(label);
    return found != values_.end() ? found->second : wxString();
}

}  // namespace vandu
