#pragma once

#include "model/ControllerState.h"
#include "model/RunSpeed.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <array>
#include <string>

class wxFrame;
class wxStatusBar;

namespace vandu {

class ControllerOwner;

// What the status line tells, read from the controller.
struct StatusFacts {
    ControllerState state = ControllerState::NoSimulation;
    bool anyProgramRunning = false;
    bool anyProgramPaused = false;
    double simulatedSeconds = 0.0;
    double behindSeconds = 0.0;
    // A run on simulated time shows its speed beside its time.
    bool simulatedTime = false;
    RunSpeed speed = RunSpeed::RealTime;
    bool hasSelectedRobot = false;
    std::string selectedRobot;
};

// The main window's status line: whether the world is configured, the
// simulation runs or its programs are paused; the simulated time of the
// run; the selected robot; and how far the run is behind real time, while
// it is. Refreshed a few times a second and on every controller change.
// GUI thread.
class StatusLine : public wxEvtHandler {
public:
    static constexpr int kFields = 4;
    static constexpr int kRefreshMilliseconds = 250;

    StatusLine(wxFrame& frame, ControllerOwner& controller);
    ~StatusLine() override;
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Reads the controller and shows what it found.
    void update();
    // The texts of the fields for these facts.
    static std::array<std::string, kFields> texts(const StatusFacts& facts);
    // The facts as the controller has them now.
    StatusFacts currentFacts() const;

private:
    void onTimer(wxTimerEvent& event);

    ControllerOwner& controller_;
    wxStatusBar* bar_ = nullptr;
    wxTimer timer_;
    std::array<std::string, kFields> shown_;
};

}  // namespace vandu
