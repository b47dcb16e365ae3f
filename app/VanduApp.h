#pragma once

#include <wx/app.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

class wxDirDialog;

namespace vandu {

class ControllerOwner;
class TimedRun;
class VanduMainFrame;

// The application object: start-up from the configuration store to the
// shown main window (and the project file named on the command line), and
// the exit that destroys the simulation controller. It owns the controller:
// made once the media folder is known, handed to the windows, and deleted
// after them.
class VanduApp : public wxApp {
public:
    static constexpr const char* kMediaChooserTitle =
        "Select directory containing the media files: [workspace]/vandu/media/";
    static constexpr const char* kSettingsNeeded = "VANDU needs these Settings, please press Ok";
    // Followed by the folder the layouts were looked for in.
    static constexpr const char* kLayoutsMissing = "The window layouts could not be loaded from ";
    static constexpr const char* kRecoverQuestion = "Recover unsaved changes?";
    static constexpr const char* kSplashPicture = "images/logo_big1.png";
    static constexpr int kSplashMilliseconds = 3000;
    // The layouts, in the order they are loaded.
    static constexpr const char* kLayoutFiles[] = {"VanduMainFrame.xrc", "RobotPanel.xrc", "RenderConfigDialog.xrc",
                                                   "RobotSettingsDialog.xrc", "WorldSettingsDialog.xrc"};

    // The arguments start-up parses (program name first) instead of the
    // process's own.
    void setCommandLine(std::vector<std::string> arguments);

    // False (and the process ends) when no media folder is known and the
    // user cancels the folder chooser, or when the main window's layout is
    // missing.
    bool OnInit() override;
    // The event loop's status, or a timed run's (--seconds).
    int OnRun() override;
    int OnExit() override;

    // The main frame start-up made; null before. The frame deletes itself
    // when closed.
    VanduMainFrame* mainFrame() const { return mainFrame_; }
    // The simulation controller start-up made; null before and after the run.
    ControllerOwner* controller() const { return controller_.get(); }

    VanduApp();
    ~VanduApp() override;
    VanduApp(const VanduApp&) = delete;
    VanduApp& operator=(const VanduApp&) = delete;

protected:
    // A main frame driving the controller.
    virtual VanduMainFrame* createMainFrame(ControllerOwner& controller);
    // The folder the media chooser's OK chose.
    virtual std::string chosenFolder(const wxDirDialog& chooser) const;

private:
    bool findMediaFolder();
    void loadLayouts();
    void showSplash();
    void checkSettings();
    void setUpObstaclesPanel();
    void showMainFrame();
    void openFromCommandLine();
    // Offers back the unsaved work (editor texts, a changed simulation) an
    // earlier run left when it ended without asking: Yes opens it, No
    // discards it, Cancel keeps it for the next start.
    void offerRecovery();
    std::vector<std::string> commandLine() const;

    // Deletes the controller after the windows that use it.
    void deleteController();

    std::unique_ptr<ControllerOwner> controller_;
    VanduMainFrame* mainFrame_ = nullptr;
    wxWeakRef<VanduMainFrame> liveFrame_;
    std::unique_ptr<TimedRun> timedRun_;
    bool commandLineSet_ = false;
    std::vector<std::string> arguments_;
};

}  // namespace vandu
