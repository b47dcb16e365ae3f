#pragma once

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "tests/support/EventPump.h"
#include "tests/support/FileLines.h"
#include "tests/support/Screenshot.h"

#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class wxDialog;
class wxWindow;

// Helpers of the application's window tests: they run in-process on a
// real X server (Xvfb), with the real controller, engine and dialogs.
namespace vandu::testing {

// The native folder and file choosers cannot be answered from code (their
// paths are read from the native widgets), so in the window tests the path
// a test chose stands in for what the chooser read; the dialogs themselves
// are made and run as usual.
class TestMainFrame : public VanduMainFrame {
public:
    explicit TestMainFrame(ControllerOwner& controller) : VanduMainFrame(controller) {}

    std::string pathChoice;

protected:
    std::string chosenPath(const wxFileDialog& dialog) const override;
};

class TestVanduApp : public VanduApp {
public:
    std::string folderChoice;

protected:
    VanduMainFrame* createMainFrame(ControllerOwner& controller) override { return new TestMainFrame(controller); }
    std::string chosenFolder(const wxDirDialog& chooser) const override;
};

// Loads the main frame's layouts from the build's media folder, with the
// image and layout handlers they need (once per test suite).
void loadMainFrameLayouts(const char* mediaFolder);

// Sends a menu or tool command to the window, as a click would.
void sendCommand(wxWindow& window, const char* xrcName);
// Clicks the button of that XRC name below the window (a real button event
// to its handlers); false when there is no such button.
bool clickButton(wxWindow& top, const char* xrcName);

// Answers the modal dialogs the application shows, in the order expected.
// Each answer gets the dialog before it is shown and returns what
// ShowModal() returns, or wxID_NONE to let the dialog show (the answer then
// acts on it from within its modal loop, see pressLater). A dialog nobody
// expected is cancelled and counted.
class DialogScript : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog&)>;

    DialogScript();
    ~DialogScript() override;

    void expect(Answer answer) { answers_.push_back(std::move(answer)); }
    // Answers that let the dialog show and press its button once it runs.
    static Answer pressLater(const char* buttonName);
    // For the media folder chooser: the folder chosen and OK.
    static Answer chooseFolder(const std::string& folder);
    // For a file dialog of the main frame: the path chosen and OK.
    static Answer choosePath(const std::string& path);
    // Answers without showing the dialog.
    static Answer reply(int result);

    // "caption: message" of every message box, "title|filter" of every file
    // dialog, the message of the folder chooser and the title of every other
    // dialog, in order.
    const std::vector<std::string>& seen() const { return seen_; }
    int unexpected() const { return unexpected_; }
    bool allAnswered() const { return answers_.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> answers_;
    std::vector<std::string> seen_;
    int unexpected_ = 0;
};

}  // namespace vandu::testing
