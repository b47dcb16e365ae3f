#include "editor/EditorPrinting.h"
#include "editor/SourceEdit.h"
#include "tests/editor/EditorFiles.h"
#include "tests/gui/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Printing a page and the properties dialog, with real files: the printer
// writes PDF, which poppler's pdftoppm turns into a picture.
namespace vandu {
namespace {

namespace fs = std::filesystem;

// Each test has its own frame, page and prompts. The page is a child of the frame, so destroying
// the frame is enough to remove both. The prompts are uninstalled in TearDown because they are a
// member of the fixture and die with it.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::editorTestFolder("print");
        UserPrompts::install(&prompts);
        frame = new wxFrame(nullptr, wxID_ANY, "print test", wxDefaultPosition, wxSize(600, 400));
        edit = new SourceEdit(frame);
        frame->Show();
    }
    void TearDown() override {
        frame->Destroy();
        UserPrompts::install(nullptr);
        fs::remove_all(folder);
    }

    // The printout's page range on a memory DC the size of an A4 page at
    // 72 pixels per inch.
    struct Pages {
        int first = -1;
        int last = -1;
    };
    Pages pageRange() {
        // Locals are destroyed in reverse order, so the printout goes before the DC it draws on,
        // and the DC before its bitmap. A4 is 210 by 297 mm: 210 / 25.4 * 72 gives 595 and 297 /
        // 25.4 * 72 gives 842.
        wxBitmap bitmap(595, 842);
        wxMemoryDC dc(bitmap);
        SourcePrintout printout(*edit);
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(595, 842);
        // Starting at -1 reveals a value that GetPageInfo leaves unset, because 0 is a real result
        // for an empty page.
        int minPage = -1;
        int maxPage = -1;
        int from = -1;
        int to = -1;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(from, minPage);
        EXPECT_EQ(to, maxPage);
        return {minPage, maxPage};
    }

    fs::path folder;
    testing::ScriptedPrompts prompts;
    wxFrame* frame = nullptr;
    SourceEdit* edit = nullptr;
};

TEST_F(PrintingTest, PrintoutCountsTheFormattedPages) {
    const Pages empty = pageRange();
    EXPECT_EQ(empty.first, 0);
    EXPECT_EQ(empty.last, 0);

    edit->SetText("class A {}\n");
    const Pages one = pageRange();
    EXPECT_EQ(one.first, 1);
    EXPECT_EQ(one.last, 1);

    // The exact page count depends on the font, so only a lower bound is checked: three pages
    // would leave about 6 pixels per line (3 * 842 / 400), too little for readable text.
    std::string lines;
    for (int line = 0; line < 400; ++line) lines += "int value" + std::to_string(line) + " = 0;\n";
    edit->SetText(lines);
    const Pages many = pageRange();
    EXPECT_EQ(many.first, 1);
    EXPECT_GT(many.last, 3);
}

// A page printed on a memory DC the size of an A4 page at 72 pixels per
// inch, by a printout that printed the pages before first (as a preview
// that goes back, or a print of a page range, does).
wxImage printedPage(SourceEdit& edit, int page, const std::vector<int>& before) {
    wxBitmap bitmap(595, 842);
    wxMemoryDC dc(bitmap);
    SourcePrintout printout(edit);
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(595, 842);
    int minPage = 0;
    int maxPage = 0;
    int from = 0;
    int to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    dc.SetBackground(*wxWHITE_BRUSH);
    for (int earlier : before) {
        dc.Clear();
        printout.OnPrintPage(earlier);
    }
    dc.Clear();
    EXPECT_TRUE(printout.HasPage(page));
    EXPECT_TRUE(printout.OnPrintPage(page));
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool samePicture(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Dark pixels in the rectangle.
int darkPixels(const wxImage& image, const wxRect& area) {
    int dark = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
    return dark;
}

// Every page shows the text that belongs to its number, whichever pages
// were drawn before it: a page range from the middle, a preview going
// back a page, a page drawn twice.
TEST_F(PrintingTest, APageShowsItsOwnTextWhateverWasPrintedBefore) {
    std::string lines;
    for (int line = 0; line < 400; ++line) lines += "int value" + std::to_string(line) + " = 0;\n";
    edit->SetText(lines);
    ASSERT_GE(pageRange().last, 4);
    struct Case {
        const char* name;
        int page;
        std::vector<int> before;
        std::vector<int> reference;
    };
    for (const Case& c : {Case{"pages 3-4 printed", 3, {}, {1, 2}}, Case{"page 4 after 3", 4, {3}, {1, 2, 3}},
                          Case{"back a page", 2, {1, 2, 3}, {1}}, Case{"zoomed page 2", 2, {2, 2}, {1}},
                          Case{"first page last", 1, {4, 3}, {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(samePicture(printedPage(*edit, c.page, c.before), printedPage(*edit, c.page, c.reference)));
    }
    EXPECT_FALSE(samePicture(printedPage(*edit, 2, {}), printedPage(*edit, 3, {}))) << "pages differ";
}

// Inside the margins, under a header line naming the file and the page.
TEST_F(PrintingTest, PagesHaveMarginsAndAHeaderLine) {
    const std::string path = testing::writeBytes(folder / "IrSender.java", "");
    ASSERT_TRUE(edit->loadFile(wxString::FromUTF8(path)));
    std::string lines;
    for (int line = 0; line < 200; ++line) lines += std::string(150, 'W') + "\n";
    edit->SetText(lines);
    const Pages pages = pageRange();
    ASSERT_GE(pages.last, 2);
    SourcePrintout printout(*edit);
    EXPECT_EQ(printout.headerName(), "IrSender.java");
    EXPECT_EQ(SourcePrintout::headerPage(2, pages.last), wxString::Format("page 2 of %d", pages.last));

    const wxImage page = printedPage(*edit, 2, {});
    // 15 mm at 72 pixels per inch is 42 pixels: nothing is drawn nearer the edge.
    EXPECT_EQ(darkPixels(page, wxRect(0, 0, 38, 842)), 0) << "left margin";
    EXPECT_EQ(darkPixels(page, wxRect(0, 0, 595, 38)), 0) << "top margin";
    EXPECT_EQ(darkPixels(page, wxRect(557, 0, 38, 842)), 0) << "right margin: long lines are cut there";
    EXPECT_EQ(darkPixels(page, wxRect(0, 804, 595, 38)), 0) << "bottom margin";
    // The header's line of text at the top of the printed area, the page
    // number at its right.
    EXPECT_GT(darkPixels(page, wxRect(42, 42, 200, 10)), 20) << "file name";
    EXPECT_GT(darkPixels(page, wxRect(450, 42, 100, 10)), 20) << "page number";
}

TEST_F(PrintingTest, PrintingToAFileGivesAPageWithText) {
    const fs::path pdf = folder / "page.pdf";
    PrintState& state = PrintState::shared();
    // PrintState is shared by the whole program, so the settings are copied here and restored
    // straight after printing, before an ASSERT can leave the test.
    const wxPrintData before = state.printData;
    state.printData.SetFilename(wxString::FromUTF8(pdf.string()));
    state.printData.SetPrintMode(wxPRINT_MODE_FILE);
    edit->SetText("public class Robot {\n    // drives around\n}\n");
    const bool printed = printSource(frame, *edit, false);
    state.printData = before;
    ASSERT_TRUE(printed);
    EXPECT_TRUE(prompts.notices.empty());
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_GT(fs::file_size(pdf), 0u);

    const fs::path picture = folder / "page";
    // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly
    // page.png. The quotes keep the shell from splitting the paths.
    const std::string command = "pdftoppm -r 50 -png -singlefile '" + pdf.string() + "' '" + picture.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The handler list belongs to wxImage and lasts for the whole program, so PNG is added only
    // when it is not there yet.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString::FromUTF8(picture.string() + ".png"), wxBITMAP_TYPE_PNG));
    // A pixel counts as dark when its three channels add up to less than 384, which is 3 * 128:
    // black gives 0 and counts, white gives 765 and does not.
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
    EXPECT_GT(dark, 20) << "the page shows text";

    // A file that cannot be written is a printer problem, told as such.
    state.printData.SetFilename(wxString::FromUTF8((folder / "no-folder" / "page.pdf").string()));
    state.printData.SetPrintMode(wxPRINT_MODE_FILE);
    const bool printedNowhere = printSource(frame, *edit, false);
    state.printData = before;
    EXPECT_FALSE(printedNowhere);
    // The successful print above left no notice, so this one comes from the failed print. Only the
    // start of its text is compared.
    ASSERT_EQ(prompts.notices.size(), 1u);
    EXPECT_EQ(prompts.notices[0].caption, "Previewing");
    EXPECT_EQ(prompts.notices[0].text.rfind("There was a problem with printing.", 0), 0u);
}

TEST_F(PrintingTest, PropertiesOfAnEmptyAndAFilledPage) {
    const std::string path = testing::writeBytes(folder / "Empty.java", "");
    ASSERT_TRUE(edit->loadFile(wxString::FromUTF8(path)));
    {
        EditorPropertiesDialog dialog(frame, *edit);
        EXPECT_EQ(dialog.GetTitle(), "Properties");
        EXPECT_EQ(dialog.value("Full filename"), wxString::FromUTF8(path));
        EXPECT_EQ(dialog.value("Language"), "Java");
        // The Java row uses the C++ lexer, whose number in Scintilla is 3. The label is looked up
        // with its colon and trailing space.
        EXPECT_EQ(dialog.value("Lexer-ID: "), "3");
        EXPECT_EQ(dialog.value("Total lines"), "1");
        EXPECT_EQ(dialog.value("Total chars"), "0");
        EXPECT_EQ(dialog.value("Current line"), "0");
        EXPECT_EQ(dialog.value("Current pos"), "0");
        EXPECT_EQ(dialog.value("Line endings"), "CR (Macintosh)");
    }
    edit->SetText("a\r\nbc\r\n");
    edit->SetEOLMode(wxSTC_EOL_CRLF);
    edit->GotoPos(4);
    EditorPropertiesDialog dialog(frame, *edit);
    EXPECT_EQ(dialog.value("Total lines"), "3");
    EXPECT_EQ(dialog.value("Total chars"), "7");
    EXPECT_EQ(dialog.value("Current line"), "1");
    EXPECT_EQ(dialog.value("Current pos"), "4");
    EXPECT_EQ(dialog.value("Line endings"), "CRLF (Windows)");
}

}  // namespace
}  // namespace vandu
