#pragma once

// The real application started for a measuring tool, away from the user's
// settings and the build's logs: a configuration store and a media folder of
// its own (the build's media seen through links), message boxes dismissed
// and reported. Needs VANDU_MEDIA_DIR and VANDU_LEJOS_HOME.

#include "app/VanduApp.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"

#include <functional>
#include <string>
#include <vector>

namespace vandu::testing {

class IsolatedAppRun {
public:
    // Prepares the store and the media folder; ready() tells whether it could.
    IsolatedAppRun();
    // Ends the application if start() brought it up: the main frame closes,
    // pending events run, the application exits; then prints each dialog
    // that was dismissed.
    ~IsolatedAppRun();
    IsolatedAppRun(const IsolatedAppRun&) = delete;
    IsolatedAppRun& operator=(const IsolatedAppRun&) = delete;

    bool ready() const { return ready_; }
    // Runs the application's start-up with this command line (the program
    // name first); false when it did not come up.
    bool start(const std::vector<std::string>& commandLine);

    VanduApp& app();
    // The program's log, "VanduMain.log" in the media folder's "/config/".
    std::string mainLog() const { return media_ + "/config/VanduMain.log"; }
    // The dialogs dismissed so far ("caption: message" of a message box).
    const std::vector<std::string>& dialogsSeen() const { return dialogs_.seen(); }

private:
    TempFolder temp_;
    std::string media_;
    bool ready_ = false;
    bool started_ = false;
    DialogScript dialogs_;
};

// Starts the toolkit with the application object, toolkit errors on
// standard error, and runs body inside an event loop; false when the toolkit
// does not start, else body's result.
bool withApplication(char** argv, const std::function<bool()>& body);

}  // namespace vandu::testing
