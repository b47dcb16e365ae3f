/*
 * Builds the main window from its XML layout, turns menu and tool commands into controller calls,
 * and shows the controller's state in return. refresh() is the way back: it reads the state, sets
 * which commands are usable from a table, and adds or removes notebook pages to match the robots.
 * New, Open, Close and Exit go through askToSaveChanges() first, while a timer keeps a recovery
 * copy of a changed project until it is saved or discarded. The 3D panel is attached by a separate
 * call after construction, and the render loop is stopped before the window is destroyed.
 */
#include "app/VanduMainFrame.h"

#include "app/ControllerOwner.h"
#include "app/StatusLine.h"
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "base/RecoveryFolder.h"
#include "gui/IconBitmap.h"
#include "gui/RenderConfigDialog.h"
#include "gui/RobotPanel.h"
#include "gui/WorldSettingsDialog.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"
#include "model/WorldSettings.h"
#include "render/EngineRenderSide.h"
#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace vandu {
namespace {

// The 3D view's frame rate limit: the configuration's "MaxFrameRate" when it
// is a number (0 draws back to back), else the render thread's default.
double configuredFrameRateLimit() {
    std::string text;
    if (!ConfigStore::read(ConfigStore::kMaxFrameRate, text)) return RenderThread::kDefaultFrameRateLimit;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "60" passes, while an empty text, "abc" and "60fps" give
    // the default. The comparison is written as a negation so that NaN is refused together with
    // negative values.
    if (end == text.c_str() || *end != '\0' || !(value >= 0.0)) return RenderThread::kDefaultFrameRateLimit;
    return value;
}

// Whether a command is usable in a controller state.
enum class Use { Off, On, WithRobots };

// One row of the table below: a command's name in the layout and its rule for each controller
// state. Configure and Running share a column, so a command cannot differ between those two here.
struct CommandRule {
    const char* name;
    Use noSimulation;
    Use configureOrRunning;
    Use ready;
};

// enableCommands() walks this table, and commands not listed, such as MENU_FILE_EXIT, are not
// touched by it. For example, in Ready with no robots TOOLBAR_ADD_ROBOT is usable and
// TOOLBAR_REMOVE_ROBOT is not; the first robot turns the second one on. A command with both a tool
// and a menu item needs a row for each.
constexpr CommandRule kCommandRules[] = {
    {"TOOLBAR_ADD_ROBOT", Use::Off, Use::Off, Use::On},
    {"TOOLBAR_REMOVE_ROBOT", Use::Off, Use::Off, Use::WithRobots},
    {"TOOLBAR_WORLD_SETTINGS", Use::Off, Use::Off, Use::On},
    {"TOOLBAR_CONFIGURE_WORLD", Use::Off, Use::On, Use::Off},
    {"TOOLBAR_CONFIGURE_ROBOT", Use::Off, Use::Off, Use::WithRobots},
    {"TOOLBAR_SIMULATION_MODE", Use::Off, Use::Off, Use::WithRobots},
    {"MENU_FILE_SAVE_SIMULATION_AS", Use::Off, Use::On, Use::On},
    {"MENU_FILE_SAVE_SIMULATION", Use::Off, Use::On, Use::On},
    {"MENU_FILE_NEW_SIMULATION", Use::On, Use::Off, Use::Off},
    {"MENU_FILE_OPEN_SIMULATION", Use::On, Use::Off, Use::Off},
    {"MENU_FILE_CLOSE_SIMULATION", Use::Off, Use::On, Use::On},
    {"MENU_ROBOT_ADD", Use::Off, Use::Off, Use::On},
    {"MENU_ROBOT_REMOVE", Use::Off, Use::Off, Use::WithRobots},
    {"MENU_ROBOT_VIEW", Use::Off, Use::Off, Use::WithRobots},
    {"MENU_SIMULATION_SETTINGS", Use::Off, Use::Off, Use::On},
    {"MENU_SIMULATION_CONFIGURE", Use::Off, Use::On, Use::Off},
    {"MENU_SIMULATION_START", Use::Off, Use::Off, Use::WithRobots},
    {"MENU_SIMULATION_RESET", Use::Off, Use::WithRobots, Use::WithRobots},
};

// The speeds of a run on simulated time, each its check item in the
// Simulation menu.
struct SpeedItem {
    const char* name;
    RunSpeed speed;
};

// Both the event bindings and the check marks are made from this table, so a speed added here
// needs no other code in this class, just its item in the layout.
constexpr SpeedItem kSpeedItems[] = {
    {"MENU_SIMULATION_PAUSE", RunSpeed::Paused},
    {"MENU_SIMULATION_REAL_TIME", RunSpeed::RealTime},
    {"MENU_SIMULATION_DOUBLE_SPEED", RunSpeed::Double},
    {"MENU_SIMULATION_QUADRUPLE_SPEED", RunSpeed::Quadruple},
    {"MENU_SIMULATION_FASTEST", RunSpeed::Fastest},
};
constexpr const char* kSimulatedTimeItem = "MENU_SIMULATION_SIMULATED_TIME";
constexpr const char* kStepItem = "MENU_SIMULATION_STEP";

// Just the exact text "1" turns simulated time on; a missing entry or a text such as "true" leaves
// it off. useSimulatedTime() writes the matching "1" or "0".
bool configuredSimulatedTime() {
    std::string text;
    return ConfigStore::read(ConfigStore::kSimulatedTime, text) && text == "1";
}

struct MenuIcon {
    const char* name;
    int number;
};

constexpr MenuIcon kMenuIcons[] = {
    {"MENU_FILE_NEW_SIMULATION", 0},      {"MENU_FILE_CLOSE_SIMULATION", 1},
    {"MENU_FILE_OPEN_SIMULATION", 2},     {"MENU_FILE_SAVE_SIMULATION", 3},
    {"MENU_FILE_SAVE_SIMULATION_AS", 4},  {"MENU_HELP_ABOUT", 5},
    {"MENU_HELP_OPEN_DOCUMENTATION", 6},  {"MENU_FILE_EXIT", 7},
    {"MENU_FILE_OPEN_SETTINGS", 8},       {"MENU_ROBOT_ADD", 9},
    {"MENU_ROBOT_REMOVE", 10},            {"MENU_SIMULATION_SETTINGS", 11},
    {"MENU_SIMULATION_CONFIGURE", 12},    {"MENU_ROBOT_VIEW", 13},
    {"MENU_SIMULATION_START", 14},
};

bool isUsable(Use use, std::size_t robotCount) {
    return use == Use::On || (use == Use::WithRobots && robotCount > 0);
}

// Picks the table column for a state; isUsable() then settles WithRobots with the robot count.
Use ruleFor(const CommandRule& rule, ControllerState state) {
    switch (state) {
        case ControllerState::NoSimulation: return rule.noSimulation;
        case ControllerState::Configure:
        case ControllerState::Running: return rule.configureOrRunning;
        case ControllerState::Ready: return rule.ready;
    }
    // The switch has no default, so a compiler can warn when a new state lacks a case. A value
    // outside the named states ends here and disables the command.
    return Use::Off;
}

// The search may match just at position 0, so this is a prefix test: "TOOLBAR_ADD_ROBOT" is a
// tool, "MENU_ROBOT_ADD" is not.
bool isToolName(const char* name) { return std::string(name).rfind("TOOLBAR_", 0) == 0; }

wxString toWx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// A name the user typed without an extension gets the project files' own,
// so that the file shows in the Open dialog's filter.
std::string withProjectExtension(const std::string& path) {
    const wxFileName name(toWx(path));
    // "arena" gets the extension appended and "arena.txt" stays as typed. So does "arena.v2",
    // because whatever follows the last dot counts as an extension.
    return name.HasExt() ? path : path + VanduMainFrame::kProjectExtension;
}


}  // namespace

// When the layout cannot be loaded, the constructor stops before it registers with the controller
// or binds a command. The other methods therefore test loaded_ or a control's pointer before they
// use the window.
VanduMainFrame::VanduMainFrame(ControllerOwner& controller)
    : controller_(controller.core()), engine_(controller.engine()) {
    // Fills this already existing frame from the layout instead of making a new one, so the
    // controls found below are children of this object.
    loaded_ = wxXmlResource::Get()->LoadFrame(this, nullptr, kResourceName);
    if (!loaded_) return;
    notebook_ = XRCCTRL(*this, "RoboTabHolder", wxNotebook);
    splitter_ = XRCCTRL(*this, "SPLITTERWINDOW_CONTENT", wxSplitterWindow);
    toolBar_ = GetToolBar();
    if (toolBar_ == nullptr) toolBar_ = XRCCTRL(*this, "VanduMainFrame_toolbar", wxToolBar);
    startHint_ = XRCCTRL(*this, "TEXT_START_HINT", wxStaticText);
    if (startHint_ != nullptr) startHint_->SetLabel(toWx(startHintText()));
    startTimer_.SetOwner(this);
    projectCopyTimer_.SetOwner(this);
    // Both timers report to this frame, so each handler is bound with its timer's id; without it
    // one handler would also get the other timer's ticks.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { updateProjectCopy(); }, projectCopyTimer_.GetId());
    projectCopyTimer_.Start(kProjectCopyMilliseconds);

    controller_.addListener(this);
    engine_.setFrameRateLimit(configuredFrameRateLimit());
    listening_ = true;
    // While this is false, a page change refreshes the page but does not select its robot in the
    // controller. addRobotPages() sets it to true with the last page it adds.
    pagesReady_ = false;
    resizePending_ = false;
    // Comes after the controls were looked up, because it also binds to the splitter and the
    // notebook.
    bindCommands();
    setMenuIcons();
    // The value was just read from the configuration, so it is applied without being written back.
    useSimulatedTime(configuredSimulatedTime(), false);
    // Made before the first refresh(), which updates it along with the rest of the window.
    statusLine_ = std::make_unique<StatusLine>(*this, controller);
    refresh();
}

VanduMainFrame::~VanduMainFrame() {
    projectCopyTimer_.Stop();
    statusLine_.reset();
    if (listening_) {
        controller_.removeListener(this);
        // The engine was given a plain pointer to the panel this frame owns, so it is taken back
        // before the panel is destroyed below.
        if (renderPanel_) engine_.setRenderPanel(nullptr);
    }
    renderPanel_.reset();
}

// Connects the layout's commands to their handlers. Tool clicks and menu choices arrive as the
// same event type in wxWidgets, so one helper serves both, and a tool and a menu item with the
// same purpose share a handler.
void VanduMainFrame::bindCommands() {
    const auto command = [this](const char* name, void (VanduMainFrame::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, XRCID(name));
    };
    command("TOOLBAR_ADD_ROBOT", &VanduMainFrame::onAddRobot);
    command("MENU_ROBOT_ADD", &VanduMainFrame::onAddRobot);
    command("TOOLBAR_REMOVE_ROBOT", &VanduMainFrame::onRemoveRobot);
    command("MENU_ROBOT_REMOVE", &VanduMainFrame::onRemoveRobot);
    command("TOOLBAR_WORLD_SETTINGS", &VanduMainFrame::onWorldSettings);
    command("MENU_SIMULATION_SETTINGS", &VanduMainFrame::onWorldSettings);
    command("TOOLBAR_CONFIGURE_WORLD", &VanduMainFrame::onConfigureWorld);
    command("MENU_SIMULATION_CONFIGURE", &VanduMainFrame::onConfigureWorld);
    command("TOOLBAR_CONFIGURE_ROBOT", &VanduMainFrame::onConfigureRobot);
    command("MENU_ROBOT_VIEW", &VanduMainFrame::onConfigureRobot);
    command("TOOLBAR_SIMULATION_MODE", &VanduMainFrame::onStartSimulation);
    command("MENU_SIMULATION_START", &VanduMainFrame::onStartSimulation);
    command("MENU_SIMULATION_RESET", &VanduMainFrame::onResetSimulation);
    command(kSimulatedTimeItem, &VanduMainFrame::onSimulatedTime);
    // Each handler keeps its own copy of the speed, so it does not depend on the loop variable
    // after the loop has ended.
    for (const SpeedItem& item : kSpeedItems)
        Bind(wxEVT_MENU, [this, speed = item.speed](wxCommandEvent&) { chooseRunSpeed(speed); }, XRCID(item.name));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { stepRun(); }, XRCID(kStepItem));
    command("MENU_FILE_NEW_SIMULATION", &VanduMainFrame::onNewSimulation);
    command("MENU_FILE_OPEN_SIMULATION", &VanduMainFrame::onOpenSimulation);
    command("MENU_FILE_SAVE_SIMULATION_AS", &VanduMainFrame::onSaveSimulationAs);
    command("MENU_FILE_SAVE_SIMULATION", &VanduMainFrame::onSaveSimulation);
    command("MENU_FILE_CLOSE_SIMULATION", &VanduMainFrame::onCloseSimulation);
    command("MENU_FILE_OPEN_SETTINGS", &VanduMainFrame::onPreferences);
    command("MENU_FILE_EXIT", &VanduMainFrame::onExit);
    command("MENU_HELP_OPEN_DOCUMENTATION", &VanduMainFrame::onDocumentation);
    command("MENU_HELP_ABOUT", &VanduMainFrame::onAbout);
    Bind(wxEVT_CLOSE_WINDOW, &VanduMainFrame::onClose, this);
    Bind(wxEVT_SIZE, &VanduMainFrame::onSize, this);
    Bind(wxEVT_IDLE, &VanduMainFrame::onIdle, this);
    Bind(wxEVT_TIMER, &VanduMainFrame::onStartTimer, this, startTimer_.GetId());
    if (splitter_ != nullptr) splitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &VanduMainFrame::onSashMoved, this);
    if (notebook_ != nullptr) notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &VanduMainFrame::onPageChanged, this);
}

void VanduMainFrame::setMenuIcons() {
    wxMenuBar* menus = GetMenuBar();
    if (menus == nullptr) return;
    for (const MenuIcon& entry : kMenuIcons) {
        wxMenuItem* item = menus->FindItem(XRCID(entry.name));
        if (item != nullptr) item->SetBitmap(icon(entry.number));
    }
    // The platform menu shows a bitmap only for items appended after it
    // was set: take every item out and append it again, in its order.
    for (std::size_t m = 0; m < menus->GetMenuCount(); ++m) {
        wxMenu* menu = menus->GetMenu(m);
        // Works on a copy of the item list, because removing items changes the menu's own list
        // during the loop.
        std::vector<wxMenuItem*> items(menu->GetMenuItems().begin(), menu->GetMenuItems().end());
        // Remove() detaches an item without deleting it, so the same objects, with their ids and
        // submenus, can be appended again.
        for (wxMenuItem* item : items) menu->Remove(item);
        for (wxMenuItem* item : items) menu->Append(item);
    }
}

// The name's prefix decides between tool bar and menu bar. A command the layout does not contain
// is passed over.
void VanduMainFrame::setCommandEnabled(const char* name, bool enabled) {
    if (isToolName(name)) {
        if (toolBar_ != nullptr) toolBar_->EnableTool(XRCID(name), enabled);
    } else if (wxMenuBar* menus = GetMenuBar()) {
        // The menu bar expects the item to exist when it is enabled or disabled, hence the lookup
        // first.
        if (menus->FindItem(XRCID(name)) != nullptr) menus->Enable(XRCID(name), enabled);
    }
}

// Brings the window in line with the controller and can be called at any time, since it works from
// the current state and not from what changed. The robot pages are rebuilt just in two states:
// NoSimulation removes them all, Ready matches them to the robots. In Configure and Running they
// stay as they are.
void VanduMainFrame::refresh() {
    if (statusLine_) statusLine_->update();
    if (!loaded_) return;
    ControllerCore& controller = controller_;
    // The render system is fixed once the render window exists.
    if (engine_.hasRenderWindow()) setCommandEnabled("MENU_FILE_OPEN_SETTINGS", false);
    enableCommands();

    const ControllerState state = controller.state();
    showStartHint(state == ControllerState::NoSimulation);
    if (state == ControllerState::NoSimulation && notebook_ != nullptr) {
        // The list is emptied before the pages are deleted, so that a page change sent during the
        // deletion finds no panel in onPageChanged() and stops there.
        robotPanels_.clear();
        notebook_->DeleteAllPages();
        notebook_->Hide();
        // One pixel for the notebook's pane leaves practically the whole width to the 3D view.
        moveSash(1);
    } else if (state == ControllerState::Ready && notebook_ != nullptr) {
        // A robot already taken out of the simulation whose removal has not
        // reached this frame yet loses just its page, not everybody's.
        const std::vector<Robot*> robots = controller.robots();
        // A copy, because removeRobotPage() erases from robotPanels_ while this loop runs.
        const std::vector<RobotPanel*> panels = robotPanels_;
        for (RobotPanel* panel : panels)
            if (std::find(robots.begin(), robots.end(), &panel->robot()) == robots.end()) removeRobotPage(panel);
        // Runs after the removals, so the positions of the remaining pages follow the order of the
        // robots again.
        addRobotPages(robots);
    }
    if (toolBar_ != nullptr) toolBar_->Realize();
    Refresh();
}

void VanduMainFrame::enableCommands() {
    ControllerCore& controller = controller_;
    const ControllerState state = controller.state();
    const std::size_t robotCount = controller.robots().size();
    for (const CommandRule& rule : kCommandRules)
        setCommandEnabled(rule.name, isUsable(ruleFor(rule, state), robotCount));
    enableTimeCommands();
}

// The clock item can be changed just while no run is going on, the speeds and the single step just
// during a run on simulated time. In a run on real time the speed items are disabled but still
// show the chosen speed.
void VanduMainFrame::enableTimeCommands() {
    wxMenuBar* menus = GetMenuBar();
    if (menus == nullptr) return;
    ControllerCore& controller = controller_;
    const bool running = controller.state() == ControllerState::Running;
    const bool simulated = controller.runPlan().simulatedTime;
    // The clock is chosen for a run before it starts.
    if (wxMenuItem* item = menus->FindItem(XRCID(kSimulatedTimeItem))) {
        item->Enable(!running);
        item->Check(simulated);
    }
    const bool speeds = simulated && running;
    for (const SpeedItem& entry : kSpeedItems) {
        if (wxMenuItem* item = menus->FindItem(XRCID(entry.name))) {
            item->Enable(speeds);
            // Sets the mark on every speed item, not just the new one. A click toggles a check
            // item by itself, so choosing the current speed again would otherwise leave it
            // unmarked.
            item->Check(entry.speed == runSpeed_);
        }
    }
    if (wxMenuItem* item = menus->FindItem(XRCID(kStepItem))) item->Enable(speeds);
}

// Changes one field of the plan and hands the whole plan back, so an end time or trace path set by
// planRunEnd() survives. With remember the choice is also stored for the next start.
void VanduMainFrame::useSimulatedTime(bool on, bool remember) {
    ControllerCore& controller = controller_;
    RunPlan plan = controller.runPlan();
    plan.simulatedTime = on;
    controller.setRunPlan(plan);
    if (remember) ConfigStore::write(ConfigStore::kSimulatedTime, on ? "1" : "0");
    if (loaded_) enableTimeCommands();
}

bool VanduMainFrame::usesSimulatedTime() const { return controller_.runPlan().simulatedTime; }

// The counterpart of useSimulatedTime(): it sets the end and the trace file and keeps the clock
// chosen before.
void VanduMainFrame::planRunEnd(std::uint32_t endMs, const std::string& tracePath) {
    ControllerCore& controller = controller_;
    RunPlan plan = controller.runPlan();
    plan.endMs = endMs;
    plan.tracePath = tracePath;
    controller.setRunPlan(plan);
}

// The speed is kept here as well as in the controller, because the check marks in the menu are set
// from runSpeed_.
void VanduMainFrame::chooseRunSpeed(RunSpeed speed) {
    runSpeed_ = speed;
    controller_.setRunSpeed(speed);
    if (loaded_) enableTimeCommands();
}

void VanduMainFrame::stepRun() {
    // The step holds the run there.
    runSpeed_ = RunSpeed::Paused;
    controller_.stepOnce();
    if (loaded_) enableTimeCommands();
}

void VanduMainFrame::onSimulatedTime(wxCommandEvent& event) { useSimulatedTime(event.IsChecked(), true); }

// Compares addresses, not names, so two robots with the same name keep separate pages. The result
// is null when the robot has no page.
RobotPanel* VanduMainFrame::panelOf(const Robot& robot) const {
    const auto found = std::find_if(robotPanels_.begin(), robotPanels_.end(),
                                    [&robot](RobotPanel* panel) { return &panel->robot() == &robot; });
    return found != robotPanels_.end() ? *found : nullptr;
}

// Adds a page for each robot that has none, at the robot's place in the list. With robots A, B and
// C and pages for A and C, B has index 1 and its page goes between the two.
void VanduMainFrame::addRobotPages(const std::vector<Robot*>& robots) {
    // The pages already there stay as they are: with them their robots'
    // open source editors, logs and everything typed into them.
    std::size_t missing = 0;
    for (Robot* robot : robots)
        if (panelOf(*robot) == nullptr) ++missing;
    // Returning here also leaves the sash where the user put it; it is moved just when a page was
    // added.
    if (missing == 0) return;
    pagesReady_ = false;
    for (std::size_t i = 0; i < robots.size(); ++i) {
        if (panelOf(*robots[i]) != nullptr) continue;
        // The notebook is the panel's parent and deletes it with its page; robotPanels_ merely
        // points to it.
        auto* panel = new RobotPanel(notebook_, *robots[i], controller_);
        // The limit keeps the insertion within the present pages when the robot's index lies
        // beyond them.
        const std::size_t at = std::min(i, robotPanels_.size());
        robotPanels_.insert(robotPanels_.begin() + static_cast<std::ptrdiff_t>(at), panel);
        // Each added page is selected: only the last one's selection is
        // handed to the controller.
        if (--missing == 0) pagesReady_ = true;
        notebook_->InsertPage(at, panel, wxString::FromUTF8(robots[i]->settings().name.c_str()), true);
    }
    notebook_->Show();
    const wxSize minimum = notebook_->GetMinSize();
    // The layout's minimum width wins; when it sets none, the notebook's own best width is used.
    moveSash(minimum.GetWidth() > 0 ? minimum.GetWidth() : notebook_->GetBestSize().GetWidth());
}

// Does nothing when the page is already gone, for instance because refresh() removed it first.
void VanduMainFrame::robotRemoved(Robot& robot) {
    if (RobotPanel* panel = panelOf(robot)) removeRobotPage(panel);
}

void VanduMainFrame::removeRobotPage(RobotPanel* panel) {
    // Taken off the list before the page is deleted, so that a page change caused by the deletion
    // cannot reach the panel that is going away.
    robotPanels_.erase(std::remove(robotPanels_.begin(), robotPanels_.end(), panel), robotPanels_.end());
    const int page = notebook_ != nullptr ? notebook_->FindPage(panel) : wxNOT_FOUND;
    // The panel goes now, while its robot still exists.
    if (page != wxNOT_FOUND) notebook_->DeletePage(static_cast<std::size_t>(page));
}

void VanduMainFrame::moveSash(int position) {
    if (splitter_ == nullptr || splitter_->GetSashPosition() == position) return;
    splitter_->SetSashPosition(position);
    // The 3D view changed its size: refit it at the next idle time, as
    // after a resize of the frame.
    resizePending_ = true;
}

bool VanduMainFrame::openFile(const std::string& path) { return controller_.openSimulation(path); }

// Called by the timer, and directly after a recovery. The project is written to a side file, read
// back as text and stored as a recovery copy if it differs from the last one stored.
// projectCopyPath_ is kept between calls, so later copies replace the earlier one instead of
// piling up.
void VanduMainFrame::updateProjectCopy() {
    ControllerCore& controller = controller_;
    if (controller.simulation() == nullptr || !controller.modified()) {
        // Saved, or the changes were discarded: nothing to recover.
        dropProjectCopy();
        return;
    }
    if (projectCopyPath_.empty()) projectCopyPath_ = RecoveryFolder::newCopyPath("project");
    // Without a path there is no copy this time; the path is still empty at the next tick, so a
    // new one is asked for then.
    if (projectCopyPath_.empty()) return;
    // The project as Save would write it, then kept with the file it belongs to.
    const std::string written = projectCopyPath_ + ".vandu";
    // A failed write leaves the copy stored earlier as it is.
    if (!controller.writeSimulationCopy(written)) return;
    std::ifstream in(written, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    RecoveryFolder::remove(written);
    // An empty text means the side file could not be read or held nothing, and it must not replace
    // a useful copy. An unchanged project costs no further write to the recovery folder.
    if (text.empty() || text == projectCopyText_) return;
    const RecoveryCopy copy{"project", controller.filePath(), "UTF-8", text, projectCopyPath_};
    // The text is remembered just after a successful write, so a failed one is tried again at the
    // next tick.
    if (RecoveryFolder::write(copy)) projectCopyText_ = std::move(text);
}

// The controller opens projects from files, so the copy's content is first put into one. The block
// around the stream closes it before the controller reads it. False means that the file could not
// be written or opened; the recovery copy itself is not removed here in either case.
bool VanduMainFrame::openRecoveredProject(const RecoveryCopy& copy) {
    // Read from a file of its own, beside the copy.
    const std::string readable = copy.path + ".vandu";
    {
        std::ofstream out(readable, std::ios::binary | std::ios::trunc);
        out << copy.content;
        if (!out) {
            RecoveryFolder::remove(readable);
            return false;
        }
    }
    ControllerCore& controller = controller_;
    const bool opened = controller.openSimulation(readable);
    RecoveryFolder::remove(readable);
    if (!opened) return false;
    // Without this the project would belong to the side file just removed, and Save would write
    // there instead of to the user's file.
    controller.takeOverFile(copy.original);
    controller.notifyListeners();
    // Does not wait for the timer, so a changed project has a copy of its own from the start.
    updateProjectCopy();
    return true;
}

void VanduMainFrame::showStartHint(bool shown) {
    // An unchanged state ends here, which spares a new layout and a refit of the 3D view at each
    // refresh().
    if (startHint_ == nullptr || startHint_->IsShown() == shown) return;
    startHint_->Show(shown);
    if (wxWindow* parent = startHint_->GetParent()) parent->Layout();
    // The 3D view below it changed its size.
    resizePending_ = true;
}

// The second line appears just when the example file exists, so the hint does not point to a file
// that is not there. With the media folder /opt/vandu/media the path starts out as
// /opt/vandu/media/../examples/Arena.vandu.
std::string VanduMainFrame::startHintText() {
    std::string text = "To begin, make a simulation with File > New simulation, or open one with File > Open simulation.";
    // The example simulation lies next to the media folder, in the build
    // folder as in an installation.
    const std::string example = normalisePath(mediaFolder() + "/../examples/Arena.vandu");
    if (!example.empty() && wxFileName::FileExists(toWx(example)))
        text += "\nThe example simulation with three robots is " + example + ".";
    return text;
}

// Polls instead of starting at once. Counting begins at zero again, so a second call gets the full
// waiting time.
void VanduMainFrame::startWhenBuilt() {
    startTicks_ = 0;
    startTimer_.Start(kStartPollMilliseconds);
}

// Started once every robot's vehicle is in the world (or after a while, when
// one of them cannot be built), so that none drives off before the others.
void VanduMainFrame::onStartTimer(wxTimerEvent&) {
    ControllerCore& controller = controller_;
    if (controller.state() != ControllerState::Ready) {
        // The simulation was closed, started or reconfigured in the meantime, so the planned start
        // no longer applies.
        startTimer_.Stop();
        return;
    }
    const std::vector<Robot*> robots = controller.robots();
    const bool built = std::all_of(robots.begin(), robots.end(), [](Robot* robot) { return robot->body() != nullptr; });
    // Ticks are counted just while a body is missing. With a limit of 3, the first two such ticks
    // return and the third starts the run regardless. An empty robot list counts as built and
    // starts at the first tick.
    if (!built && ++startTicks_ < kStartPollLimit) return;
    startTimer_.Stop();
    // The handler ignores its argument, so an empty event will do.
    wxCommandEvent start;
    onStartSimulation(start);
}

// True tells the caller to go on, false to stop. An unchanged project still asks through the
// source editors, whose texts are separate from it.
bool VanduMainFrame::askToSaveChanges() {
    ControllerCore& controller = controller_;
    if (controller.simulation() == nullptr || !controller.modified()) return closeSourceEditors();
    wxMessageDialog question(this, kSaveChangesQuestion, "VANDU", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    switch (question.ShowModal()) {
        // A save that fails or is cancelled counts as a no, so the caller does not close a project
        // that is still unsaved.
        case wxID_YES: return save() && closeSourceEditors();
        case wxID_NO:
            // The recovery copy is dropped after the editors have closed; a Cancel in one of them
            // keeps the project open and its copy in place.
            if (!closeSourceEditors()) return false;
            // Discarded on purpose: there is nothing to recover.
            dropProjectCopy();
            return true;
        default: return false;
    }
}

// The text is forgotten along with the path, because updateProjectCopy() would otherwise take an
// equal project for one already stored. If a changed project stays open after this, the next tick
// makes a new copy under a new path.
void VanduMainFrame::dropProjectCopy() {
    RecoveryFolder::remove(projectCopyPath_);
    projectCopyPath_.clear();
    projectCopyText_.clear();
}

bool VanduMainFrame::closeSourceEditors() {
    // Each editor asks about its unsaved pages, with Cancel: Cancel in any
    // of them keeps them all, and whatever asked for the close stops.
    for (RobotPanel* panel : robotPanels_) {
        wxWindow* editor = panel->editor();
        // The first editor that refuses ends the loop, so the later ones are not asked.
        if (editor != nullptr && !editor->Close()) return false;
    }
    return true;
}

// Where the file dialogs start: the current project's folder, or an empty string when the project
// has no file yet or its folder no longer exists.
wxString VanduMainFrame::projectFolder() const {
    const std::string& file = controller_.filePath();
    if (file.empty()) return wxEmptyString;
    const wxString folder = wxFileName(toWx(file)).GetPath();
    return wxFileName::DirExists(folder) ? folder : wxString();
}

// A project without a file goes through saveAs(), so false can also mean that the user cancelled
// the dialog. The recovery copy is dropped just after a successful save.
bool VanduMainFrame::save() {
    ControllerCore& controller = controller_;
    const bool saved = !controller.filePath().empty() ? controller.saveSimulation(controller.filePath()) : saveAs();
    if (saved) dropProjectCopy();
    return saved;
}

bool VanduMainFrame::saveAs() {
    wxFileDialog dialog(this, "Save file", projectFolder(), "", kProjectFileFilter, wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The extension may be added here, after the dialog, so the dialog
    // cannot be the one that asks.
    const std::string path = withProjectExtension(chosenPath(dialog));
    // When the user types "arena", the dialog sees that name alone, while the file at risk is the
    // one with the extension added. No is the default answer, so pressing Enter by reflex replaces
    // nothing.
    if (wxFileName::Exists(wxString::FromUTF8(path))) {
        wxMessageDialog question(this, wxString::FromUTF8(std::string(kReplaceFileQuestion) + path), "VANDU",
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (question.ShowModal() != wxID_YES) return false;
    }
    if (!controller_.saveSimulation(path)) return false;
    dropProjectCopy();
    return true;
}

void VanduMainFrame::attachRenderPanel() {
    // A second call does nothing, so the engine keeps the panel it was given first.
    if (!loaded_ || renderPanel_) return;
    wxWindow* panel = RenderPanel::find(*this);
    if (panel == nullptr) {
        RenderEngine::log("Cannot find the render panel PANEL_RENDER_WINDOW: no 3D view");
        return;
    }
    // The panes get their sizes now, not at the next event: the render
    // window may be made in the panel before the event loop runs (-f).
    if (splitter_ != nullptr) {
        splitter_->UpdateSize();
        if (wxWindow* pane = splitter_->GetWindow2()) pane->Layout();
    }
    // The frame owns the panel object and the engine gets a plain pointer, which the destructor
    // takes back.
    renderPanel_ = std::make_unique<RenderPanel>(*panel);
    engine_.setRenderPanel(renderPanel_.get());
}

void VanduMainFrame::onAddRobot(wxCommandEvent&) { controller_.addRobot(); }

void VanduMainFrame::onRemoveRobot(wxCommandEvent&) {
    const int page = notebook_ != nullptr ? notebook_->GetSelection() : wxNOT_FOUND;
    if (page == wxNOT_FOUND) return;
    wxWindow* window = notebook_->GetPage(static_cast<std::size_t>(page));
    // Looks the selected page up among the robot panels, because the notebook knows it just as a
    // window and not as a robot's panel.
    for (RobotPanel* panel : robotPanels_) {
        if (panel == window) {
            // Text typed into the robot's source editor is not dropped
            // without asking; Cancel keeps the robot.
            if (!panel->closeEditor()) return;
            controller_.removeRobot(panel->robot());
            // Must leave the loop at once: the removal can come back through robotRemoved(), which
            // erases from the list being walked.
            return;
        }
    }
}

void VanduMainFrame::onWorldSettings(wxCommandEvent&) {
    ControllerCore& controller = controller_;
    WorldSettings* world = controller.world();
    if (world == nullptr) return;
    {
        WorldSettingsDialog dialog(this, *world, false);
        dialog.ShowModal();
    }
    // The dialog is already gone here. Gravity is passed on whichever way it was closed, taken
    // from the settings object the dialog worked on.
    controller.setGravity(world->gravity.x, world->gravity.y, world->gravity.z);
}

void VanduMainFrame::onConfigureWorld(wxCommandEvent&) {
    RenderEngine::log("Configure World button has been pressed");
    controller_.configureWorld();
}

void VanduMainFrame::onConfigureRobot(wxCommandEvent&) {
    RenderEngine::log("Configure Robot button has been pressed");
    controller_.configureRobot();
}

void VanduMainFrame::onStartSimulation(wxCommandEvent&) {
    RenderEngine::log("Start Simulatin button has been pressed");
    controller_.startSimulation();
}

void VanduMainFrame::onResetSimulation(wxCommandEvent&) { controller_.resetSimulation(); }

void VanduMainFrame::onNewSimulation(wxCommandEvent&) {
    // Asked before the settings dialog opens, so a Cancel here spares the user from filling it in.
    if (!askToSaveChanges()) return;
    auto world = std::make_unique<WorldSettings>();
    {
        // Cancel abandons New: no simulation, nothing written.
        WorldSettingsDialog dialog(this, *world, true);
        // This dialog reports acceptance with 0, not with wxID_OK. On the early return the new
        // settings object is deleted with its pointer.
        if (dialog.ShowModal() != 0) return;
    }
    // Ownership of the settings passes to the controller; world is empty afterwards.
    controller_.newSimulation(std::move(world));
}

void VanduMainFrame::onOpenSimulation(wxCommandEvent&) {
    if (!askToSaveChanges()) return;
    wxFileDialog dialog(this, "Open file", projectFolder(), "", kProjectFileFilter, wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    openFile(chosenPath(dialog));
}

void VanduMainFrame::onSaveSimulationAs(wxCommandEvent&) { saveAs(); }

// Paths are kept as UTF-8 text outside the dialogs; this is the way in, and toWx() is the way
// back.
std::string VanduMainFrame::chosenPath(const wxFileDialog& dialog) const { return dialog.GetPath().utf8_string(); }

void VanduMainFrame::onSaveSimulation(wxCommandEvent&) { save(); }

void VanduMainFrame::onCloseSimulation(wxCommandEvent&) {
    if (!askToSaveChanges()) return;
    controller_.closeSimulation();
}

void VanduMainFrame::onPreferences(wxCommandEvent&) {
    RenderConfigDialog dialog(this, engine_);
    dialog.ShowModal();
}

void VanduMainFrame::onExit(wxCommandEvent&) {
    if (!askToSaveChanges()) return;
    // The forced close cannot be vetoed, which is how onClose() knows not to ask a second time.
    Close(true);
}

void VanduMainFrame::onDocumentation(wxCommandEvent&) {}

void VanduMainFrame::onAbout(wxCommandEvent&) {
    wxMessageBox(kAboutText, kAboutCaption, wxOK | wxICON_INFORMATION, this);
}

void VanduMainFrame::onClose(wxCloseEvent& event) {
    // The window manager's close asks first; Exit asked already (a forced close).
    if (event.CanVeto() && !askToSaveChanges()) {
        event.Veto();
        return;
    }
    // Keeps a planned start from setting off a run while the window is closing.
    startTimer_.Stop();
    // A close nobody was asked about (the session ends) keeps the copy.
    projectCopyTimer_.Stop();
    // The render loop ends (and its thread is joined) before any window goes.
    controller_.requestRenderStop();
    // Destroy() deletes a top-level window later, once pending events are handled, so this handler
    // can still return to a live object.
    Destroy();
}

void VanduMainFrame::onSize(wxSizeEvent& event) {
    // Just notes the change: a drag sends many size events, and one refit at idle time covers them
    // all. Skip() lets the frame carry out its normal layout.
    resizePending_ = true;
    event.Skip();
}

void VanduMainFrame::onIdle(wxIdleEvent& event) {
    if (resizePending_) {
        // Cleared before the call, so a size change noted during the refit is not lost but handled
        // at the next idle time.
        resizePending_ = false;
        controller_.resizeRenderWindow();
    }
    event.Skip();
}

void VanduMainFrame::onSashMoved(wxSplitterEvent& event) {
    controller_.resizeRenderWindow();
    event.Skip();
}

void VanduMainFrame::onPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // Notebooks inside a robot page send their page changes through here too.
    if (event.GetEventObject() != notebook_) return;
    const int page = event.GetSelection();
    // The selection is -1 when no page is selected, for example after the last one was deleted.
    if (page < 0 || static_cast<std::size_t>(page) >= notebook_->GetPageCount()) return;
    wxWindow* window = notebook_->GetPage(static_cast<std::size_t>(page));
    const auto found = std::find_if(robotPanels_.begin(), robotPanels_.end(),
                                    [window](RobotPanel* panel) { return panel == window; });
    // Reached for a page already taken off the list, such as one being deleted.
    if (found == robotPanels_.end()) return;
    (*found)->refresh();
    // While several pages are being added, each one is selected in turn; the flag keeps the
    // controller from switching robots for every one of them.
    if (pagesReady_) controller_.selectRobot(&(*found)->robot());
}

}  // namespace vandu
