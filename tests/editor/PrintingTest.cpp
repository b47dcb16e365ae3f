/*
 * Checks page counting, printing to a PDF file and the properties dialog against a live SourceEdit
 * on a shown frame. Page counts come from a SourcePrintout given a memory DC, so they need no
 * printer. Real printing goes through printSource and the shared PrintState, which the test
 * changes before each call and puts back after it. Messages land in the scripted prompts, where
 * the tests read them.
 */
#include "editor/EditorPrinting.h"
#include "editor/SourceEdit.h"
#include "tests/editor/EditorFiles.h"
#include "tests/gui/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cstdlib>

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
