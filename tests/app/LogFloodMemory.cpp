// Measures the application's memory while robot programs log as fast as
// they can: the real application (main frame, robot panels, controller,
// render thread) with three robots, each running a program that reads a
// sensor, shows and prints the reading on every pass without sleeping.
// Prints the resident memory once a second, its peak, and how much it grew
// over the second half of the run. Runs with a configuration store and a
// media folder of its own.
//
//   vandu_log_flood_memory PROGRAM.emu [SECONDS]   (needs an X display)

#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/VanduApp.h"
#include "app/VanduMainFrame.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "app/ControllerOwner.h"
#include "model/ControllerCore.h"
#include "model/WorldSettings.h"
#include "tests/app/GuiTestSupport.h"
#include "tests/app/IsolatedAppRun.h"

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unknown.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

double mb(long kb) { return static_cast<double>(kb) / 1024.0; }

bool run(const std::string& program, int seconds) {
    vandu::testing::IsolatedAppRun appRun;
    if (!appRun.start({"vandu"})) return false;
    vandu::VanduMainFrame* frame = appRun.app().mainFrame();
    vandu::ControllerCore& controller = appRun.app().controller()->core();
    bool ok = frame != nullptr && controller.newSimulation(std::make_unique<vandu::WorldSettings>());
    for (int i = 0; ok && i < 3; ++i) controller.addRobot();
    const std::vector<vandu::Robot*> robots = controller.robots();
    ok = ok && robots.size() == 3 && vandu::testing::pumpUntil([&] {
             return std::all_of(robots.begin(), robots.end(), [](vandu::Robot* r) { return r->body() != nullptr; });
         }, 20000);
    for (vandu::Robot* robot : robots) {
        robot->settings().programBinary = program;
        ok = ok && robot->loadProgram();
    }
    ok = ok && controller.startSimulation();
    if (!ok) {
        std::printf("could not set up three robots running %s\n", program.c_str());
    } else {
        const long startKb = statusKb("VmRSS");
        std::printf("second  resident MB\n     0  %11.1f\n", mb(startKb));
        long halfKb = startKb;
        long halfPeakKb = 0;
        long lateLowKb = 0;
        const Clock::time_point start = Clock::now();
        for (int second = 1; second <= seconds; ++second) {
            vandu::testing::pumpEvents(static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(start + std::chrono::seconds(second) - Clock::now())
                    .count()));
            const long nowKb = statusKb("VmRSS");
            if (second == seconds / 2) halfKb = nowKb;
            if (second <= seconds / 2) halfPeakKb = std::max(halfPeakKb, nowKb);
            if (second > seconds / 2) lateLowKb = lateLowKb == 0 ? nowKb : std::min(lateLowKb, nowKb);
            std::printf("%6d  %11.1f\n", second, mb(nowKb));
            std::fflush(stdout);
        }
        const long endKb = statusKb("VmRSS");
        std::printf("peak resident (VmHWM): %.1f MB\n", mb(statusKb("VmHWM")));
        std::printf("resident at %d s: %.1f MB, at %d s: %.1f MB, growth over the second half: %+.1f MB\n",
                    seconds / 2, mb(halfKb), seconds, mb(endKb), mb(endKb - halfKb));
        std::printf("peak of the first half: %.1f MB, lowest of the second half: %.1f MB\n", mb(halfPeakKb),
                    mb(lateLowKb));
        for (std::size_t i = 0; i < robots.size(); ++i) {
            vandu::RobotPanel* panel = i < frame->robotPanels().size() ? frame->robotPanels()[i] : nullptr;
            const long lines = panel != nullptr && panel->log() != nullptr ? panel->log()->GetNumberOfLines() : -1;
            std::printf("robot %zu: program state %d, log control lines %ld\n", i,
                        static_cast<int>(robots[i]->emulator().state()), lines);
            if (panel != nullptr) {
                const std::string text = panel->logText();
                std::printf("  log ends: %s\n", text.substr(text.size() > 3000 ? text.size() - 3000 : 0).c_str());
            }
        }
    }

    controller.configureWorld();
    vandu::testing::pumpEvents(500);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM.emu [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int seconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 60;
    return vandu::testing::withApplication(argv, [&] { return run(program, seconds); }) ? 0 : 1;
}
