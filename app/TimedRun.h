#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <string>

class wxFrame;

namespace vandu {

class ControllerOwner;

// The run the command line asked for with --seconds: it waits for the
// simulation to start and reach its end on simulated time, then closes the
// main window without asking (the run changes nothing) and leaves the exit
// status: 0 when the run and its trace are complete; the usage status when
// the trace could not be written; the not-run status when the simulation did
// not start or stopped before its end (said on standard error). GUI thread.
class TimedRun : public wxEvtHandler {
public:
    static constexpr int kPollMilliseconds = 100;
    // How long the start may take: the robots are built first.
    static constexpr int kStartLimitMilliseconds = 60000;

    TimedRun(wxFrame& frame, ControllerOwner& controller, std::string tracePath);
    ~TimedRun() override;
    TimedRun(const TimedRun&) = delete;
    TimedRun& operator=(const TimedRun&) = delete;

    // Ended the run (and closed the frame) with this status; -1 while it lasts.
    int exitStatus() const { return exitStatus_; }
    // The simulation could not be opened.
    void fail(const std::string& reason, int status);

private:
    void onTimer(wxTimerEvent& event);
    void end(int status);

    wxFrame& frame_;
    ControllerOwner& controller_;
    std::string tracePath_;
    wxTimer timer_;
    int waitedMilliseconds_ = 0;
    bool started_ = false;
    int exitStatus_ = -1;
};

}  // namespace vandu
