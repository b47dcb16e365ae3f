#pragma once

#include "model/RunSpeed.h"
#include "model/StateListener.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxBookCtrlEvent;
class wxCloseEvent;
class wxCommandEvent;
class wxFileDialog;
class wxIdleEvent;
class wxNotebook;
class wxSizeEvent;
class wxSplitterEvent;
class wxSplitterWindow;
class wxStaticText;
class wxToolBar;

namespace vandu {

class ControllerCore;
class ControllerOwner;
class EngineRenderSide;
class RenderPanel;
class Robot;
class StatusLine;
class RobotPanel;
struct RecoveryCopy;

// VANDU's top-level window: menus and tool bar drive the simulation
// controller, the robot notebook holds one RobotPanel per robot, and the
// render panel holds the 3D view. As the controller's state listener it
// recomputes which commands are usable after every change and adds a page
// for each added robot; a removed robot takes only its own page, and the
// other pages stay as they are.
class VanduMainFrame : public wxFrame, public StateListener {
public:
    static constexpr const char* kResourceName = "VanduMainFrame";
    // Both file dialogs offer project files.
    static constexpr const char* kProjectFileFilter = "Vandu Simulation Files|*.vandu|All Files|*.*";
    static constexpr const char* kProjectExtension = ".vandu";
    static constexpr const char* kSaveChangesQuestion = "The simulation has changed. Save the changes?";
    // Asked by Save as before it writes over a file that exists; the path
    // follows it.
    static constexpr const char* kReplaceFileQuestion = "This file exists already. Replace it?\n";
    static constexpr const char* kAboutCaption = "About VANDU";
    static constexpr const char* kAboutText =
        "VANDU " VANDU_VERSION "\n\n"
        "A simulator for small wheeled robots built around the LEGO RCX brick: robot programs "
        "written in Java for leJOS drive their robots in a physics world drawn in 3D.\n\n"
        "Licence: " VANDU_LICENCE;

    // Loads the layout "VanduMainFrame" with no parent. When the layout is
    // missing the frame stays uncreated (isLoaded() false) and touches
    // nothing else; otherwise it registers with the controller, gives the
    // menu items their icons and refreshes once. The controller outlives
    // the frame.
    explicit VanduMainFrame(ControllerOwner& controller);
    ~VanduMainFrame() override;
    VanduMainFrame(const VanduMainFrame&) = delete;
    VanduMainFrame& operator=(const VanduMainFrame&) = delete;

    bool isLoaded() const { return loaded_; }

    void refresh() override;
    // Takes the removed robot's page out of the notebook, whatever the
    // state; the other pages (and their logs) stay.
    void robotRemoved(Robot& robot) override;
    // Writes the recovery copy of a simulation with unsaved changes (it is
    // removed once there are none); every few seconds by itself.
    void updateProjectCopy();
    const std::string& projectCopyPath() const { return projectCopyPath_; }
    static constexpr int kProjectCopyMilliseconds = 2000;
    // Opens the simulation a run that ended left unsaved, as a changed
    // simulation of the file it belonged to; false when it could not be read.
    bool openRecoveredProject(const RecoveryCopy& copy);
    // Opens a project file, as File > Open does after its dialog; false
    // when it could not be read.
    bool openFile(const std::string& path);
    // Starts the simulation as Start simulation does, once every robot of
    // the simulation just opened is built into the world.
    void startWhenBuilt();
    // The runs from the next start on keep simulated time (or the host's
    // clock), as the Simulation menu's "Simulated time" chooses; remember
    // keeps the choice in the configuration for the next starts of VANDU.
    void useSimulatedTime(bool on, bool remember);
    bool usesSimulatedTime() const;
    // A run on simulated time holds at that simulated millisecond and writes
    // its trace (empty: none) there.
    void planRunEnd(std::uint32_t endMs, const std::string& tracePath);
    // The speed chosen for runs on simulated time, and one step of the run.
    void chooseRunSpeed(RunSpeed speed);
    void stepRun();
    RunSpeed runSpeed() const { return runSpeed_; }
    // Asks whether to save a changed simulation: true when the action may go
    // on (saved, or the changes discarded), false when it is cancelled or
    // the save did not happen. The robots' source editors close too, each
    // asking about its unsaved pages.
    bool askToSaveChanges();
    // Closes every robot's source editor; false when one of them stayed
    // open (its question was cancelled or a page could not be saved).
    bool closeSourceEditors();
    void dropProjectCopy();
    // Where the file dialogs start: the open simulation's folder, empty for none.
    wxString projectFolder() const;
    // What the empty window says to do first.
    static std::string startHintText();
    // Wraps "PANEL_RENDER_WINDOW" (its input state, focus included, is what
    // the views read) and hands it to the engine side for the render window. After the frame is
    // shown and laid out, once.
    void attachRenderPanel();

    const std::vector<RobotPanel*>& robotPanels() const { return robotPanels_; }
    bool pagesReady() const { return pagesReady_; }
    bool resizePending() const { return resizePending_; }
    wxNotebook* robotNotebook() const { return notebook_; }
    wxSplitterWindow* splitter() const { return splitter_; }
    wxToolBar* commandToolBar() const { return toolBar_; }

protected:
    // The path the file dialog's OK chose.
    virtual std::string chosenPath(const wxFileDialog& dialog) const;

private:
    void bindCommands();
    void setMenuIcons();
    void enableCommands();
    // Adds a page for each robot that has none, where the robot stands in
    // the list; the other pages are left alone.
    void addRobotPages(const std::vector<Robot*>& robots);
    RobotPanel* panelOf(const Robot& robot) const;
    void removeRobotPage(RobotPanel* panel);
    void moveSash(int position);
    void setCommandEnabled(const char* name, bool enabled);
    void showStartHint(bool shown);
    // Save to the simulation's file, or Save as when it has none; false when
    // nothing was saved.
    bool save();
    bool saveAs();

    void onAddRobot(wxCommandEvent& event);
    void onRemoveRobot(wxCommandEvent& event);
    void onWorldSettings(wxCommandEvent& event);
    void onConfigureWorld(wxCommandEvent& event);
    void onConfigureRobot(wxCommandEvent& event);
    void onStartSimulation(wxCommandEvent& event);
    void onResetSimulation(wxCommandEvent& event);
    void onSimulatedTime(wxCommandEvent& event);
    void enableTimeCommands();
    void onStartTimer(wxTimerEvent& event);
    void onNewSimulation(wxCommandEvent& event);
    void onOpenSimulation(wxCommandEvent& event);
    void onSaveSimulationAs(wxCommandEvent& event);
    void onSaveSimulation(wxCommandEvent& event);
    void onCloseSimulation(wxCommandEvent& event);
    void onPreferences(wxCommandEvent& event);
    void onExit(wxCommandEvent& event);
    void onDocumentation(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onClose(wxCloseEvent& event);
    void onSize(wxSizeEvent& event);
    void onIdle(wxIdleEvent& event);
    void onSashMoved(wxSplitterEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);

    ControllerCore& controller_;
    EngineRenderSide& engine_;
    bool loaded_ = false;
    bool listening_ = false;
    RunSpeed runSpeed_ = RunSpeed::RealTime;
    std::vector<RobotPanel*> robotPanels_;  // owned by the notebook
    bool pagesReady_ = false;
    bool resizePending_ = false;
    wxNotebook* notebook_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxStaticText* startHint_ = nullptr;
    static constexpr int kStartPollMilliseconds = 100;
    static constexpr int kStartPollLimit = 100;
    wxTimer startTimer_;
    int startTicks_ = 0;
    wxTimer projectCopyTimer_;
    std::string projectCopyPath_;
    std::string projectCopyText_;  // what the copy holds
    std::unique_ptr<RenderPanel> renderPanel_;
    std::unique_ptr<StatusLine> statusLine_;
};

}  // namespace vandu
