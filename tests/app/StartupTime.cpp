// Measures VanduApp's start-up with a project file on the command line, up
// to the first frame of the opened simulation: the whole start-up as the
// user sees it, and the same without the fixed splash wait. Runs with a
// configuration store and a media folder of its own (the build's media seen
// through links), so neither the user's settings nor the build's logs are
// touched.
//
//   vandu_startup_time PROJECT.vandu [RUNS]   (needs an X display)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/VanduApp.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/IsolatedAppRun.h"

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
    vandu::testing::IsolatedAppRun run;
    const std::string log = run.mainLog();
    const Clock::time_point start = Clock::now();
    if (!run.start({"vandu", "-f", project})) return false;
    toWindow = millisecondsSince(start);
    bool ok = vandu::testing::pumpUntil([&] { return linesWith(log, "Entry thread, start rendering") > 0; }, 20000);
    toThread = millisecondsSince(start);
    // A resize runs at the start of the next frame: the second one seen
    // means a whole frame of the opened simulation has been drawn.
    for (int frame = 1; ok && frame <= 2; ++frame) {
        const int before = linesWith(log, "width: ");
        run.app().controller()->core().resizeRenderWindow();
        ok = vandu::testing::pumpUntil([&] { return linesWith(log, "width: ") > before; }, 20000);
    }
    toFrame = millisecondsSince(start);
    ok = ok && run.app().controller()->core().robots().size() > 0;
    // A message box would have stopped the run: it was dismissed and is
    // reported when the run ends.
    return ok && run.dialogsSeen().empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROJECT.vandu [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string project = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int failures = 0;
    const bool started = vandu::testing::withApplication(argv, [&] {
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
        return true;
    });
    return started && failures == 0 ? 0 : 1;
}
