#pragma once

#include "gui/EmulatorEventPoster.h"
#include "model/ControllerState.h"
#include "model/StateListener.h"
#include "rcx/LogBuffer.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>

class wxStaticText;
class wxTextCtrl;

namespace vandu {

class ControllerCore;
class RcxLcdView;
class Robot;

// One robot's page in the main window's robot notebook: its name, colour,
// start position and program image, its RCX display and program log, and
// the buttons that act on this robot. Which buttons work follows the
// simulation controller's state and, while the simulation runs, the state
// of the robot's program. The layout is the XRC panel "RobotPanel"; the code
// finds its controls by name only. GUI thread only; the panel goes before
// its robot (it unsubscribes from the robot's Emulator) and before the
// controller it listens to.
class RobotPanel : public wxPanel, public StateListener {
public:
    // Opens the source editor for a panel (creating it when panel.editor()
    // is null). While none is installed the edit-sources button stays off.
    using SourceEditorOpener = std::function<void(RobotPanel&)>;
    // Opens the source editor for a panel at a line of a source file named
    // as an uncaught exception's report names it ("Robot.java").
    using SourceLineOpener = std::function<void(RobotPanel&, const std::string& file, int line)>;

    RobotPanel(wxWindow* parent, Robot& robot, ControllerCore& controller);
    ~RobotPanel() override;
    RobotPanel(const RobotPanel&) = delete;
    RobotPanel& operator=(const RobotPanel&) = delete;

    // Re-reads the controller state and the robot into the controls.
    void refresh() override;
    // The part of refresh after reading the controller state.
    void showState(ControllerState state);

    Robot& robot() { return robot_; }
    ControllerCore& controller() { return controller_; }
    // The robot's source editor frame registers itself (open true) when it is
    // built and unregisters (open false) when it is destroyed.
    void setEditor(wxWindow* frame, bool open);
    wxWindow* editor() const { return editor_; }
    // Closes the robot's source editor, if one is open, as its own close
    // would: unsaved text is saved or discarded as the user answers. False
    // when the user cancelled, and the editor stays.
    bool closeEditor();
    wxTextCtrl* log() const { return log_; }
    // The log as shown: a note of the dropped lines, if any, then the lines
    // that pass the trace choice, each ended by a line end.
    std::string logText() const;
    RcxLcdView* lcdView() const { return lcdView_; }

    static void setSourceEditorOpener(SourceEditorOpener opener);
    static void setSourceLineOpener(SourceLineOpener opener);

    // The uncaught exception of the last run as the page shows it until the
    // next start; empty when there was none.
    wxString shownException() const;
    // What a double-click on a line of the log or of the exception does:
    // a line that names a source place opens the editor there. True when it
    // named one.
    bool openSourceOfLine(const std::string& line);

private:
    template <class Control>
    Control* control(const char* name) const;
    void setEnabled(const char* name, bool enabled);

    void replaceLogPlaceholder(wxSize& placeholderSize);
    void showUncaughtException();
    void onLogDoubleClick(wxMouseEvent& event);
    void onExceptionDoubleClick(wxMouseEvent& event);
    // Start, stop and pause by the program's state; only while running.
    void applyProgramState(ControllerState state);
    void showColourSwatch();

    void onPlaceRobot(wxCommandEvent& event);
    void onPlaceTimer(wxTimerEvent& event);
    void onShowRobot(wxCommandEvent& event);
    void onManualDrive(wxCommandEvent& event);
    void onChooseColour(wxCommandEvent& event);
    void onLoadBinary(wxCommandEvent& event);
    void onEditSettings(wxCommandEvent& event);
    void onEditSources(wxCommandEvent& event);
    void onStart(wxCommandEvent& event);
    void onPause(wxCommandEvent& event);
    void onStop(wxCommandEvent& event);
    void onNameEntered(wxCommandEvent& event);
    void onNameLeft(wxFocusEvent& event);
    void commitName();
    void onBrickKey(unsigned key);
    void showColourTip(ControllerState state);
    void onLogEvent(wxCommandEvent& event);
    void onLogTimer(wxTimerEvent& event);
    void onTraceChoice(wxCommandEvent& event);
    void onClearLog(wxCommandEvent& event);
    void onSaveLog(wxCommandEvent& event);
    // Brings the log control up to date with shownLog_, by appending what is
    // new or, after lines were dropped or the choice changed, by writing it
    // all again; only while the log is on screen.
    void showLog(bool rewrite);
    bool showsLine(const LogLine& line) const;
    void onStateEvent(wxCommandEvent& event);

    Robot& robot_;
    ControllerCore& controller_;
    EmulatorEventPoster poster_;
    wxWindow* editor_ = nullptr;
    wxTextCtrl* log_ = nullptr;
    wxStaticText* exception_ = nullptr;  // above the log, shown while there is one
    RcxLcdView* lcdView_ = nullptr;
    wxTimer placeTimer_;
    // The newest lines the program logged, as the log control shows them
    // (the control keeps no more than these).
    LogBuffer shownLog_;
    bool showTrace_ = false;
    // shownLog_'s counts when the control was last brought up to date.
    std::size_t logAddedShown_ = 0;
    std::size_t logDroppedShown_ = 0;
    bool logRewritePending_ = false;
    // A program that logs without pause would keep the window busy writing
    // its log: the control is brought up to date at most every
    // kLogShowInterval, the rest waits for this timer.
    wxTimer logTimer_;
    std::chrono::steady_clock::time_point logShownAt_{};
};

}  // namespace vandu
