#include "gui/RobotPanel.h"

#include "base/AtomicFile.h"
#include "gui/NumberText.h"
#include "gui/RcxLcdView.h"
#include "gui/RobotProgramLoad.h"
#include "gui/RobotSettingsDialog.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"
#include "rcx/DebugMap.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vandu {
namespace {

// One opener shared by all panels, made on first use. It may be empty, so it is tested before it
// is called.
RobotPanel::SourceEditorOpener& sourceEditorOpener() {
    static RobotPanel::SourceEditorOpener opener;
    return opener;
}

RobotPanel::SourceLineOpener& sourceLineOpener() {
    static RobotPanel::SourceLineOpener opener;
    return opener;
}

// One control's enabling in each controller state: left alone, on or off.
enum class Enabling { Keep, On, Off };

struct EnablingRow {
    const char* control;
    // Indexed by ControllerState: NoSimulation, Configure, Ready, Running.
    std::array<Enabling, 4> byState;
};

constexpr Enabling K = Enabling::Keep;
constexpr Enabling on = Enabling::On;
constexpr Enabling off = Enabling::Off;

// The program buttons are Keep while running: the program's own state
// decides there. The colour is chosen in the studio or on the page while
// the world is configured; the running simulation keeps it. Driving by hand
// is off while running: the programs drive.
const std::array<EnablingRow, 10> kEnablingTable = {{
    {"BUTTON_ROBOT_COLOUR", {K, on, on, off}},
    {"BUTTON_PLACE_ROBOT", {K, off, on, off}},
    {"BUTTON_START_SIMULATION", {K, off, off, K}},
    {"BUTTON_STOP_SIMULATION", {K, off, off, K}},
    {"BUTTON_PAUSE_SIMULATION", {K, off, off, K}},
    {"BUTTON_SHOW_ROBOT", {K, off, on, on}},
    {"BUTTON_MANUAL_ROBOT", {K, off, on, off}},
    {"BUTTON_EDIT_SOURCE_FILES", {K, K, on, off}},
    {"BUTTON_LOAD_BINARY", {K, K, on, off}},
    {"BUTTON_EDIT_SETTINGS", {K, K, on, off}},
}};
const EnablingRow kNameEditable = {"TEXT_ROBOT_NAME", {K, on, on, off}};

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

// Least time between two log updates caused by emulator events, so about ten a second at most;
// refresh, the trace choice and clearing do not wait for it.
constexpr auto kLogShowInterval = std::chrono::milliseconds(100);

// A program may print bytes that are no UTF-8; they show as Latin-1.
wxString logLineText(const std::string& line) {
    // FromUTF8 gives an empty string for invalid input, so an empty result from a line that has
    // bytes means it was not UTF-8. From8BitData then takes each byte as one character.
    wxString text = fromUtf8(line);
    if (text.empty() && !line.empty()) text = wxString::From8BitData(line.data(), line.size());
    return text;
}

// A line of a program in lockstep starts with the simulated time of its
// step, as vandu-sim's log writes it ("12.340 text").
wxString shownLine(const LogLine& line) {
    if (!line.simulatedMs) return logLineText(line.text);
    const std::uint32_t ms = *line.simulatedMs;
    return wxString::Format("%u.%03u ", unsigned(ms / 1000), unsigned(ms % 1000)) + logLineText(line.text);
}

wxString droppedNote(std::size_t dropped) {
    return wxString::Format("[%zu older lines dropped]\n", dropped);
}

// A colour component 0..1 as a byte, truncated.
unsigned char toByte(float component) {
    // 0.5 becomes 127.5 and then 127. Clamping first keeps the cast within a byte, as 1.2 would
    // otherwise give 306.
    const float scaled = std::clamp(component, 0.0f, 1.0f) * 255.0f;
    return static_cast<unsigned char>(scaled);
}

}  // namespace

void RobotPanel::setSourceEditorOpener(SourceEditorOpener opener) { sourceEditorOpener() = std::move(opener); }

void RobotPanel::setSourceLineOpener(SourceLineOpener opener) { sourceLineOpener() = std::move(opener); }

RobotPanel::RobotPanel(wxWindow* parent, Robot& robot, ControllerCore& controller)
    : robot_(robot), controller_(controller), poster_(*this), placeTimer_(this), logTimer_(this) {
    robot_.emulator().subscribe(&poster_, kSubscribeAll);
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "RobotPanel")) Create(parent);
    controller_.addListener(this);

    wxSize placeholderSize(RcxLcdView::kWidth, RcxLcdView::kViewHeight);
    replaceLogPlaceholder(placeholderSize);
    editor_ = nullptr;
    if (wxWindow* rcxPanel = control<wxWindow>("PANEL_RCX_VIEW")) {
        lcdView_ = new RcxLcdView(rcxPanel, robot_.emulator(), wxID_ANY, wxPoint(0, 0), placeholderSize);
        lcdView_->setKeyPressed([this](unsigned key) { onBrickKey(key); });
    }

    Bind(wxEVT_BUTTON, &RobotPanel::onPlaceRobot, this, XRCID("BUTTON_PLACE_ROBOT"));
    Bind(wxEVT_BUTTON, &RobotPanel::onShowRobot, this, XRCID("BUTTON_SHOW_ROBOT"));
    Bind(wxEVT_BUTTON, &RobotPanel::onManualDrive, this, XRCID("BUTTON_MANUAL_ROBOT"));
    Bind(wxEVT_BUTTON, &RobotPanel::onChooseColour, this, XRCID("BUTTON_ROBOT_COLOUR"));
    Bind(wxEVT_BUTTON, &RobotPanel::onLoadBinary, this, XRCID("BUTTON_LOAD_BINARY"));
    Bind(wxEVT_BUTTON, &RobotPanel::onEditSettings, this, XRCID("BUTTON_EDIT_SETTINGS"));
    Bind(wxEVT_BUTTON, &RobotPanel::onEditSources, this, XRCID("BUTTON_EDIT_SOURCE_FILES"));
    Bind(wxEVT_BUTTON, &RobotPanel::onStart, this, XRCID("BUTTON_START_SIMULATION"));
    Bind(wxEVT_BUTTON, &RobotPanel::onPause, this, XRCID("BUTTON_PAUSE_SIMULATION"));
    Bind(wxEVT_BUTTON, &RobotPanel::onStop, this, XRCID("BUTTON_STOP_SIMULATION"));
    Bind(wxEVT_TEXT_ENTER, &RobotPanel::onNameEntered, this, XRCID("TEXT_ROBOT_NAME"));
    // Focus events do not travel up to the panel: the field tells it itself
    // (and stops before the panel goes, see the destructor).
    if (auto* name = control<wxTextCtrl>("TEXT_ROBOT_NAME")) name->Bind(wxEVT_KILL_FOCUS, &RobotPanel::onNameLeft, this);
    Bind(wxEVT_TIMER, &RobotPanel::onPlaceTimer, this, placeTimer_.GetId());
    Bind(EVT_EMULATOR_LOG, &RobotPanel::onLogEvent, this);
    Bind(EVT_EMULATOR_STATE, &RobotPanel::onStateEvent, this);
    if (log_ != nullptr) log_->Bind(wxEVT_LEFT_DCLICK, &RobotPanel::onLogDoubleClick, this);
    if (exception_ != nullptr) exception_->Bind(wxEVT_LEFT_DCLICK, &RobotPanel::onExceptionDoubleClick, this);
    Bind(wxEVT_TIMER, &RobotPanel::onLogTimer, this, logTimer_.GetId());
    Bind(wxEVT_CHECKBOX, &RobotPanel::onTraceChoice, this, XRCID("CHECKBOX_LOG_TRACE"));
    Bind(wxEVT_BUTTON, &RobotPanel::onClearLog, this, XRCID("BUTTON_CLEAR_LOG"));
    Bind(wxEVT_BUTTON, &RobotPanel::onSaveLog, this, XRCID("BUTTON_SAVE_LOG"));
    if (auto* trace = control<wxCheckBox>("CHECKBOX_LOG_TRACE")) showTrace_ = trace->GetValue();

    // The page is not selected yet (refresh fills the name only for the
    // selected page), and a notebook does not announce its first page.
    if (auto* name = control<wxTextCtrl>("TEXT_ROBOT_NAME")) name->ChangeValue(fromUtf8(robot_.settings().name));
    refresh();
}

RobotPanel::~RobotPanel() {
    // No engine thread posts to this window after this; events already
    // queued die with it.
    robot_.emulator().unsubscribe(&poster_);
    if (auto* name = control<wxTextCtrl>("TEXT_ROBOT_NAME")) name->Unbind(wxEVT_KILL_FOCUS, &RobotPanel::onNameLeft, this);
    if (lcdView_ != nullptr) lcdView_->setKeyPressed(nullptr);
    controller_.removeListener(this);
    placeTimer_.Stop();
    logTimer_.Stop();
    // Deleted at once rather than at idle time: the frame unregisters from
    // this panel while it goes, and this panel is going too.
    wxWindow* frame = editor_;
    editor_ = nullptr;
    delete frame;
}

// Searches this panel's descendants by resource name. Null means that the control is absent or of
// another class; the callers test for it, so a resource lacking a control loses only that part.
template <class Control>
Control* RobotPanel::control(const char* name) const {
    return dynamic_cast<Control*>(FindWindow(XRCID(name)));
}

void RobotPanel::setEnabled(const char* name, bool enabled) {
    if (wxWindow* window = control<wxWindow>(name)) window->Enable(enabled);
}

void RobotPanel::replaceLogPlaceholder(wxSize& placeholderSize) {
    wxWindow* placeholder = control<wxWindow>("MultiTextRobotLog");
    if (placeholder == nullptr) return;
    const wxPoint position = placeholder->GetPosition();
    placeholderSize = placeholder->GetSize();
    placeholder->Disable();
    placeholder->Hide();
    wxWindow* parent = placeholder->GetParent();
    log_ = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, position, wxDefaultSize, wxTE_MULTILINE | wxTE_NOHIDESEL,
                          wxDefaultValidator, "text");
    // The log keeps the placeholder's height as its least height, so that
    // the layout decides how much of the log shows.
    log_->SetMinSize(wxSize(-1, placeholderSize.GetHeight()));
    if (wxSizer* sizer = parent->GetSizer()) {
        sizer->Detach(placeholder);
        sizer->Add(log_, 0, wxEXPAND, 0);
        sizer->Layout();
    }
    log_->Show();
    // The uncaught exception of the last run stays above the log until the
    // next start.
    exception_ = new wxStaticText(parent, wxID_ANY, wxEmptyString);
    exception_->SetForegroundColour(*wxRED);
    exception_->SetToolTip("Double-click to open the source at the line");
    if (wxSizer* sizer = parent->GetSizer()) {
        sizer->Prepend(exception_, 0, wxEXPAND | wxBOTTOM, 3);
        sizer->Layout();
    }
    exception_->Hide();
}

// The frame must report open as false before it is destroyed, or the destructor deletes it a
// second time.
void RobotPanel::setEditor(wxWindow* frame, bool open) { editor_ = open ? frame : nullptr; }

bool RobotPanel::closeEditor() {
    if (editor_ == nullptr) return true;
    // A close that may be vetoed asks with Cancel; once it went through,
    // the frame has unregistered itself.
    return editor_->Close(false) && editor_ == nullptr;
}

void RobotPanel::refresh() {
    showState(controller_.state());
    // The page may have just been selected: its log catches up.
    showLog(false);
    showUncaughtException();
}

void RobotPanel::showState(ControllerState state) {
    const RobotSettings& settings = robot_.settings();
    if (state == ControllerState::Configure || state == ControllerState::Ready) showColourSwatch();
    if (state == ControllerState::Ready) {
        if (auto* binary = control<wxTextCtrl>("TEXT_PROGRAM_BINARY")) binary->ChangeValue(fromUtf8(settings.programBinary));
    }
    applyProgramState(state);

    const auto column = static_cast<std::size_t>(state);
    if (column < 4) {
        for (const EnablingRow& row : kEnablingTable) {
            const Enabling rule = row.byState[column];
            if (rule == Enabling::Keep) continue;
            bool enabled = rule == Enabling::On;
            if (std::string(row.control) == "BUTTON_EDIT_SOURCE_FILES") enabled = enabled && sourceEditorOpener();
            setEnabled(row.control, enabled);
        }
        showColourTip(state);
        const Enabling editable = kNameEditable.byState[column];
        auto* name = control<wxTextCtrl>(kNameEditable.control);
        if (name != nullptr && editable != Enabling::Keep) name->SetEditable(editable == Enabling::On);
    }

    const Vector3f position = robot_.position();
    if (auto* x = control<wxTextCtrl>("TEXT_POSITION_X")) x->ChangeValue(formatFixed(position.x));
    if (auto* z = control<wxTextCtrl>("TEXT_POSITON_Z")) z->ChangeValue(formatFixed(position.z));

    auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent());
    if (book != nullptr) {
        const int page = book->FindPage(this);
        if (page != wxNOT_FOUND && page == book->GetSelection()) {
            book->SetPageText(static_cast<std::size_t>(page), fromUtf8(settings.name));
            if (auto* name = control<wxTextCtrl>("TEXT_ROBOT_NAME")) name->ChangeValue(fromUtf8(settings.name));
        }
    }
}

void RobotPanel::showColourTip(ControllerState state) {
    wxWindow* button = control<wxWindow>("BUTTON_ROBOT_COLOUR");
    if (button == nullptr || state == ControllerState::NoSimulation) return;
    button->SetToolTip(state == ControllerState::Running
                           ? "The colour cannot change while the simulation runs: Configure world first"
                           : "Choose the robot's colour");
}

void RobotPanel::showColourSwatch() {
    wxWindow* swatch = control<wxWindow>("TEXT_ROBOT_COLOUR");
    if (swatch == nullptr) return;
    const Colour& colour = robot_.settings().colour;
    swatch->SetBackgroundColour(wxColour(toByte(colour.r), toByte(colour.g), toByte(colour.b)));
    swatch->Refresh();
    swatch->Update();
}

void RobotPanel::applyProgramState(ControllerState state) {
    if (state != ControllerState::Running) return;
    bool start = false, stop = false, pause = false;
    switch (robot_.emulator().state()) {
    case EmulatorState::ProgramRunning: stop = pause = true; break;
    case EmulatorState::ProgramPaused: start = stop = true; break;
    case EmulatorState::ProgramLoaded: start = true; break;
    default: break;
    }
    setEnabled("BUTTON_START_SIMULATION", start);
    setEnabled("BUTTON_STOP_SIMULATION", stop);
    setEnabled("BUTTON_PAUSE_SIMULATION", pause);
}

void RobotPanel::onPlaceRobot(wxCommandEvent&) {
    controller_.placeRobot(robot_);
    // What placing changes on the render thread (the start position) shows
    // a second later.
    placeTimer_.StartOnce(1000);
}

void RobotPanel::onPlaceTimer(wxTimerEvent&) { refresh(); }

void RobotPanel::onShowRobot(wxCommandEvent&) {
    if (robot_.body() != nullptr) controller_.showRobot(robot_);
}

void RobotPanel::onManualDrive(wxCommandEvent&) { controller_.manualDrive(); }

void RobotPanel::onChooseColour(wxCommandEvent&) {
    const Colour& current = robot_.settings().colour;
    wxColour chosen(toByte(current.r), toByte(current.g), toByte(current.b));
    if (!UserPrompts::current().chooseColour(this, "Choose the background colour", chosen)) return;
    const float toUnit = 0.003921569f;
    const float red = chosen.Red() * toUnit;
    const float green = chosen.Green() * toUnit;
    const float blue = chosen.Blue() * toUnit;
    controller_.editRobotSettings(robot_, [&](RobotSettings& settings) { settings.colour = Colour{red, green, blue, 1.0f}; });
    controller_.setRobotColour(robot_, red, green, blue);
    refresh();
}

void RobotPanel::onLoadBinary(wxCommandEvent&) {
    std::string path;
    if (!UserPrompts::current().chooseFile(this, "Open file", "LeJos Binary|*.emu|All Files|*.*", path)) return;
    // A file that does not load leaves the robot's program as it was.
    const std::string problem = loadRobotProgram(controller_, robot_, path);
    if (!problem.empty()) UserPrompts::current().showMessage(this, programLoadFailureText(problem));
    refresh();
}

void RobotPanel::onEditSettings(wxCommandEvent&) {
    {
        RobotSettingsDialog dialog(this, robot_, controller_);
        dialog.ShowModal();
    }
    // The dialog may have renamed the robot or changed its program image.
    refresh();
}

void RobotPanel::onEditSources(wxCommandEvent&) {
    if (SourceEditorOpener& opener = sourceEditorOpener()) opener(*this);
}

// Start, pause and stop do not refresh the page; the buttons change when the emulator's state
// event reaches onStateEvent.
void RobotPanel::onStart(wxCommandEvent&) {
    if (!robot_.start()) UserPrompts::current().showMessage(this, "Robot Not Ready");
}

void RobotPanel::onPause(wxCommandEvent&) { robot_.pause(); }

void RobotPanel::onStop(wxCommandEvent&) { robot_.stop(); }

void RobotPanel::onNameEntered(wxCommandEvent&) { commitName(); }

// Leaving the field (Tab, a click elsewhere) commits the name as Enter does.
void RobotPanel::onNameLeft(wxFocusEvent& event) {
    event.Skip();
    auto* field = control<wxTextCtrl>("TEXT_ROBOT_NAME");
    if (field == nullptr || !field->IsEditable()) return;
    if (field->GetValue().utf8_string() == robot_.settings().name) return;
    commitName();
}

void RobotPanel::commitName() {
    if (auto* field = control<wxTextCtrl>("TEXT_ROBOT_NAME")) {
        const std::string name = field->GetValue().utf8_string();
        controller_.editRobotSettings(robot_, [&name](RobotSettings& settings) { settings.name = name; });
    }
    refresh();
}

// As on the brick: Run starts the loaded program, On-Off stops the one that
// runs. Only while the simulation runs; the program sees the key either way.
void RobotPanel::onBrickKey(unsigned key) {
    if (controller_.state() != ControllerState::Running) return;
    const EmulatorState program = robot_.emulator().state();
    if (key == kButtonRun && program == EmulatorState::ProgramLoaded) {
        robot_.start();
    } else if (key == kButtonOnOff &&
               (program == EmulatorState::ProgramRunning || program == EmulatorState::ProgramPaused)) {
        robot_.stop();
    }
}

// The lines are taken over on every event, but showing them is limited. With the timer already
// running nothing more is needed, as its showing includes these lines.
void RobotPanel::onLogEvent(wxCommandEvent&) {
    shownLog_.append(robot_.emulator().takeLog());
    if (logTimer_.IsRunning()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - logShownAt_ >= kLogShowInterval) {
        showLog(false);
    } else {
        // Shown 30 ms ago means a wait of 70 ms. The cast drops fractions, so a rest of 0.4 ms
        // becomes 0 and is raised to 1.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kLogShowInterval - (now - logShownAt_));
        logTimer_.StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 1)));
    }
}

void RobotPanel::onLogTimer(wxTimerEvent&) { showLog(false); }

bool RobotPanel::showsLine(const LogLine& line) const { return showTrace_ || line.kind != LogKind::Trace; }

std::string RobotPanel::logText() const {
    wxString text;
    if (shownLog_.dropped() > 0) text = droppedNote(shownLog_.dropped());
    for (const LogLine& line : shownLog_.lines())
        if (showsLine(line)) text += shownLine(line) + "\n";
    return text.utf8_string();
}

void RobotPanel::showLog(bool rewrite) {
    if (log_ == nullptr) return;
    // Text written into the log of a page that is not on screen makes the
    // toolkit scroll a view that is not mapped (GTK then reports criticals
    // from the scroll bar's adjustment): the log catches up when its page
    // shows again (refresh).
    logRewritePending_ = logRewritePending_ || rewrite;
    if (!log_->IsShownOnScreen()) return;
    logShownAt_ = std::chrono::steady_clock::now();
    const std::size_t added = shownLog_.added();
    if (logRewritePending_ || shownLog_.dropped() != logDroppedShown_ || added < logAddedShown_) {
        log_->ChangeValue(fromUtf8(logText()));
        log_->SetInsertionPointEnd();
        log_->ShowPosition(log_->GetLastPosition());
    } else if (added > logAddedShown_) {
        // Only appended lines since the last time: the newest of the buffer.
        const auto& lines = shownLog_.lines();
        wxString text;
        for (auto line = lines.end() - static_cast<std::ptrdiff_t>(added - logAddedShown_); line != lines.end(); ++line)
            if (showsLine(*line)) text += shownLine(*line) + "\n";
        if (!text.empty()) log_->AppendText(text);
    }
    logAddedShown_ = added;
    logDroppedShown_ = shownLog_.dropped();
    logRewritePending_ = false;
}

void RobotPanel::onTraceChoice(wxCommandEvent& event) {
    showTrace_ = event.IsChecked();
    showLog(true);
}

void RobotPanel::onClearLog(wxCommandEvent&) {
    shownLog_.clear();
    logTimer_.Stop();
    showLog(true);
}

// Writes from the buffer, not from the text control, so lines that still wait to be shown are
// saved as well.
void RobotPanel::onSaveLog(wxCommandEvent&) {
    std::string path;
    if (!UserPrompts::current().chooseSaveFile(this, "Save log", "Text Files|*.txt|All Files|*.*", path)) return;
    if (!writeFileAtomically(path, logText())) UserPrompts::current().showMessage(this, "Could not save the log to " + path);
}

void RobotPanel::onStateEvent(wxCommandEvent&) {
    applyProgramState(controller_.state());
    showUncaughtException();
}

void RobotPanel::showUncaughtException() {
    if (exception_ == nullptr) return;
    const std::string report = robot_.emulator().uncaughtReport();
    const std::string name = robot_.emulator().uncaughtException();
    const wxString text = !report.empty() ? fromUtf8(report) : !name.empty() ? "Uncaught " + fromUtf8(name) : wxString();
    if (text == exception_->GetLabel() && exception_->IsShown() == !text.empty()) return;
    exception_->SetLabel(text);
    exception_->Show(!text.empty());
    if (wxWindow* parent = exception_->GetParent()) parent->Layout();
}

wxString RobotPanel::shownException() const {
    return exception_ != nullptr && exception_->IsShown() ? exception_->GetLabel() : wxString();
}

bool RobotPanel::openSourceOfLine(const std::string& line) {
    std::string file;
    int number = 0;
    if (!DebugMap::sourcePlace(line, file, number)) return false;
    if (SourceLineOpener& opener = sourceLineOpener()) opener(*this, file, number);
    return true;
}

void RobotPanel::onLogDoubleClick(wxMouseEvent& event) {
    long column = 0, row = 0;
    if (log_->HitTest(event.GetPosition(), &column, &row) != wxTE_HT_UNKNOWN &&
        openSourceOfLine(log_->GetLineText(row).utf8_string()))
        return;
    event.Skip();  // the text control's own double-click: a word is selected
}

void RobotPanel::onExceptionDoubleClick(wxMouseEvent&) {
    // The first line names where the exception was thrown.
    const std::string text = exception_->GetLabel().utf8_string();
    openSourceOfLine(text.substr(0, text.find('\n')));
}

}  // namespace vandu
