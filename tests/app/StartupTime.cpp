// Measures VanduApp's start-up with a project file on the command line, up
// to the first frame of the opened simulation: the whole start-up as the
// user sees it, and the same without the fixed splash wait. Runs with a
// configuration store and a media folder of its own (the build's media seen
// through links), so neither the user's settings nor the build's logs are
// touched.
//
//   vandu_startup_time PROJECT.vandu [RUNS]   (needs an X display)

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/ConfigStore.h"
#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "model/SimulationController.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/TempFolder.h"
#include "tests/support/MediaCopy.h"
#include "tests/support/WindowSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int linesWith(const std::string& log, const std::string& text) {
    return vandu::testing::countContaining(vandu::testing::readLines(log), text);
}

// One start-up: returns false when something did not come up.
bool measure(const std::string& project, double& toWindow, double& toThread, double& toFrame) {
    vandu::testing::TempFolder temp;
    const std::string media = temp.file("media");
    if (!vandu::testing::makeMediaCopy(VANDU_MEDIA_DIR, media)) return false;
    vandu::ConfigStore::setLocation(temp.file("VANDU.conf"));
    vandu::ConfigStore::write(vandu::ConfigStore::kMedia, media);
    vandu::ConfigStore::write(vandu::ConfigStore::kLejosHome, VANDU_LEJOS_HOME);
    const std::string log = media + "/config/VanduMain.log";

    // A message box would stop the run: it is dismissed and reported.
    vandu::testing::DialogScript dialogs;
    auto& app = static_cast<vandu::VanduApp&>(*wxTheApp);
    app.setCommandLine({"vandu", "-f", project});
    // Each run has a media folder of its own: forget the layouts of the run
    // before, whose folder is gone.
    delete wxXmlResource::Set(new wxXmlResource());
    const Clock::time_point start = Clock::now();
    if (!app.OnInit()) return false;
    toWindow = millisecondsSince(start);
    bool ok = vandu::testing::pumpUntil([&] { return linesWith(log, "Entry thread, start rendering") > 0; }, 20000);
    toThread = millisecondsSince(start);
    // A resize runs at the start of the next frame: the second one seen
    // means a whole frame of the opened simulation has been drawn.
    for (int frame = 1; ok && frame <= 2; ++frame) {
        const int before = linesWith(log, "width: ");
        vandu::SimulationController::get().resizeRenderWindow();
        ok = vandu::testing::pumpUntil([&] { return linesWith(log, "width: ") > before; }, 20000);
    }
    toFrame = millisecondsSince(start);
    ok = ok && vandu::SimulationController::get().robots().size() > 0;

    if (vandu::VanduMainFrame* frame = app.mainFrame()) frame->Close(true);
    vandu::testing::pumpEvents(200);
    app.OnExit();
    vandu::ConfigStore::setLocation("");
    for (const std::string& shown : dialogs.seen()) std::printf("dialog dismissed: %s\n", shown.c_str());
    return ok && dialogs.seen().empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROJECT.vandu [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string project = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int toolkitArgc = 1;
    if (!vandu::testing::startToolkit(toolkitArgc, argv, new vandu::VanduApp())) return 1;
    // Toolkit errors on standard error, not in message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    int failures = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        const double splash = vandu::VanduApp::kSplashMilliseconds;
        std::printf("run  window+open ms  render thread ms  first frame ms  first frame without splash ms\n");
        for (int run = 1; run <= runs; ++run) {
            double toWindow = 0, toThread = 0, toFrame = 0;
            if (!measure(project, toWindow, toThread, toFrame)) {
                std::printf("%3d  failed\n", run);
                ++failures;
                continue;
            }
            std::printf("%3d  %14.0f  %16.0f  %14.0f  %29.0f\n", run, toWindow, toThread, toFrame, toFrame - splash);
            std::fflush(stdout);
        }
    }
    wxEntryCleanup();
    return failures == 0 ? 0 : 1;
}
