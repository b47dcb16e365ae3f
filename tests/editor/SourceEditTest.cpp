/*
 * Drives live SourceEdit pages and checks them through the control's getters and through the bytes
 * left on disk. The fixture gives each of its tests a shown frame, a fresh page and scripted
 * answers in place of dialogs, while one folder on disk serves the whole suite. A typical saving
 * test writes a file, loads it into the page, changes the text, saves, and reads the bytes back.
 * The lookup of a language by file name and the conversions between encodings are plain functions,
 * so their tests need neither frame nor folder.
 */
#include "editor/EditorCommands.h"
#include "editor/SourceEdit.h"
#include "tests/editor/EditorFiles.h"
#include "tests/gui/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

// One editor page on a frame of its own: languages, styles, margins,
// typing aids, its commands, loading and saving real files.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

// GoogleTest builds a new fixture object for each test, so scripted answers and recorded questions
// never leak from one test to the next. Files do stay in the shared folder until the suite ends,
// so a test should pick file names that no other test relies on.
class SourceEditTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. The folder is held by pointer because it has to be
    // made here and removed again in TearDownTestSuite, not at program start and exit.
    static void SetUpTestSuite() { folder = new fs::path(testing::editorTestFolder("edit")); }
    static void TearDownTestSuite() {
        fs::remove_all(*folder);
        delete folder;
    }

    void SetUp() override {
        // Installed before the page exists, so that a question raised from then on goes to the
        // script and does not open a dialog that would block the run.
        UserPrompts::install(&prompts);
        frame = new wxFrame(nullptr, wxID_ANY, "editor test", wxDefaultPosition, wxSize(600, 400));
        edit = new SourceEdit(frame);
        frame->Show();
    }
    void TearDown() override {
        // The page is a child of the frame and goes with it, which is why edit is not deleted
        // separately.
        frame->Destroy();
        // UserPrompts holds a pointer to a member of this fixture, so it has to be withdrawn
        // before the fixture object is destroyed.
        UserPrompts::install(nullptr);
    }

    static std::string file(const std::string& name, const std::string& content) {
        return writeBytes(*folder / name, content);
    }
    // The style the lexer gave the first character of word in the text.
    int styleOf(const std::string& word) {
        // The control normally styles text lazily, as it is shown. Styling the whole text now (-1
        // means up to the end) makes GetStyleAt give the lexer's result whatever has been painted.
        edit->Colourise(0, -1);
        // Finds the first occurrence, also inside a longer word, so the texts in the tests must
        // have the wanted word first. A missing word gives -1, which equals none of the expected
        // styles.
        const int at = edit->FindText(0, edit->GetTextLength(), word, wxSTC_FIND_MATCHCASE);
        return at < 0 ? -1 : edit->GetStyleAt(at);
    }

    static fs::path* folder;
    testing::ScriptedPrompts prompts;
    wxFrame* frame = nullptr;
    SourceEdit* edit = nullptr;
};

fs::path* SourceEditTest::folder = nullptr;

// An empty language means that no row matches the name. A page that loads such a file then uses
// the row called <default>, as UnknownNamesKeepTheDefaultStyling shows.
struct LanguageCase {
    const char* fileName;
    const char* language;
};

class LanguageForFileTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageForFileTest, FirstMatchingRowNamesTheLanguage) {
    EXPECT_EQ(languageForFile(GetParam().fileName), GetParam().language);
    // The same name behind a folder must give the same answer: the folder part has no say in the
    // match.
    EXPECT_EQ(SourceEdit::languageForFile(wxString("/some/folder/") + GetParam().fileName), GetParam().language);
}

// The near misses fix the matching rule: case counts (Robot.JAVA), the ending must be the last one
// (Robot.java.bak), and the bare word java without a dot is not an ending.
INSTANTIATE_TEST_SUITE_P(Names, LanguageForFileTest,
                         ::testing::Values(LanguageCase{"Robot.java", "Java"}, LanguageCase{"Robot.JAVA", ""},
                                           LanguageCase{"x.py", "Python"}, LanguageCase{"x.pyw", "Python"},
                                           LanguageCase{"Makefile", ""}, LanguageCase{"main.cpp", "C++"},
                                           LanguageCase{"robot.h", "C++"}, LanguageCase{"notes.txt", ""},
                                           LanguageCase{"Robot.java.bak", ""}, LanguageCase{"java", ""}));

TEST_F(SourceEditTest, JavaFileGetsTheJavaLexerStylesAndFoldingMargin) {
    ASSERT_TRUE(edit->loadFile(file("Robot.java", "// says hello\npublic class Robot {\n  int x;\n}\n")));
    ASSERT_NE(edit->language(), nullptr);
    EXPECT_STREQ(edit->language()->name, "Java");
    // Java shares the C++ lexer, so the style numbers below are that lexer's: 1 is a block
    // comment, 2 a line comment, 5 a keyword and 11 an identifier.
    EXPECT_EQ(edit->GetLexer(), wxSTC_LEX_CPP);
    EXPECT_EQ(edit->StyleGetForeground(5), wxColour("BLUE"));
    EXPECT_TRUE(edit->StyleGetBold(5));
    EXPECT_EQ(edit->StyleGetForeground(1), wxColour("FOREST GREEN"));
    EXPECT_EQ(edit->StyleGetForeground(2), wxColour("FOREST GREEN"));
    EXPECT_FALSE(edit->StyleGetBold(2));
    EXPECT_EQ(edit->GetMarginWidth(2), 16);
    EXPECT_TRUE(edit->GetMarginSensitive(2));
    EXPECT_EQ(edit->GetMarginWidth(0), 0) << "line numbers hidden";
    // The lexer really uses the keyword list: keywords in slot 5, the
    // comment in the line-comment slot.
    EXPECT_EQ(styleOf("public"), 5);
    EXPECT_EQ(styleOf("class"), 5);
    EXPECT_EQ(styleOf("Robot"), 11);
    EXPECT_EQ(styleOf("says"), 2);
    EXPECT_EQ(edit->GetUseTabs(), false);
    EXPECT_EQ(edit->GetIndent(), 4);
    EXPECT_FALSE(edit->GetModify()) << "a loaded file starts saved";
    // Loading must not stay in the undo history, or the user's first Undo would empty the page.
    EXPECT_FALSE(edit->CanUndo());
}

TEST_F(SourceEditTest, UnknownNamesKeepTheDefaultStyling) {
    struct Case {
        const char* name;
        const char* language;
        int lexer;
        // Also stands for whether the language has a lexer row: 0 means that the folding margin
        // takes no clicks and style 5 is not bold, 16 means both are the other way round.
        int foldingWidth;
    };
    for (const Case& c : {Case{"Robot.JAVA", "<default>", wxSTC_LEX_PROPERTIES, 0},
                          Case{"Makefile", "<default>", wxSTC_LEX_PROPERTIES, 0},
                          Case{"x.py", "Python", wxSTC_LEX_PYTHON, 16}}) {
        SCOPED_TRACE(c.name);
        // A new page per case, so that styles set for an earlier file cannot make a later case
        // pass. If an ASSERT leaves the loop early, the frame still owns the page and destroys it.
        auto* fresh = new SourceEdit(frame);
        ASSERT_TRUE(fresh->loadFile(file(c.name, "public class x\n")));
        ASSERT_NE(fresh->language(), nullptr);
        EXPECT_STREQ(fresh->language()->name, c.language);
        EXPECT_EQ(fresh->GetLexer(), c.lexer);
        EXPECT_EQ(fresh->GetMarginWidth(2), c.foldingWidth);
        EXPECT_EQ(fresh->GetMarginSensitive(2), c.foldingWidth != 0);
        EXPECT_EQ(fresh->StyleGetBold(5), c.foldingWidth != 0) << "keywords bold only with a lexer row";
        EXPECT_EQ(fresh->fileName(), wxString::FromUTF8((*folder / c.name).string()));
        fresh->Destroy();
    }
}

TEST_F(SourceEditTest, ApplyLanguageByExactNameOnly) {
    // A refused name must leave the page as it was, here still on <default>.
    EXPECT_FALSE(edit->applyLanguage("java"));
    EXPECT_STREQ(edit->language()->name, "<default>");
    EXPECT_TRUE(edit->applyLanguage("Python"));
    EXPECT_EQ(edit->GetLexer(), wxSTC_LEX_PYTHON);
    // The highlight commands are numbered from kCmdHilightFirst by language, and offset 0 is C++.
    // Reordering the languages would break this expectation.
    EXPECT_TRUE(edit->runCommand(kCmdHilightFirst + 0));
    EXPECT_STREQ(edit->language()->name, "C++");
    edit->SetText("/** \\brief x */ int a;");
    // The C++ row's second list: documentation comment words.
    EXPECT_EQ(styleOf("\\brief"), 17);
    EXPECT_EQ(styleOf("int"), 5);
}

TEST_F(SourceEditTest, EnterKeepsThePreviousLinesIndentation) {
    struct Case {
        const char* text;
        int expectedIndent;
    };
    // The indent of 3 is no multiple of the page's indent of 4, so it shows that the width is
    // copied and not rounded to a step.
    for (const Case& c : {Case{"        int x;", 8}, Case{"int x;", 0}, Case{"   a", 3}}) {
        SCOPED_TRACE(c.text);
        edit->SetText(c.text);
        edit->GotoPos(edit->GetTextLength());
        // Runs the editor command that Enter is bound to, so the page reacts as it does to typing.
        // Putting a line end in with SetText would not test that.
        edit->CmdKeyExecute(wxSTC_CMD_NEWLINE);
        EXPECT_EQ(edit->GetCurrentLine(), 1);
        EXPECT_EQ(edit->GetLineIndentation(1), c.expectedIndent);
        EXPECT_EQ(edit->GetCurrentPos(), edit->PositionFromLine(1) + c.expectedIndent);
    }
}

TEST_F(SourceEditTest, BraceMatchSelectsInsideTheBracesOrMarksABadBrace) {
    struct Case {
        const char* text;
        int caret;
        int selectionStart;
        int selectionEnd;
    };
    // In "{ a + b }" the braces are at 0 and 8, so the selection 1 to 8 holds what is between
    // them. With nothing between the braces, no partner, or no brace at the caret, start and end
    // both stay at the caret: "{}" gives 0 and 0, not 1 and 1.
    for (const Case& c : {Case{"{ a + b }", 0, 1, 8}, Case{"x (y)", 2, 3, 4}, Case{"{}", 0, 0, 0}, Case{"{ open", 0, 0, 0},
                          Case{"a b", 1, 1, 1}}) {
        SCOPED_TRACE(c.text);
        edit->SetText(c.text);
        edit->GotoPos(c.caret);
        // The command reports true in the cases without a match as well: it says that the command
        // was handled, not that a brace was found.
        EXPECT_TRUE(edit->runCommand(kCmdBraceMatch));
        EXPECT_EQ(edit->GetSelectionStart(), c.selectionStart);
        EXPECT_EQ(edit->GetSelectionEnd(), c.selectionEnd);
    }
}

TEST_F(SourceEditTest, ViewTogglesFlipTheControlsSetting) {
    struct Toggle {
        int command;
        // Reads the setting as an int, so that on/off flags, modes and margin widths can go
        // through the same loop.
        std::function<int(SourceEdit&)> setting;
    };
    const std::vector<Toggle> toggles = {
        {kCmdOverType, [](SourceEdit& e) { return int(e.GetOvertype()); }},
        {kCmdWrapMode, [](SourceEdit& e) { return e.GetWrapMode(); }},
        {kCmdDisplayEol, [](SourceEdit& e) { return int(e.GetViewEOL()); }},
        {kCmdIndentGuide, [](SourceEdit& e) { return e.GetIndentationGuides(); }},
        {kCmdLineNumbers, [](SourceEdit& e) { return e.GetMarginWidth(0); }},
        {kCmdLongLineOn, [](SourceEdit& e) { return e.GetEdgeMode(); }},
        {kCmdWhiteSpace, [](SourceEdit& e) { return e.GetViewWhiteSpace(); }},
        {kCmdReadOnly, [](SourceEdit& e) { return int(e.GetReadOnly()); }},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.command);
        // The starting value is read, not assumed, so the loop holds whatever the defaults are:
        // one run must change the setting and a second must bring back exactly this value.
        const int before = toggle.setting(*edit);
        ASSERT_TRUE(edit->runCommand(toggle.command));
        const int after = toggle.setting(*edit);
        EXPECT_NE(after, before);
        ASSERT_TRUE(edit->runCommand(toggle.command));
        EXPECT_EQ(toggle.setting(*edit), before);
    }
    // The loop left the line numbers hidden, so this run shows them and the width can be compared
    // with the one the page computes.
    edit->runCommand(kCmdLineNumbers);
    EXPECT_EQ(edit->GetMarginWidth(0), edit->lineNumberWidth());
    EXPECT_GT(edit->lineNumberWidth(), 0);
}

TEST_F(SourceEditTest, TextCommandsChangeCaseLineEndingsAndSelection) {
    edit->SetText("one\ntwo\nthree\n");
    edit->SetSelection(4, 7);
    edit->runCommand(kCmdChangeUpper);
    EXPECT_EQ(edit->GetText(), "one\nTWO\nthree\n");
    // Selected anew, so that the second command does not depend on what the first one did to the
    // selection.
    edit->SetSelection(4, 7);
    edit->runCommand(kCmdChangeLower);
    EXPECT_EQ(edit->GetText(), "one\ntwo\nthree\n");

    // Position 5 is inside "two", which covers 4 to 7. The selected line includes its line end.
    edit->GotoPos(5);
    edit->runCommand(kCmdSelectLine);
    EXPECT_EQ(edit->GetSelectedText(), "two\n");
    edit->runCommand(kCmdSelectAll);
    EXPECT_EQ(edit->GetSelectionEnd(), edit->GetTextLength());

    struct Case {
        int command;
        const char* text;
        int mode;
    };
    // The cases build on each other: LF becomes CRLF, then CR, then LF again, which also restores
    // the text that the read-only check below expects. Text and mode are both checked, because the
    // mode decides what the next Enter inserts.
    for (const Case& c : {Case{kCmdConvertCRLF, "one\r\ntwo\r\nthree\r\n", wxSTC_EOL_CRLF},
                          Case{kCmdConvertCR, "one\rtwo\rthree\r", wxSTC_EOL_CR},
                          Case{kCmdConvertLF, "one\ntwo\nthree\n", wxSTC_EOL_LF}}) {
        edit->runCommand(c.command);
        EXPECT_EQ(edit->GetText(), c.text);
        EXPECT_EQ(edit->GetEOLMode(), c.mode);
    }

    edit->SetReadOnly(true);
    // Gives Cut and Clear something to remove; without a selection the text could survive for the
    // wrong reason.
    edit->SetSelection(0, 3);
    edit->runCommand(kCmdCut);
    edit->runCommand(kCmdClear);
    EXPECT_EQ(edit->GetText(), "one\ntwo\nthree\n") << "read-only text stays";
}

TEST_F(SourceEditTest, SaveWritesUtf8AndMarksTheTextSaved) {
    // Has characters of two, three and four bytes in UTF-8, so a mix-up of character and byte
    // counts would show in the saved file.
    const std::string text = "// Grüße € \xF0\x9F\x98\x80\nclass A {}\n";
    const std::string path = file("Greeting.java", text);
    ASSERT_TRUE(edit->loadFile(path));
    EXPECT_EQ(edit->GetText(), wxString::FromUTF8(text));
    EXPECT_TRUE(edit->saveFile()) << "nothing modified: nothing to write";
    edit->AppendText(wxString::FromUTF8("// ñ\n"));
    EXPECT_TRUE(edit->modified());
    ASSERT_TRUE(edit->saveFile());
    EXPECT_FALSE(edit->modified());
    EXPECT_EQ(readBytes(path), text + "// \xC3\xB1\n");
    EXPECT_TRUE(prompts.fileQuestions.empty());
}

TEST(TextEncodingTest, BytesAreTextOfOneEncodingOrNoText) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    };
    // Tab, form feed, CR and LF count as text, while other control bytes and NUL make a file
    // binary. Bytes that are not valid UTF-8 fall back to Latin-1: in "cut sequence" the C3
    // announces a second byte that never comes. Strings with a NUL are given their length, since
    // they would otherwise end at the first NUL.
    for (const Case& c : {Case{"ascii", "class A {}\r\n\tint x;\f\n", TextEncoding::Utf8},
                          Case{"utf-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", TextEncoding::Utf8},
                          Case{"latin-1", "caf\xE9 \xFF\xA0", TextEncoding::Latin1},
                          Case{"cut sequence", "caf\xC3", TextEncoding::Latin1},
                          Case{"overlong", "\xC0\xAF", TextEncoding::Latin1},
                          Case{"surrogate", "\xED\xA0\x80", TextEncoding::Latin1},
                          Case{"nul", std::string("ab\0cd", 5), TextEncoding::Binary},
                          Case{"class file", std::string("\xCA\xFE\xBA\xBE\0\0\0\x34", 8), TextEncoding::Binary},
                          Case{"control bytes", "ab\x01\x02", TextEncoding::Binary}}) {
        EXPECT_EQ(detectEncoding(c.bytes), c.encoding) << c.name;
    }
    std::string latin;
    // Characters from 80 to FF become two bytes: E9 is 11 101001 in bits, which gives C3 (110
    // 00011) and A9 (10 101001).
    EXPECT_EQ(latin1ToUtf8("caf\xE9\xFF"), "caf\xC3\xA9\xC3\xBF");
    ASSERT_TRUE(utf8ToLatin1("caf\xC3\xA9\xC3\xBF", latin));
    EXPECT_EQ(latin, "caf\xE9\xFF");
    EXPECT_FALSE(utf8ToLatin1("\xE2\x82\xAC", latin)) << "the euro sign is not Latin-1";
}

// Saving writes the bytes back as they were read: a Latin-1 file stays
// Latin-1 (each character one byte), a UTF-8 file stays UTF-8.
TEST_F(SourceEditTest, TextIsSavedInTheEncodingItWasReadIn) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown;
        const char* added;
        std::string saved;
    };
    // The added character is one byte, FF, in Latin-1 and two, C3 BF, in UTF-8. One page loads all
    // three files in turn, so each load has to set the encoding anew.
    for (const Case& c : {Case{"Latin.java", "caf\xE9\n", "café\n", "// \xC3\xBF\n", "caf\xE9\n// \xFF\n"},
                          Case{"Utf.java", "caf\xC3\xA9\n", "café\n", "// \xC3\xBF\n", "caf\xC3\xA9\n// \xC3\xBF\n"},
                          Case{"Plain.java", "class A {}\n", "class A {}\n", "// x\n", "class A {}\n// x\n"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name, c.bytes);
        ASSERT_TRUE(edit->loadFile(path));
        EXPECT_EQ(edit->GetText(), wxString::FromUTF8(c.shown));
        edit->AppendText(wxString::FromUTF8(c.added));
        ASSERT_TRUE(edit->saveFile());
        EXPECT_EQ(readBytes(path), c.saved);
    }
    EXPECT_TRUE(prompts.questions.empty());
}

// A character the file's encoding has not got: the user decides whether
// the file becomes UTF-8; No saves nothing.
TEST_F(SourceEditTest, LatinTextWithOtherCharactersIsOnlySavedAsUtf8WhenTheUserSaysSo) {
    const std::string path = file("Euro.java", "caf\xE9\n");
    ASSERT_TRUE(edit->loadFile(path));
    edit->AppendText(wxString::FromUTF8("// \xE2\x82\xAC\n"));
    // One scripted answer for the one question this save is expected to ask.
    prompts.answers = {UserPrompts::Answer::No};
    EXPECT_FALSE(edit->saveFile());
    EXPECT_TRUE(edit->modified());
    EXPECT_EQ(readBytes(path), "caf\xE9\n");
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].caption, "Save file");

    prompts.answers = {UserPrompts::Answer::Yes};
    EXPECT_TRUE(edit->saveFile());
    // The whole file changes its encoding, not just the added line: the old E9 is now written as
    // C3 A9.
    EXPECT_EQ(readBytes(path), "caf\xC3\xA9\n// \xE2\x82\xAC\n");
    EXPECT_EQ(edit->encoding(), TextEncoding::Utf8);
}

TEST_F(SourceEditTest, ABinaryFileIsNotShownAsText) {
    const std::string path = file("Robot.class", std::string("\xCA\xFE\xBA\xBE\0\0\0\x34", 8));
    // The load fails, yet the page remembers Binary, so a caller can tell this refusal from other
    // failures.
    EXPECT_FALSE(edit->loadFile(path));
    EXPECT_EQ(edit->GetTextLength(), 0);
    EXPECT_EQ(edit->encoding(), TextEncoding::Binary);
}

// After Save as the page is the new file: later saves go there, its name
// gives the language, and it writes even when nothing changed.
TEST_F(SourceEditTest, SaveAsAlwaysWritesAndThePageBecomesTheNewFile) {
    const std::string path = file("Keep.java", "class Keep {}\n");
    ASSERT_TRUE(edit->loadFile(path));
    // The other ending makes the change of language visible, from Java to Python.
    const fs::path copy = *folder / "Copy.py";
    EXPECT_TRUE(edit->saveFileAs(wxString::FromUTF8(copy.string())));
    EXPECT_EQ(readBytes(copy), "class Keep {}\n") << "an unmodified page is written too";
    EXPECT_EQ(edit->fileName(), wxString::FromUTF8(copy.string()));
    EXPECT_STREQ(edit->language()->name, "Python");
    EXPECT_FALSE(edit->modified());
    edit->AppendText("# more\n");
    EXPECT_TRUE(edit->saveFile());
    EXPECT_EQ(readBytes(copy), "class Keep {}\n# more\n");
    EXPECT_EQ(readBytes(path), "class Keep {}\n") << "the old file stays as it was";
    // The folder does not exist, so the file cannot be written. Name and text must then still
    // belong to the last good save.
    EXPECT_FALSE(edit->saveFileAs(wxString::FromUTF8((*folder / "no-folder" / "X.java").string())));
    EXPECT_EQ(edit->fileName(), wxString::FromUTF8(copy.string())) << "a failed Save as keeps the name";
}

TEST_F(SourceEditTest, UnnamedTextAsksForANameAndACancelSavesNothing) {
    edit->AppendText("new text\n");
    // No file name is scripted yet, so the question ends as a cancel.
    EXPECT_FALSE(edit->saveFile());
    ASSERT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts.fileQuestions[0].title, "Save file");
    EXPECT_EQ(prompts.fileQuestions[0].filter, "Any file (*)|*");
    EXPECT_TRUE(edit->modified());

    const fs::path named = *folder / "Named.txt";
    prompts.files = {named.string()};
    EXPECT_TRUE(edit->saveFile());
    EXPECT_EQ(readBytes(named), "new text\n");
    EXPECT_EQ(edit->fileName(), wxString::FromUTF8(named.string()));
}

TEST_F(SourceEditTest, FailedSaveLeavesTheOldFileWhole) {
    const std::string old(4096, 'o');
    // The old file is 4096 bytes, the limit below 8192 and the new text 65536. The old content
    // would fit, the new one breaks off on the way, and a save that wrote straight over the old
    // file would destroy it.
    const std::string path = file("Big.java", old);
    ASSERT_TRUE(edit->loadFile(path));
    edit->SetText(std::string(64 * 1024, 'n'));
    // A file size limit makes the write fail half way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error that saveFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit and leaves the hard one alone, because a process without privileges
    // cannot raise a hard limit again.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved64k = edit->saveFile();
    // Restored before the first check, since the limit holds for the whole process and would also
    // hit other files it writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved64k);
    EXPECT_TRUE(edit->modified()) << "the text is still unsaved";
    EXPECT_EQ(readBytes(path), old);
    int leftovers = 0;
    // Counts names that begin with "Big.java." including the last dot, so the saved file itself is
    // not counted.
    for (const auto& entry : fs::directory_iterator(*folder))
        leftovers += entry.path().filename().string().rfind("Big.java.", 0) == 0;
    EXPECT_EQ(leftovers, 0) << "no half-written file stays behind";
}

TEST_F(SourceEditTest, FindReplaceAndGotoLine) {
    edit->SetText("alpha beta\nAlpha gamma\nalphabet\n");
    edit->GotoPos(0);
    ASSERT_TRUE(edit->findNext("alpha", 0, true));
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    // The search goes on from the match already selected, so the same call moves from 0 to the
    // "Alpha" at 11.
    ASSERT_TRUE(edit->findNext("alpha", 0, true));
    EXPECT_EQ(edit->GetSelectionStart(), 11) << "case-insensitive by default";
    ASSERT_TRUE(edit->findNext("alpha", wxSTC_FIND_MATCHCASE, true));
    EXPECT_EQ(edit->GetSelectionStart(), 23);
    ASSERT_TRUE(edit->findNext("alpha", wxSTC_FIND_MATCHCASE, true)) << "wraps around";
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    ASSERT_TRUE(edit->findNext("alpha", wxSTC_FIND_MATCHCASE, false)) << "backwards wraps to the end";
    EXPECT_EQ(edit->GetSelectionStart(), 23);
    EXPECT_FALSE(edit->findNext("delta", 0, true));
    ASSERT_TRUE(edit->findNext("alpha", wxSTC_FIND_WHOLEWORD | wxSTC_FIND_MATCHCASE, true));
    EXPECT_EQ(edit->GetSelectionStart(), 0) << "alphabet is no whole word";

    edit->SetSelection(0, 5);
    // Replaces the selected match and then selects the next one, here the first five letters of
    // "alphabet".
    EXPECT_TRUE(edit->replaceNext("alpha", "omega", wxSTC_FIND_MATCHCASE));
    EXPECT_EQ(edit->GetText(), "omega beta\nAlpha gamma\nalphabet\n");
    EXPECT_EQ(edit->GetSelectedText(), "alpha") << "the next match is selected";
    // Seven small a: one each in "omega", "beta" and "Alpha", two each in "gamma" and "alphabet".
    // The capital A stays because case counts.
    EXPECT_EQ(edit->replaceAll("a", "", wxSTC_FIND_MATCHCASE), 7);
    EXPECT_EQ(edit->GetText(), "omeg bet\nAlph gmm\nlphbet\n");
    // An expression that matches empty text ends too.
    edit->SetText("ab\ncd\n");
    // An empty match does not move the search forward by itself, so the loop has to step on or it
    // would find the same place forever. The third match is the empty line after the last line
    // end.
    EXPECT_EQ(edit->replaceAll("^", "> ", wxSTC_FIND_REGEXP), 3);
    EXPECT_EQ(edit->GetText(), "> ab\n> cd\n> ");

    edit->SetText("1\n2\n3\n4\n");
    // Takes line numbers counted from 1, as a user sees them, while GetCurrentLine counts from 0.
    // A number past the end goes to the last line, here the empty one after "4".
    edit->gotoLine(3);
    EXPECT_EQ(edit->GetCurrentLine(), 2);
    edit->gotoLine(99);
    EXPECT_EQ(edit->GetCurrentLine(), 4);
}

TEST_F(SourceEditTest, ErrorMarkersShowInTheirMarginUntilCleared) {
    edit->SetText("a\nb\nc\n");
    EXPECT_EQ(edit->GetMarginWidth(1), 0);
    edit->markErrorLine(1);
    edit->markErrorLine(1);
    edit->markErrorLine(40);
    EXPECT_GT(edit->GetMarginWidth(1), 0);
    EXPECT_EQ(edit->MarkerNext(0, 1 << SourceEdit::kErrorMarker), 1);
    EXPECT_EQ(edit->MarkerNext(2, 1 << SourceEdit::kErrorMarker), -1);
    edit->clearErrorMarkers();
    EXPECT_EQ(edit->MarkerNext(0, 1 << SourceEdit::kErrorMarker), -1);
    EXPECT_EQ(edit->GetMarginWidth(1), 0);
}

}  // namespace
}  // namespace vandu
