/*
 * Watches a run by polling and closes the main window with a status. A tick reads the engine's run
 * time and the controller's state; started_ stays set once the run is seen on simulated time, and
 * the first exit status set is final. The frame and the controller are held by reference and must
 * outlive the object.
 */
#include "app/TimedRun.h"

#include "app/CommandLine.h"
#include "app/ControllerOwner.h"
#include "model/RunTime.h"
#include "render/EngineRenderSide.h"

#include <wx/frame.h>

#include <cstdio>

namespace vandu {

TimedRun::TimedRun(wxFrame& frame, ControllerOwner& controller, std::string tracePath)
    : frame_(frame), controller_(controller), tracePath_(std::move(tracePath)), timer_(this) {
    Bind(wxEVT_TIMER, &TimedRun::onTimer, this, timer_.GetId());
    timer_.Start(kPollMilliseconds);
}

TimedRun::~TimedRun() { timer_.Stop(); }

void TimedRun::fail(const std::string& reason, int status) {
    std::fprintf(stderr, "vandu: %s\n", reason.c_str());
    end(status);
}

void TimedRun::end(int status) {
    timer_.Stop();
    if (exitStatus_ >= 0) return;
    exitStatus_ = status;
    // Forced: nothing was changed, and nobody is there to answer.
    frame_.Close(true);
}

void TimedRun::onTimer(wxTimerEvent&) {
    if (exitStatus_ >= 0) return;
    const RunTime run = controller_.engine().runTime();
    const bool running = controller_.core().state() == ControllerState::Running;
    if (running && run.simulatedTime) started_ = true;
    // Checked before the stop below: a run that reached its end may have left the Running state
    // already, and must not count as stopped.
    if (started_ && run.ended) {
        if (run.recordFailed)
            fail("cannot write " + tracePath_ + " (the program's log, VanduMain.log, says why)", commandline::kExitUsage);
        else
            end(0);
        return;
    }
    if (started_ && !running) {
        fail("the run was stopped before its end", commandline::kExitNotRun);
        return;
    }
    waitedMilliseconds_ += kPollMilliseconds;
    // Counts ticks, not clock time: 60000 / 100 allows 600 polls, and the next one fails.
    if (!started_ && waitedMilliseconds_ > kStartLimitMilliseconds)
        fail("the simulation did not start", commandline::kExitNotRun);
}

}  // namespace vandu
