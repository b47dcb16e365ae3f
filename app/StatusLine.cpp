/*
 * Shows the controller's condition as short texts in the frame's status bar. Each refresh takes
 * the same path: it gathers plain facts from the controller and the engine side, turns them into
 * texts in a function that touches no window, and writes only the fields that changed. The
 * controller is held by reference and must outlive the object.
 */
#include "app/StatusLine.h"

#include "app/ControllerOwner.h"
#include "model/Robot.h"
#include "render/EngineRenderSide.h"
#include "render/StatisticsOverlay.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <cstdio>

namespace vandu {

namespace {

std::string seconds(double value) {
    char text[32];
    // The comparison also turns a NaN into 0.0, as it does negative values; 12.34 gives "12.3".
    std::snprintf(text, sizeof text, "%.1f", value > 0.0 ? value : 0.0);
    return text;
}

std::string stateText(const StatusFacts& facts) {
    switch (facts.state) {
    case ControllerState::NoSimulation: return "No simulation";
    case ControllerState::Configure:
    case ControllerState::Ready: return "Configure";
    case ControllerState::Running:
        // Every program that has not ended waits for Start: nothing moves
        // by itself.
        return !facts.anyProgramRunning && facts.anyProgramPaused ? "Paused" : "Running";
    }
    return std::string();
}

}  // namespace

StatusLine::StatusLine(wxFrame& frame, ControllerOwner& controller) : controller_(controller), timer_(this) {
    bar_ = frame.GetStatusBar() != nullptr ? frame.GetStatusBar() : frame.CreateStatusBar(kFields);
    // SetStatusWidths needs a matching field count, and a bar the frame already had may have
    // another.
    if (bar_ != nullptr && bar_->GetFieldsCount() != kFields) bar_->SetFieldsCount(kFields);
    if (bar_ != nullptr) {
        // Fixed widths in pixels; -1 gives the selected robot's field the space that is left.
        const int widths[kFields] = {110, 200, -1, 220};
        bar_->SetStatusWidths(kFields, widths);
    }
    Bind(wxEVT_TIMER, &StatusLine::onTimer, this, timer_.GetId());
    timer_.Start(kRefreshMilliseconds);
    update();
}

StatusLine::~StatusLine() { timer_.Stop(); }

// A field left empty here clears what the bar showed before. A run at 12.34 s on simulated time
// gives "Simulated time: 12.3 s" followed by its speed in brackets.
std::array<std::string, StatusLine::kFields> StatusLine::texts(const StatusFacts& facts) {
    std::array<std::string, kFields> fields;
    fields[0] = stateText(facts);
    if (facts.state != ControllerState::NoSimulation) fields[1] = "Simulated time: " + seconds(facts.simulatedSeconds) + " s";
    if (facts.state == ControllerState::Running && facts.simulatedTime) fields[1] += " (" + speedText(facts.speed) + ")";
    if (facts.hasSelectedRobot) fields[2] = "Robot: " + facts.selectedRobot;
    if (facts.state == ControllerState::Running && StatisticsOverlay::shownBehind(facts.behindSeconds))
        fields[3] = StatisticsOverlay::behindText(facts.behindSeconds);
    return fields;
}

StatusFacts StatusLine::currentFacts() const {
    StatusFacts facts;
    ControllerCore& controller = controller_.core();
    facts.state = controller.state();
    // Without a simulation the default facts already say it all, and the engine side is not asked.
    if (facts.state == ControllerState::NoSimulation) return facts;
    for (Robot* robot : controller.robots()) {
        const EmulatorState program = robot->emulator().state();
        facts.anyProgramRunning = facts.anyProgramRunning || program == EmulatorState::ProgramRunning;
        facts.anyProgramPaused = facts.anyProgramPaused || program == EmulatorState::ProgramPaused;
    }
    const RunTime run = controller_.engine().runTime();
    facts.simulatedSeconds = run.simulatedSeconds;
    facts.behindSeconds = run.behindSeconds;
    facts.simulatedTime = run.simulatedTime;
    facts.speed = run.speed;
    if (Robot* selected = controller.selectedRobot()) {
        facts.hasSelectedRobot = true;
        facts.selectedRobot = selected->settings().name;
    }
    return facts;
}

void StatusLine::update() {
    if (bar_ == nullptr) return;
    const std::array<std::string, kFields> fields = texts(currentFacts());
    for (int i = 0; i < kFields; ++i) {
        // Skipping equal texts spares the bar needless redraws, as the timer comes here four times
        // a second.
        if (fields[i] == shown_[i]) continue;
        shown_[i] = fields[i];
        bar_->SetStatusText(wxString::FromUTF8(fields[i]), i);
    }
}

void StatusLine::onTimer(wxTimerEvent&) { update(); }

}  // namespace vandu
