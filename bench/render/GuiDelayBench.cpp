// How long the GUI thread keeps events waiting while the example world runs
// three robot programs that never wait (each on its own engine thread) and
// the 3D view draws: the render loop with its frame rate limit (the default,
// then 30 frames per second, which a loaded machine reaches) and without one
// (0: frames back to back).
//
// Two probes run on the GUI thread's event loop for the measuring time:
// - posted calls: another thread posts a call carrying its time of posting
//   every 10 ms; the delay is the time until the GUI thread runs it;
// - a timer of 10 ms: its lateness is the time between two of its calls
//   beyond the 10 ms.
// Reported: the longest, the 99th percentile and the median of each, in
// milliseconds, and the frames per second drawn meanwhile.
//
//   tests/support/with-xvfb.sh gui_delay_bench [SECONDS]   (default 25)
#include <OgreFrameListener.h>
#include <OgreRoot.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/Robot.h"
#include "rcx/Emulator.h"
#include "render/RenderThread.h"
#include "render/SimulationScene.h"
#include "tests/render/StudioWindowRig.h"

namespace {

using Clock = std::chrono::steady_clock;
using vandu::test::StudioWindowRig;

constexpr auto kProbeInterval = std::chrono::milliseconds(10);

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
    double longest = 0, p99 = 0, median = 0;
    std::size_t samples = 0;
};

Spread spreadOf(std::vector<double> samples) {
    Spread s;
    s.samples = samples.size();
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.longest = samples.back();
    s.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    s.median = samples[samples.size() / 2];
    return s;
}

class FrameCounter : public Ogre::FrameListener {
public:
    bool frameStarted(const Ogre::FrameEvent&) override {
        ++frames_;
        return true;
    }
    long frames() const { return frames_.load(); }

private:
    std::atomic<long> frames_{0};
};

// The timer probe: the gap between two calls beyond the interval.
class LatenessTimer : public wxTimer {
public:
    void Notify() override {
        const Clock::time_point now = Clock::now();
        if (called_) lateness.push_back(std::max(0.0, milliseconds(now - last_ - kProbeInterval)));
        last_ = now;
        called_ = true;
    }
    std::vector<double> lateness;

private:
    Clock::time_point last_;
    bool called_ = false;
};

class EndTimer : public wxTimer {
public:
    explicit EndTimer(wxEventLoopBase& loop) : loop_(loop) {}
    void Notify() override { loop_.Exit(); }

private:
    wxEventLoopBase& loop_;
};

struct Result {
    Spread posted, timer;
    double framesPerSecond = 0;
    int running = 0;  // robot programs still running at the end
};

bool measure(double limit, int seconds, const std::string& folder, Result& result) {
    StudioWindowRig rig;
    std::string error;
    if (!rig.open(folder, StudioWindowRig::legacyGl, error, true)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // The example simulation's three robots, each running the busy loop.
    const double spots[][2] = {{2880, 2450}, {3120, 2450}, {3000, 2350}};
    std::vector<vandu::Robot*> robots;
    FrameCounter counter;
    rig.onRenderThread([&] {
        for (const auto& spot : spots) {
            vandu::Robot& robot = rig.placeRobot(spot[0], spot[1], 3);
            robot.settings().programBinary = VANDU_BUSY_LOOP_IMAGE;
            robots.push_back(&robot);
        }
        rig.scene().toggleRun();
        rig.input().setFocused(false);
        rig.registry().root()->addFrameListener(&counter);
    });
    for (vandu::Robot* robot : robots) {
        if (!robot->loadProgram() || !robot->start()) {
            std::fprintf(stderr, "cannot run %s\n", VANDU_BUSY_LOOP_IMAGE);
            return false;
        }
    }
    rig.thread().setFrameRateLimit(limit);
    if (!rig.start()) return false;
    rig.waitFrames(30);

    wxGUIEventLoop loop;
    LatenessTimer timer;
    EndTimer end(loop);
    std::mutex postedLock;
    std::vector<double> posted;
    std::atomic<bool> posting{true};
    const long framesBefore = counter.frames();
    const Clock::time_point began = Clock::now();
    timer.Start(int(kProbeInterval.count()));
    end.StartOnce(seconds * 1000);
    std::thread poster([&] {
        while (posting.load()) {
            const Clock::time_point sent = Clock::now();
            wxTheApp->CallAfter([&postedLock, &posted, sent] {
                const double delay = milliseconds(Clock::now() - sent);
                std::lock_guard<std::mutex> hold(postedLock);
                posted.push_back(delay);
            });
            std::this_thread::sleep_for(kProbeInterval);
        }
    });
    loop.Run();
    timer.Stop();
    result.framesPerSecond =
        double(counter.frames() - framesBefore) / std::chrono::duration<double>(Clock::now() - began).count();
    posting = false;
    poster.join();
    vandu::testing::pumpEvents(100);  // the calls still queued
    for (vandu::Robot* robot : robots)
        if (robot->emulator().state() == vandu::EmulatorState::ProgramRunning) ++result.running;
    {
        std::lock_guard<std::mutex> hold(postedLock);
        result.posted = spreadOf(posted);
    }
    result.timer = spreadOf(timer.lateness);
    for (vandu::Robot* robot : robots) robot->stop();
    rig.onRenderThread([&] { rig.registry().root()->removeFrameListener(&counter); });
    rig.close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    int wxArgc = 1;
    if (!vandu::test::startWindowSystem(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    std::printf("GUI thread's event delay, example world with three busy-looping robot programs and the 3D view,\n"
                "%d s each (ms: longest / 99th percentile / median)\n",
                seconds);
    std::printf("%10s %26s %26s %7s %8s\n", "frame limit", "posted call delay", "10 ms timer lateness", "fps",
                "running");
    int status = 0;
    // The default limit, one a loaded machine reaches, and none.
    for (double limit : {vandu::RenderThread::kDefaultFrameRateLimit, 30.0, 0.0}) {
        Result result;
        if (!measure(limit, seconds, VANDU_BENCH_DIR "/gui-delay-" + std::to_string(int(limit)), result)) {
            status = 1;
            continue;
        }
        std::printf("%10.0f %8.1f / %6.1f / %6.2f %8.1f / %6.1f / %6.2f %7.1f %8d\n", limit, result.posted.longest,
                    result.posted.p99, result.posted.median, result.timer.longest, result.timer.p99,
                    result.timer.median, result.framesPerSecond, result.running);
        std::fflush(stdout);
    }
    vandu::test::stopWindowSystem();
    return status;
}
