/*
 * Runs the application against a temporary configuration store and media folder. The constructor
 * prepares both, start() then runs OnInit, and the destructor undoes only what was reached. All of
 * it needs the toolkit and event loop that withApplication sets up around its body.
 */
#include "tests/app/IsolatedAppRun.h"

#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "tests/support/MediaCopy.h"
#include "tests/support/WindowSystem.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>

namespace vandu::testing {

IsolatedAppRun::IsolatedAppRun() : media_(temp_.file("media")) {
    if (!makeMediaCopy(VANDU_MEDIA_DIR, media_)) return;
    ConfigStore::setLocation(temp_.file("VANDU.conf"));
    ConfigStore::write(ConfigStore::kMedia, media_);
    ConfigStore::write(ConfigStore::kLejosHome, VANDU_LEJOS_HOME);
    // A run before this one had a media folder of its own: forget its
    // layouts, whose folder is gone.
    delete wxXmlResource::Set(new wxXmlResource());
    // Set last, so a failed media copy leaves start() refusing to run and the store's location
    // untouched.
    ready_ = true;
}

IsolatedAppRun::~IsolatedAppRun() {
    if (started_) {
        if (VanduMainFrame* frame = app().mainFrame()) frame->Close(true);
        // The frame's deletion is deferred by the toolkit, so events run before the application
        // exits.
        pumpEvents(300);
        app().OnExit();
    }
    if (ready_) ConfigStore::setLocation("");
    for (const std::string& shown : dialogs_.seen()) std::printf("dialog dismissed: %s\n", shown.c_str());
}

VanduApp& IsolatedAppRun::app() { return static_cast<VanduApp&>(*wxTheApp); }

bool IsolatedAppRun::start(const std::vector<std::string>& commandLine) {
    if (!ready_) return false;
    app().setCommandLine(commandLine);
    started_ = app().OnInit();
    return started_;
}

bool withApplication(char** argv, const std::function<bool()>& body) {
    // The toolkit sees the program name alone; other arguments stay with the caller.
    int toolkitArgc = 1;
    if (!startToolkit(toolkitArgc, argv, new VanduApp())) return false;
    delete wxLog::SetActiveTarget(new wxLogStderr());
    bool result = false;
    {
        // The block ends the loop before wxEntryCleanup() takes the toolkit down.
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = body();
    }
    wxEntryCleanup();
    return result;
}

}  // namespace vandu::testing
