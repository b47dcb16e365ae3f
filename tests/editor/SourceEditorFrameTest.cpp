/*
 * Drives a live editor frame by sending it the events that menus, dialogs and close boxes would
 * send, then checks pages, files on disk and the robot's source list. The fixture builds a fresh
 * robot, panel and frame for a test and gives it a folder for its files, while the window world
 * around them is shared. User prompts are scripted: a test queues answers, file names or numbers
 * before the command that will use them, and afterwards reads the recorded questions and notices.
 * These records add up until the prompts are reset, so the expected counts depend on where a test
 * resets them. Closing is partly deferred, so tests pump events before they judge whether a frame
 * is gone or has stayed.
 */
#include "base/RecoveryFolder.h"
#include "editor/BuildLogPanel.h"
#include "editor/EditorCommands.h"
#include "editor/SourceEdit.h"
#include "editor/SourceEditorFrame.h"
#include "editor/SourceEditorOpener.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/RobotSettings.h"
#include "tests/editor/EditorFiles.h"
#include "tests/gui/RobotWindowWorld.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <functional>
#include <memory>

// The editor frame of a robot panel, with the real controller and robot:
// pages, file commands and their questions, the robot's source list.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Answer = UserPrompts::Answer;
using testing::RobotWindowWorld;
using testing::pumpEvents;
using testing::pumpUntil;
using testing::readBytes;
using testing::sendCommand;

// The raw pointers own nothing. The notebook owns the panel once it is added as a page, and the
// frame can be destroyed by Quit, by its close box or along with the panel. A test that ends one
// of them must set the pointer to null before anything uses it again.
class SourceEditorFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept because the New command moves the process into the new file's folder; TearDown goes
        // back to it.
        workingFolder = wxGetCwd();
        folder = testing::editorTestFolder("frame");
        // The prompts belong to the shared world, so answers or notices of an earlier test could
        // otherwise leak into this one.
        prompts().reset();
        robot = &RobotWindowWorld::addRobot();
        panel = new RobotPanel(&RobotWindowWorld::notebook(), *robot, RobotWindowWorld::controller());
        RobotWindowWorld::notebook().AddPage(panel, "robot", true);
        // The frame registers itself with the panel it is given; afterwards panel->editor()
        // returns it.
        frame = new SourceEditorFrame("Source Code Editor", *panel);
        frame->Show();
    }

    // The order matters. Old answers are dropped first, because deleting the panel can still ask
    // about modified pages. The process leaves the test folder before it is removed, so that the
    // next SetUp does not start in a directory that no longer exists.
    void TearDown() override {
        prompts().reset();
        if (panel != nullptr) deletePanel();
        // The opener is static, so one installed by a test would outlive its panel and reach later
        // tests.
        RobotPanel::setSourceEditorOpener(nullptr);
        pumpEvents(10ms);
        wxSetWorkingDirectory(workingFolder);
        fs::remove_all(folder);
    }

    static testing::ScriptedPrompts& prompts() { return RobotWindowWorld::prompts(); }

    // Deletes the panel through its notebook, which destroys the page window, and forgets the
    // frame that belonged to it. The panel must still be a page of the notebook: FindPage returns
    // a negative value otherwise, which the cast would turn into a huge index.
    void deletePanel() {
        wxNotebook& book = RobotWindowWorld::notebook();
        book.DeletePage(static_cast<std::size_t>(book.FindPage(panel)));
        panel = nullptr;
        frame = nullptr;
    }

    std::string file(const std::string& name, const std::string& content) {
        return testing::writeBytes(folder / name, content);
    }
    SourceEdit* open(const std::string& path) { return frame->openSourceFile(wxString::FromUTF8(path)); }
    // A menu or tool command as the frame gets it.
    void command(int id) {
        // ProcessEvent runs the handler before it returns, so a test can check most results on the
        // very next line.
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    std::size_t pages() const { return frame->notebook()->GetPageCount(); }
    // The frame was destroyed and the panel let go of it.
    bool frameGone() {
        // Find compares the pointer with the list entries and does not follow it, so the test is
        // valid after the frame is deleted. The wait is needed because wxWidgets destroys a closed
        // top level window later, from the event loop. The caller still has to clear the frame
        // pointer.
        return pumpUntil([this] { return panel->editor() == nullptr && !wxTopLevelWindows.Find(frame); }, 5000);
    }
    // A reference to the robot's live settings: tests assign it to prepare a list and read it to
    // see what a command added.
    std::vector<std::string>& sources() { return robot->settings().programSources; }

    wxString workingFolder;
    fs::path folder;
    Robot* robot = nullptr;
    RobotPanel* panel = nullptr;
    SourceEditorFrame* frame = nullptr;
};

TEST_F(SourceEditorFrameTest, FrameRegistersWithItsPanelAndOffersItsCommands) {
    EXPECT_EQ(panel->editor(), frame);
    EXPECT_TRUE(frame->GetTitle().StartsWith("Source Code Editor"));
    EXPECT_EQ(frame->GetSize(), wxSize(750, 550));
    EXPECT_EQ(frame->currentEdit(), nullptr);
    // With no page every page command does nothing.
    for (int id : {kCmdSave, kCmdSaveAs, kCmdClose, kCmdSelectAll, kCmdFind, kCmdGoto, kCmdWindowNext})
        command(id);
    EXPECT_TRUE(prompts().notices.empty());
    EXPECT_TRUE(prompts().fileQuestions.empty());

    wxMenuBar* bar = frame->GetMenuBar();
    const char* languages[] = {"C++", "Python", "Java", "<default>"};
    // The highlight commands have consecutive ids in the order of this array, so kCmdHilightFirst
    // + 1 is Python and + 3 is the default entry.
    for (int row = 0; row < 4; ++row) {
        wxMenuItem* item = bar->FindItem(kCmdHilightFirst + row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText(), languages[row]);
    }
    for (int id : {kCmdFind, kCmdFindNext, kCmdReplace, kCmdReplaceAgain, kCmdGoto})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    const char* labels[] = {"Compile", "Link", "Upload", "Open LeJos Api"};
    // The tool ids are consecutive as well, from kCmdCompile for Compile to kCmdCompile + 3 for
    // the last label.
    for (int tool = 0; tool < 4; ++tool) {
        ASSERT_NE(tools->FindById(kCmdCompile + tool), nullptr);
        EXPECT_EQ(tools->FindById(kCmdCompile + tool)->GetLabel(), labels[tool]);
        EXPECT_TRUE(tools->GetToolEnabled(kCmdCompile + tool));
    }
}

TEST_F(SourceEditorFrameTest, OpeningAFileAddsASelectedPageNamedAfterIt) {
    const std::string path = file("Robot.java", "class Robot {}\n");
    fs::create_directories(folder / "sub");
    // The detour through sub/.. names the same file in another spelling. The page must store the
    // plain path, since pages are looked up by file name later.
    SourceEdit* edit = open((folder / "sub" / ".." / "Robot.java").string());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(pages(), 1u);
    EXPECT_EQ(frame->notebook()->GetPageText(0), "Robot");
    EXPECT_EQ(frame->currentEdit(), edit);
    EXPECT_EQ(edit->fileName(), wxString::FromUTF8(path)) << "the path is normalised";
    EXPECT_STREQ(edit->language()->name, "Java");

    // A missing file gives a null result and leaves the page count alone, so callers have to check
    // what they get.
    EXPECT_EQ(open((folder / "Missing.java").string()), nullptr);
    EXPECT_EQ(pages(), 1u);
    ASSERT_NE(open(path), nullptr) << "the same file may be opened twice";
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(frame->notebook()->GetSelection(), 1);
    EXPECT_TRUE(prompts().questions.empty()) << "opening by path asks nothing";
}

// A file that holds no text is not shown as text (saved, its bytes would be
// lost): it is not opened, and the user is told why.
TEST_F(SourceEditorFrameTest, OnlyTextFilesOpen) {
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // The explicit length of 8 is needed because the bytes contain zeros, at which a plain C
    // string would end. The Latin case holds a byte that is not valid UTF-8 there and still has to
    // open, so being text does not depend on being UTF-8.
    for (const Case& c : {Case{"Robot.class", std::string("\xCA\xFE\xBA\xBE\0\0\0\x34", 8), false},
                          Case{"Latin.java", "// caf\xE9\n", true}, Case{"Plain.java", "class Plain {}\n", true}}) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        // Pages of earlier cases stay open, so the count is compared with the one before this
        // case.
        const std::size_t before = pages();
        const std::string path = file(c.name, c.bytes);
        EXPECT_EQ(open(path) != nullptr, c.opens);
        EXPECT_EQ(pages(), before + (c.opens ? 1u : 0u));
        ASSERT_EQ(prompts().notices.size(), c.opens ? 0u : 1u);
        if (!c.opens) {
            EXPECT_NE(prompts().notices[0].text.find("is not a text file"), std::string::npos);
        }
        // Whether it was opened or refused, the file on disk keeps its exact bytes.
        EXPECT_EQ(readBytes(path), c.bytes);
    }
}

// Unsaved text is copied into the recovery folder a few seconds after a
// change, and the copy goes once the page is saved or closed.
TEST_F(SourceEditorFrameTest, AModifiedPageKeepsARecoveryCopyUntilSaved) {
    struct Case {
        const char* name;
        // The action that should make the recovery copy unnecessary. It may destroy the edit, as
        // the discarded case does.
        std::function<void(SourceEditorFrame&, SourceEdit&)> end;
    };
    const std::vector<Case> cases = {
        {"saved", [](SourceEditorFrame&, SourceEdit& edit) { ASSERT_TRUE(edit.saveFile()); }},
        {"undone", [](SourceEditorFrame&, SourceEdit& edit) { edit.Undo(); }},
        {"discarded", [this](SourceEditorFrame& editor, SourceEdit&) {
             // closePage works on the selected page, which is the one just opened; No drops the
             // typed text with it.
             prompts().answers = {Answer::No};
             EXPECT_TRUE(editor.closePage());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceEdit* edit = open(file(std::string(c.name) + ".java", "old\n"));
        ASSERT_NE(edit, nullptr);
        // A page that has just been opened has no unsaved text, so it has no copy yet.
        EXPECT_TRUE(edit->recoveryCopyPath().empty());
        edit->AppendText("typed\n");
        // Nothing here asks for the copy; pumping lets the editor's own delay run out, with ten
        // seconds as the limit.
        ASSERT_TRUE(pumpUntil([edit] { return !edit->recoveryCopyPath().empty(); }, 10000)) << "written by itself";
        // Taken by value, since the edit may no longer exist after the case's action has run.
        const std::string copyPath = edit->recoveryCopyPath();
        RecoveryCopy copy;
        ASSERT_TRUE(RecoveryFolder::read(copyPath, copy));
        EXPECT_EQ(copy.content, "old\ntyped\n");
        // The copy records which file it stands for, beside the full unsaved text.
        EXPECT_EQ(copy.original, edit->fileName().utf8_string());
        c.end(*frame, *edit);
        // Removal is waited for as well, as it need not have happened by the time the action
        // returns.
        EXPECT_TRUE(pumpUntil([&copyPath] { return !fs::exists(copyPath); }, 10000));
    }
}

TEST_F(SourceEditorFrameTest, ClosingAModifiedPageAsksAndKeepsWhatCouldNotBeSaved) {
    struct Case {
        const char* name;
        Answer answer;
        bool writable;
        bool pageStays;
        const char* fileAfter;
    };
    for (const Case& c : {Case{"No", Answer::No, true, false, "old\n"}, Case{"Yes", Answer::Yes, true, false, "old\nnew\n"},
                          Case{"YesFails", Answer::Yes, false, true, "old\n"}}) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        const std::string path = file(std::string(c.name) + ".java", "old\n");
        SourceEdit* edit = open(path);
        ASSERT_NE(edit, nullptr);
        edit->AppendText("new\n");
        // Pointing the page at a folder that does not exist makes the save fail. The file first
        // opened is then untouched and still holds the old text.
        if (!c.writable) edit->setFileName(wxString::FromUTF8((folder / "no-folder" / "x.java").string()));
        prompts().answers = {c.answer};
        // closePage returns true when the page is gone and false when it stayed.
        EXPECT_EQ(frame->closePage(), !c.pageStays);
        ASSERT_EQ(prompts().questions.size(), 1u);
        EXPECT_EQ(prompts().questions[0].text, "Text is not saved, save before closing?");
        EXPECT_EQ(prompts().questions[0].caption, "Close");
        EXPECT_EQ(pages(), c.pageStays ? 1u : 0u);
        EXPECT_EQ(readBytes(path), c.fileAfter);
        if (c.pageStays) {
            ASSERT_EQ(prompts().notices.size(), 1u);
            EXPECT_EQ(prompts().notices[0].text, "Text could not be saved!");
            EXPECT_EQ(prompts().notices[0].caption, "Close abort");
            EXPECT_EQ(frame->currentEdit()->GetText(), "old\nnew\n");
            // Declares the text saved without writing it, so the page can now close and the next
            // step starts with no pages.
            frame->currentEdit()->SetSavePoint();
            EXPECT_TRUE(frame->closePage());
        }
    }
    // An unmodified page closes without a question.
    prompts().reset();
    ASSERT_NE(open(file("Plain.java", "x\n")), nullptr);
    // The same close, this time through the menu command.
    command(kCmdClose);
    EXPECT_EQ(pages(), 0u);
    EXPECT_TRUE(prompts().questions.empty());
}

TEST_F(SourceEditorFrameTest, QuitClosesEveryPageThenTheFrame) {
    std::vector<std::string> paths;
    for (const char* name : {"A.java", "B.java", "C.java"}) {
        paths.push_back(file(name, "old\n"));
        open(paths.back())->AppendText("new\n");
    }
    // Answers are used up in the order of the questions: C.java gets No, B.java gets Yes and
    // A.java gets No, so B.java alone is written.
    prompts().answers = {Answer::No, Answer::Yes, Answer::No};
    command(kCmdQuit);
    EXPECT_EQ(prompts().questions.size(), 3u) << "Close page ran for each page";
    // Pages close from the selected (last) one.
    EXPECT_EQ(readBytes(paths[2]), "old\n");
    EXPECT_EQ(readBytes(paths[1]), "old\nnew\n");
    EXPECT_EQ(readBytes(paths[0]), "old\n");
    EXPECT_TRUE(frameGone());
    // The object is destroyed, and the pointer would otherwise dangle until TearDown.
    frame = nullptr;
}

TEST_F(SourceEditorFrameTest, QuitKeepsTheFrameWhenAPageCouldNotBeSaved) {
    SourceEdit* edit = open(file("Kept.java", "old\n"));
    edit->AppendText("new\n");
    // The missing folder makes the Yes below end in a failed save, which has to stop the Quit.
    edit->setFileName(wxString::FromUTF8((folder / "no-folder" / "Kept.java").string()));
    prompts().answers = {Answer::Yes};
    command(kCmdQuit);
    // Gives a deferred destruction time to happen; without it the frame would look alive even if
    // Quit had wrongly closed it.
    pumpEvents(50ms);
    EXPECT_EQ(panel->editor(), frame);
    EXPECT_EQ(pages(), 1u);
    EXPECT_EQ(frame->currentEdit()->GetText(), "old\nnew\n");
}

TEST_F(SourceEditorFrameTest, SaveAsMakesThePageTheNewFile) {
    const std::string path = file("Save.java", "old\n");
    SourceEdit* edit = open(path);
    // Save on an unmodified page writes nothing and says so, in contrast to Save as below.
    command(kCmdSave);
    ASSERT_EQ(prompts().notices.size(), 1u);
    EXPECT_EQ(prompts().notices[0].text, "There is nothing to save!");
    EXPECT_EQ(prompts().notices[0].caption, "Save file");

    // Unmodified, Save as still writes; the page, its tab and the window
    // are the new file's, and the robot may take it as a source.
    const fs::path copy = folder / "Copy.java";
    prompts().files = {copy.string()};
    // This Yes answers the question whether the new file should join the robot's sources, not a
    // question about saving.
    prompts().answers = {Answer::Yes};
    command(kCmdSaveAs);
    ASSERT_EQ(prompts().fileQuestions.size(), 1u);
    EXPECT_EQ(prompts().fileQuestions[0].title, "Save file");
    EXPECT_EQ(readBytes(copy), "old\n");
    EXPECT_EQ(edit->fileName(), wxString::FromUTF8(copy.string()));
    EXPECT_EQ(frame->notebook()->GetPageText(0), "Copy");
    EXPECT_TRUE(frame->GetTitle().StartsWith("Copy.java "));
    ASSERT_EQ(prompts().questions.size(), 1u);
    EXPECT_EQ(prompts().questions[0].text, "Would you like to add this file to the Simulation?");
    EXPECT_EQ(sources(), std::vector<std::string>{copy.string()});

    edit->AppendText("new\n");
    command(kCmdSave);
    EXPECT_EQ(readBytes(copy), "old\nnew\n") << "later saves go to the new file";
    EXPECT_EQ(readBytes(path), "old\n");
    EXPECT_FALSE(edit->modified());

    edit->AppendText("more\n");
    edit->setFileName(wxString::FromUTF8((folder / "no-folder" / "Save.java").string()));
    command(kCmdSave);
    // The prompts are not reset in this test: the first notice is the one about nothing to save,
    // and the successful saves in between added none.
    ASSERT_EQ(prompts().notices.size(), 2u);
    EXPECT_EQ(prompts().notices[1].text, "Text could not be saved!") << "a failed save says so";
    // After a failed save the page must stay modified, or closing it would lose the text without a
    // question.
    EXPECT_TRUE(edit->modified());
}

TEST_F(SourceEditorFrameTest, ModifiedPagesShowAStarInTheirTabs) {
    SourceEdit* first = open(file("First.java", "a\n"));
    SourceEdit* second = open(file("Second.java", "b\n"));
    const auto tab = [this](std::size_t page) { return frame->notebook()->GetPageText(page); };
    EXPECT_EQ(tab(0), "First");
    second->AppendText("typed\n");
    EXPECT_EQ(tab(1), "*Second");
    EXPECT_EQ(tab(0), "First") << "only the changed page";
    // Undo brings the text back to its save point, which clears the modified state although
    // nothing was written.
    second->Undo();
    EXPECT_EQ(tab(1), "Second") << "back at the saved text";
    first->AppendText("x");
    EXPECT_EQ(tab(0), "*First");
    ASSERT_TRUE(first->saveFile());
    EXPECT_EQ(tab(0), "First");
}

TEST_F(SourceEditorFrameTest, TheWindowTitleNamesTheFileAndTheRobot) {
    const wxString robotName = wxString::FromUTF8(robot->settings().name);
    // Spelled as UTF-8 bytes, so the expected title does not depend on the encoding the compiler
    // assumes for this source.
    const wxString dash = wxString::FromUTF8(" \xe2\x80\x94 ");
    EXPECT_EQ(frame->GetTitle(), "Source Code Editor" + dash + robotName);
    open(file("IrSender.java", "class IrSender {}\n"));
    EXPECT_EQ(frame->GetTitle(), "IrSender.java" + dash + robotName);
    open(file("Other.java", "x\n"));
    EXPECT_EQ(frame->GetTitle(), "Other.java" + dash + robotName);
    // SetSelection raises the page change events, as a click on the tab would, which lets the
    // title follow.
    frame->notebook()->SetSelection(0);
    EXPECT_EQ(frame->GetTitle(), "IrSender.java" + dash + robotName) << "the selected page's file";
    // The first close leaves one page and the second leaves none, so the title falls back to the
    // name the frame was created with.
    command(kCmdClose);
    command(kCmdClose);
    EXPECT_EQ(frame->GetTitle(), "Source Code Editor" + dash + robotName);
}

// New and Open each have their key, and no two file commands share one.
TEST_F(SourceEditorFrameTest, FileCommandsHaveKeysOfTheirOwn) {
    struct Case {
        int id;
        int key;
    };
    wxMenuBar* bar = frame->GetMenuBar();
    for (const Case& c : {Case{kCmdNew, 'N'}, Case{kCmdOpen, 'O'}, Case{kCmdSave, 'S'}, Case{kCmdClose, 'W'}}) {
        wxMenuItem* item = bar->FindItem(c.id);
        ASSERT_NE(item, nullptr);
        // GetAccel hands over a new object that the caller must delete, and returns null for an
        // item without a key.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_TRUE(accel) << c.id;
        EXPECT_EQ(accel->GetKeyCode(), c.key) << c.id;
        EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL) << c.id;
    }
    std::vector<std::pair<int, int>> keys;
    wxMenu* fileMenu = bar->GetMenu(0);
    for (wxMenuItem* item : fileMenu->GetMenuItems()) {
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // Separators and items without a key cannot clash.
        if (!accel) continue;
        // Modifiers are part of the comparison, so the same letter with Ctrl and with Ctrl+Shift
        // counts as two different keys.
        const std::pair<int, int> key{accel->GetFlags(), accel->GetKeyCode()};
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0) << item->GetItemLabel();
        keys.push_back(key);
    }
}

// Cancel in the question of a page's close keeps the page as it is, and
// stops a Quit with pages still to close.
TEST_F(SourceEditorFrameTest, CancelInASaveQuestionCancelsTheWholeClose) {
    const std::string path = file("Kept.java", "old\n");
    open(path)->AppendText("new\n");
    prompts().answers = {Answer::Cancel};
    EXPECT_FALSE(frame->closePage());
    ASSERT_EQ(prompts().questions.size(), 1u);
    EXPECT_TRUE(prompts().questions[0].withCancel);
    EXPECT_EQ(pages(), 1u);
    EXPECT_EQ(frame->currentEdit()->GetText(), "old\nnew\n");
    EXPECT_EQ(readBytes(path), "old\n");

    for (const char* name : {"B.java", "C.java"}) open(file(name, "old\n"))->AppendText("new\n");
    prompts().reset();
    // Three modified pages are open with C.java selected. No discards C.java, then Cancel at
    // B.java ends the Quit, which leaves Kept.java and B.java: two questions and two pages.
    prompts().answers = {Answer::No, Answer::Cancel};
    command(kCmdQuit);
    pumpEvents(50ms);
    EXPECT_EQ(prompts().questions.size(), 2u) << "no question after the Cancel";
    EXPECT_EQ(panel->editor(), frame);
    ASSERT_EQ(pages(), 2u);
    EXPECT_EQ(frame->currentEdit()->GetText(), "old\nnew\n");
    // The page that was cancelled keeps both its text and its modified state, so a later close
    // will ask again.
    EXPECT_TRUE(frame->currentEdit()->modified());
}

// The file dialogs start in the current page's folder, else in that of the
// robot's sources.
TEST_F(SourceEditorFrameTest, FileDialogsStartInThePagesFolder) {
    fs::create_directories(folder / "robot" / "src");
    const std::string source = testing::writeBytes(folder / "robot" / "src" / "Robot.java", "class Robot {}\n");
    sources() = {source};
    // No page is open yet, so the start folder has to come from the robot's one source. No file
    // name is scripted, as the recorded start folder is all that matters here.
    command(kCmdOpen);
    ASSERT_EQ(prompts().fileQuestions.size(), 1u);
    EXPECT_EQ(prompts().fileQuestions[0].start, (folder / "robot" / "src").string() + "/");

    open(file("Page.java", "x\n"));
    command(kCmdOpen);
    command(kCmdNew);
    command(kCmdSaveAs);
    ASSERT_EQ(prompts().fileQuestions.size(), 4u);
    // Question 0 was asked before the page opened; 1 to 3 are Open, New and Save as.
    for (std::size_t question = 1; question < 4; ++question)
        EXPECT_EQ(prompts().fileQuestions[question].start, folder.string() + "/") << question;
}

// A log line longer than the log is wide can be scrolled to, and does not
// widen the log or the window.
TEST_F(SourceEditorFrameTest, LongLogLinesScrollSideways) {
    wxListBox* list = frame->buildLog()->list();
    const std::string longLine = "/a/long/folder/name/Robot.java:12: error: " + std::string(400, 'x');
    frame->buildLog()->append(wxString::FromUTF8(longLine));
    // Forces a new layout, in which a log that asked for the width of its longest line would push
    // the window wider.
    frame->SendSizeEvent();
    pumpEvents(200ms);
    EXPECT_EQ(frame->GetSize().x, 750) << "the window keeps its width";
    EXPECT_LE(list->GetSize().x, 750);
    // Under wxGTK the handle of a list box is the scrolled window around the list, so its
    // scrolling can be checked with GTK directly.
    auto* scrolled = GTK_SCROLLED_WINDOW(list->GetHandle());
    ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(scrolled));
    // Both start as NEVER, so the check below passes only if GTK reports another policy for the
    // horizontal bar.
    GtkPolicyType horizontal = GTK_POLICY_NEVER;
    GtkPolicyType vertical = GTK_POLICY_NEVER;
    gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
    EXPECT_NE(horizontal, GTK_POLICY_NEVER);
    EXPECT_FALSE(gtk_scrolled_window_get_overlay_scrolling(scrolled)) << "the bars show without the mouse over them";
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(scrolled);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(gtk_widget_get_mapped(bar));
    EXPECT_GT(gtk_widget_get_allocated_height(bar), 0);
    // The upper bound is the width of the content and the page size is the visible part; the
    // difference is how far the view can scroll. The 100 pixels keep a trivial overflow from
    // passing.
    GtkAdjustment* sideways = gtk_scrolled_window_get_hadjustment(scrolled);
    ASSERT_NE(sideways, nullptr);
    EXPECT_GT(gtk_adjustment_get_upper(sideways), gtk_adjustment_get_page_size(sideways) + 100)
        << "the line is wider than the view, and the view scrolls over it";
}

// The text area is what grows with the window; the build log keeps its height.
TEST_F(SourceEditorFrameTest, TheTextGrowsWithTheWindow) {
    // Lets the first layout settle, otherwise the heights taken next could be those of an
    // unfinished window.
    pumpEvents(50ms);
    const int notebookBefore = frame->notebook()->GetSize().y;
    const int logBefore = frame->buildLog()->GetSize().y;
    // The window goes from 550 to 750 high. Of these 200 pixels the notebook must gain more than
    // 150, while the log gains none.
    frame->SetSize(wxSize(750, 750));
    EXPECT_TRUE(pumpUntil([&] { return frame->notebook()->GetSize().y > notebookBefore + 150; }, 5000));
    EXPECT_EQ(frame->buildLog()->GetSize().y, logBefore);
}

TEST_F(SourceEditorFrameTest, CloseBoxAsksForEachModifiedPage) {
    struct Case {
        const char* name;
        Answer answer;
        bool closes;
        const char* fileAfter;
    };
    // Cancel comes first because it leaves the frame standing for the next case; No and Yes
    // destroy it.
    for (const Case& c : {Case{"Cancel", Answer::Cancel, false, "old\n"}, Case{"No", Answer::No, true, "old\n"},
                          Case{"Yes", Answer::Yes, true, "old\nnew\n"}}) {
        SCOPED_TRACE(c.name);
        prompts().reset();
        // Runs after a case that closed the frame: the panel has let go of the old one and can
        // take a new one.
        if (frame == nullptr) {
            frame = new SourceEditorFrame("Source Code Editor", *panel);
            frame->Show();
        }
        const std::string path = file(std::string(c.name) + ".java", "old\n");
        open(path)->AppendText("new\n");
        // This unmodified page is selected on top, so the question must come from a page that is
        // not the current one.
        ASSERT_NE(open(file("Other.java", "x\n")), nullptr);
        prompts().answers = {c.answer};
        // Close raises the close event, which the frame can refuse; the panel's deletion in the
        // next test gives no such choice.
        frame->Close();
        ASSERT_EQ(prompts().questions.size(), 1u) << "only the modified page asks";
        EXPECT_TRUE(prompts().questions[0].withCancel);
        EXPECT_EQ(readBytes(path), c.fileAfter);
        if (c.closes) {
            EXPECT_TRUE(frameGone());
            frame = nullptr;
        } else {
            pumpEvents(50ms);
            EXPECT_EQ(panel->editor(), frame);
            EXPECT_EQ(pages(), 2u);
            EXPECT_TRUE(frame->currentEdit() != nullptr);
            // Removes the pages directly instead of through closePage, so the next case begins
            // empty and has just its own modified page to ask about.
            frame->notebook()->DeleteAllPages();
        }
    }
}

TEST_F(SourceEditorFrameTest, RemovingThePanelOffersToSaveModifiedPages) {
    struct Case {
        Answer answer;
        const char* fileAfter;
    };
    for (const Case& c : {Case{Answer::No, "old\n"}, Case{Answer::Yes, "old\nnew\n"}}) {
        // deletePanel cleared both pointers in the case before, so panel and frame are built anew
        // for the same robot. The frame need not be shown to hold pages.
        if (panel == nullptr) {
            panel = new RobotPanel(&RobotWindowWorld::notebook(), *robot, RobotWindowWorld::controller());
            RobotWindowWorld::notebook().AddPage(panel, "robot", true);
            frame = new SourceEditorFrame("Source Code Editor", *panel);
        }
        prompts().reset();
        const std::string path = file("Unsaved.java", "old\n");
        open(path)->AppendText("new\n");
        prompts().answers = {c.answer};
        // The question and the save both happen while the panel is being deleted, so the file can
        // be read straight afterwards without pumping.
        deletePanel();
        ASSERT_EQ(prompts().questions.size(), 1u);
        // The panel is already going and cannot be kept, so the question offers no Cancel.
        EXPECT_FALSE(prompts().questions[0].withCancel);
        EXPECT_EQ(readBytes(path), c.fileAfter);
    }
}

TEST_F(SourceEditorFrameTest, NewFileCreatesOrOpensAndOffersToAddIt) {
    const std::string existing = file("Old.java", "class Old {}\n");
    prompts().files = {existing};
    // The No refuses to open the existing file; it is then not added either, and the add question
    // does not appear.
    prompts().answers = {Answer::No};
    command(kCmdNew);
    ASSERT_EQ(prompts().fileQuestions.size(), 1u);
    EXPECT_EQ(prompts().fileQuestions[0].title, "New File Name");
    EXPECT_EQ(prompts().fileQuestions[0].filter, "Any file (*)|*");
    ASSERT_EQ(prompts().questions.size(), 1u);
    EXPECT_EQ(prompts().questions[0].text, "File Exists!\n Would you like to open it?");
    EXPECT_EQ(prompts().questions[0].caption, "Add to Simulation");
    EXPECT_EQ(pages(), 0u);
    EXPECT_TRUE(sources().empty());

    prompts().reset();
    prompts().files = {existing};
    // The first Yes opens the existing file, the second adds it to the robot's sources.
    prompts().answers = {Answer::Yes, Answer::Yes};
    command(kCmdNew);
    EXPECT_EQ(pages(), 1u);
    ASSERT_EQ(prompts().questions.size(), 2u);
    EXPECT_EQ(prompts().questions[1].text, "Would you like to add this file to the Simulation?");
    EXPECT_EQ(sources(), std::vector<std::string>{existing});

    prompts().reset();
    const fs::path fresh = folder / "Fresh.java";
    prompts().files = {fresh.string()};
    // A new name raises no question about an existing file, so this No goes to the add question.
    // The file is still created and opened.
    prompts().answers = {Answer::No};
    command(kCmdNew);
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::file_size(fresh), 0u);
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(frame->notebook()->GetPageText(1), "Fresh");
    EXPECT_EQ(prompts().questions.size(), 1u) << "only the add question";
    // The one entry is Old.java from the step before.
    EXPECT_EQ(sources().size(), 1u);
    EXPECT_EQ(fs::path(wxGetCwd().utf8_string()), folder) << "the file's folder is the working directory";
}

TEST_F(SourceEditorFrameTest, OpenFileAsksToAddOnlyFilesNotInTheList) {
    const std::string listed = file("Listed.java", "class Listed {}\n");
    const std::string other = file("Other.java", "class Other {}\n");
    sources() = {listed};
    // One name is used up by each Open command: a listed file, an unlisted one and a missing one.
    prompts().files = {listed, other, (folder / "Gone.java").string()};
    // A single answer is enough, as Other.java alone leads to a question.
    prompts().answers = {Answer::Yes};
    command(kCmdOpen);
    EXPECT_TRUE(prompts().questions.empty());
    command(kCmdOpen);
    EXPECT_EQ(prompts().questions.size(), 1u);
    command(kCmdOpen);
    EXPECT_EQ(prompts().questions.size(), 1u) << "a file that is not there is neither opened nor added";
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(sources(), (std::vector<std::string>{listed, other}));
    EXPECT_EQ(prompts().fileQuestions[0].title, "Open file");
}

TEST_F(SourceEditorFrameTest, FindReplaceAndGotoWorkOnTheCurrentPage) {
    SourceEdit* edit = open(file("Find.java", "int beta;\nint gamma;\nint beta2;\n"));
    // The search runs from the caret, so it is put at the start to make the first match
    // predictable.
    edit->GotoPos(0);
    command(kCmdFind);
    auto* dialog = dynamic_cast<wxFindReplaceDialog*>(
        *std::find_if(frame->GetChildren().begin(), frame->GetChildren().end(),
                      [](wxWindow* child) { return dynamic_cast<wxFindReplaceDialog*>(child) != nullptr; }));
    ASSERT_NE(dialog, nullptr) << "Find opens its dialog";

    // Built by hand as the dialog would send it when its button is pressed, and handled by the
    // frame.
    wxFindDialogEvent find(wxEVT_FIND, dialog->GetId());
    find.SetFindString("beta");
    find.SetFlags(wxFR_DOWN);
    frame->GetEventHandler()->ProcessEvent(find);
    EXPECT_EQ(edit->GetSelectionStart(), 4);
    command(kCmdFindNext);
    // The first two lines are 10 and 11 characters long with their line ends, so the third starts
    // at 21 and its match at 25.
    EXPECT_EQ(edit->GetSelectionStart(), 25) << "F3 repeats the search";

    wxFindDialogEvent replace(wxEVT_FIND_REPLACE_ALL, dialog->GetId());
    replace.SetFindString("beta");
    replace.SetReplaceString("delta");
    replace.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
    frame->GetEventHandler()->ProcessEvent(replace);
    // beta2 changes too, as the flags do not ask for whole words.
    EXPECT_EQ(edit->GetText(), "int delta;\nint gamma;\nint delta2;\n");
    // The repeated search still looks for the old word, which the replacement has removed.
    command(kCmdFindNext);
    ASSERT_EQ(prompts().notices.size(), 1u);
    EXPECT_EQ(prompts().notices[0].text, "\"beta\" was not found.");

    prompts().numbers = {3};
    command(kCmdGoto);
    EXPECT_EQ(edit->GetCurrentLine(), 2);
    EXPECT_EQ(prompts().numberQuestions.size(), 1u);
    // The one scripted number is used up, so this prompt comes back cancelled.
    command(kCmdGoto);
    EXPECT_EQ(edit->GetCurrentLine(), 2) << "a cancelled prompt moves nothing";
}

TEST_F(SourceEditorFrameTest, WindowMenuAndPageCommandsFollowTheSelectedPage) {
    for (const char* name : {"P1.java", "P2.java", "P3.java"}) open(file(name, std::string("// ") + name + "\n"));
    EXPECT_EQ(frame->notebook()->GetSelection(), 2);
    // Next wraps from the last page, 2, to the first; Previous below wraps back from 0 to 2.
    command(kCmdWindowNext);
    EXPECT_EQ(frame->notebook()->GetSelection(), 0);
    command(kCmdWindowPrevious);
    EXPECT_EQ(frame->notebook()->GetSelection(), 2);
    command(kCmdWindowPrevious);
    EXPECT_EQ(frame->notebook()->GetSelection(), 1);
    command(kCmdSelectAll);
    EXPECT_EQ(frame->currentEdit()->GetSelectedText(), "// P2.java\n");
    // The menu choice overrides the language that the .java ending gave this page.
    command(kCmdHilightFirst + 1);
    EXPECT_STREQ(frame->currentEdit()->language()->name, "Python");
    command(kCmdAbout);
    ASSERT_EQ(prompts().notices.size(), 1u);
    EXPECT_EQ(prompts().notices[0].caption, "About ..");
    // rfind with position 0 tries a match at the start alone, so this checks how the text begins.
    EXPECT_EQ(prompts().notices[0].text.rfind("VANDU source editor, part of VANDU " VANDU_VERSION "\n", 0), 0u)
        << prompts().notices[0].text;
}

TEST_F(SourceEditorFrameTest, SourceLinesOpenTheirFileAndMarksLastUntilCleared) {
    const std::string first = file("First.java", "a\nb\nc\nd\n");
    const std::string second = file("Second.java", "a\nb\nc\n");
    open(first);
    frame->showSourceLine(wxString::FromUTF8(second), 3);
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(frame->currentEdit()->GetCurrentLine(), 2);
    frame->showSourceLine(wxString::FromUTF8(first), 4);
    EXPECT_EQ(pages(), 2u) << "an open file's page is selected";
    EXPECT_EQ(frame->notebook()->GetSelection(), 0);
    EXPECT_EQ(frame->currentEdit()->GetCurrentLine(), 3);
    // A file that is not there adds no page and leaves the others alone.
    frame->showSourceLine(wxString::FromUTF8((folder / "None.java").string()), 1);
    EXPECT_EQ(pages(), 2u);

    frame->markErrorLines({{wxString::FromUTF8(first), 2}, {wxString::FromUTF8(second), 1}});
    // MarkerNext takes a bit mask in which marker number n is bit n, so the number itself would
    // select the wrong markers.
    const int mask = 1 << SourceEdit::kErrorMarker;
    auto* firstEdit = frame->findPage(wxString::FromUTF8(first));
    auto* secondEdit = frame->findPage(wxString::FromUTF8(second));
    ASSERT_NE(firstEdit, nullptr);
    ASSERT_NE(secondEdit, nullptr);
    EXPECT_EQ(firstEdit->MarkerNext(0, mask), 1);
    EXPECT_EQ(secondEdit->MarkerNext(0, mask), 0);
    frame->clearErrorMarkers();
    EXPECT_EQ(firstEdit->MarkerNext(0, mask), -1);
    EXPECT_EQ(secondEdit->MarkerNext(0, mask), -1);
}

TEST_F(SourceEditorFrameTest, BuildLogUnderTheNotebookLeadsToTheLinesItNames) {
    ASSERT_NE(frame->buildLog(), nullptr);
    wxSplitterWindow* splitter = frame->splitter();
    EXPECT_TRUE(splitter->IsSplit());
    // In wxWidgets a horizontal split puts one pane above the other; window 1 is the upper one.
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_EQ(splitter->GetWindow1(), frame->notebook());
    EXPECT_EQ(splitter->GetWindow2(), frame->buildLog());

    const std::string broken = file("Broken.java", "class Broken {\n  int x\n}\n");
    // Another page is open and the broken file is not, so the double click has to open the file
    // and not merely select its page.
    open(file("Other.java", "x\n"));
    frame->buildLog()->appendToolOutput(wxString::FromUTF8(broken) + ":2: error: ';' expected");
    wxListBox* list = frame->buildLog()->list();
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
    // The row that was clicked; row 0 is the tool output line just added.
    click.SetInt(0);
    click.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(pages(), 2u) << "the named file opens";
    EXPECT_EQ(frame->currentEdit()->fileName(), wxString::FromUTF8(broken));
    EXPECT_EQ(frame->currentEdit()->GetCurrentLine(), 1);

    frame->markBuildErrors();
    const int mask = 1 << SourceEdit::kErrorMarker;
    EXPECT_EQ(frame->currentEdit()->MarkerNext(0, mask), 1);
    EXPECT_EQ(frame->findPage(wxString::FromUTF8((folder / "Other.java").string()))->MarkerNext(0, mask), -1);
}

TEST_F(SourceEditorFrameTest, EditSourcesButtonOpensTheRobotsEditorOnce) {
    // The panel's own frame goes; the button makes a new one.
    delete frame;
    frame = nullptr;
    // The direct delete runs the destructor at once, so the panel has let go without any pumping.
    ASSERT_EQ(panel->editor(), nullptr);
    installSourceEditorOpener();
    // Comes after the opener is installed, so that the panel's controls are brought up to date
    // with it before the button is checked.
    panel->refresh();
    const std::string there = file("There.java", "class There {}\n");
    sources() = {there, (folder / "Missing.java").string()};
    ASSERT_TRUE(panel->FindWindow(XRCID("BUTTON_EDIT_SOURCE_FILES"))->IsThisEnabled());
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_EDIT_SOURCE_FILES"));
    // The fixture now points at the frame the button made, so that its helpers work on that one.
    frame = dynamic_cast<SourceEditorFrame*>(panel->editor());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->GetTitle().StartsWith("There.java"));
    ASSERT_EQ(pages(), 1u) << "only files that exist open";
    EXPECT_EQ(frame->currentEdit()->fileName(), wxString::FromUTF8(there));
    EXPECT_TRUE(prompts().questions.empty());

    // Hidden first, so the second press has to show the existing frame again and not merely find
    // it.
    frame->Hide();
    ASSERT_TRUE(sendCommand(*panel, "BUTTON_EDIT_SOURCE_FILES"));
    EXPECT_EQ(panel->editor(), frame) << "the open frame is reused";
    EXPECT_TRUE(frame->IsShown());
    // The source is not opened a second time, although openSourceFile by itself would add another
    // page for the same path.
    EXPECT_EQ(pages(), 1u);
}

}  // namespace
}  // namespace vandu
