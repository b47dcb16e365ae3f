#include "app/VanduApp.h"

#include "app/CommandLine.h"
#include "app/ControllerOwner.h"
#include "app/TimedRun.h"
#include "app/VanduMainFrame.h"
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "base/PluginManager.h"
#include "base/RecoveryFolder.h"
#include "editor/RecoveredPages.h"
#include "editor/SourceEditorOpener.h"
#include "gui/ObstaclesPanel.h"
#include "gui/RenderConfigDialog.h"
#include "gui/UserPrompts.h"
#include "render/EngineRenderSide.h"

#include <wx/cmdline.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splash.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace vandu {
namespace {

wxString toWx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

VanduApp::VanduApp() = default;

// The toolkit has deleted every window by now.
VanduApp::~VanduApp() = default;

void VanduApp::setCommandLine(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    commandLineSet_ = true;
}

bool VanduApp::OnInit() {
    mainFrame_ = nullptr;
    if (!findMediaFolder()) return false;
    PluginManager::instance().loadPlugins(mediaFolder() + "/plugins/release");
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    loadLayouts();
    installSourceEditorOpener();
    showSplash();

    controller_ = std::make_unique<ControllerOwner>();
    VanduMainFrame* frame = createMainFrame(*controller_);
    if (!frame->isLoaded()) {
        delete frame;
        controller_.reset();
        // Ending without a word would look like a crash.
        wxMessageBox(toWx(std::string(kLayoutsMissing) + xrcPath("")), "Message", wxOK | wxCENTRE);
        return false;
    }
    mainFrame_ = frame;
    liveFrame_ = frame;
    checkSettings();
    setUpObstaclesPanel();
    showMainFrame();
    openFromCommandLine();
    // Once the simulation's robots have their pages: their editors show
    // the recovered texts.
    offerRecovery();
    return true;
}

int VanduApp::OnRun() {
    const int status = wxApp::OnRun();
    if (timedRun_ && timedRun_->exitStatus() > 0) return timedRun_->exitStatus();
    return status;
}

int VanduApp::OnExit() {
    timedRun_.reset();
    deleteController();
    mainFrame_ = nullptr;
    wxApp::OnExit();
    return 0;
}

void VanduApp::deleteController() {
    if (!controller_) return;
    // Closing the main frame has ended the render loop and destroyed the
    // frame; a frame that was never closed goes here, after the loop, while
    // the controller its pages listen to still exists.
    controller_->core().requestRenderStop();
    DeletePendingObjects();
    if (liveFrame_) delete liveFrame_.get();
    controller_.reset();
}

bool VanduApp::findMediaFolder() {
    std::string folder;
    // A folder that has gone since (moved, deleted, another machine's path)
    // would leave the program without its windows: ask as on a first start.
    if (ConfigStore::read(ConfigStore::kMedia, folder) && wxFileName::DirExists(toWx(folder))) {
        setMediaFolder(folder);
        return true;
    }
    // A program of a build finds the build's media folder beside it, as
    // vandu-sim does; an installed program brings its media folder along.
    for (const std::string& found :
         {folderBesideProgram("media"), writableMediaFolder(installedFolder("media"))}) {
        if (!found.empty() && wxFileName::FileExists(toWx(found + "/xrc/" + kLayoutFiles[0]))) {
            setMediaFolder(found);
            return true;
        }
    }
    const wxRect screen = wxDisplay(0u).GetGeometry();
    wxDirDialog chooser(nullptr, kMediaChooserTitle, "", wxDD_DEFAULT_STYLE,
                        wxPoint(screen.GetWidth() / 4, screen.GetHeight() / 4),
                        wxSize(screen.GetWidth() / 2, screen.GetHeight() / 2));
    if (chooser.ShowModal() != wxID_OK) return false;
    setMediaFolder(chosenFolder(chooser));
    return true;
}

VanduMainFrame* VanduApp::createMainFrame(ControllerOwner& controller) { return new VanduMainFrame(controller); }

std::string VanduApp::chosenFolder(const wxDirDialog& chooser) const { return chooser.GetPath().utf8_string(); }

void VanduApp::loadLayouts() {
    // One file each, not a file mask: a media path may hold '*' or '?'. A
    // missing file is reported here: the loader would trip over it.
    for (const char* file : kLayoutFiles) {
        const wxFileName path(toWx(xrcPath(file)));
        if (path.FileExists())
            wxXmlResource::Get()->LoadFile(path);
        else
            wxLogError("Cannot open resources file '%s'.", path.GetFullPath());
    }
}

void VanduApp::showSplash() {
    const wxString path = toWx(mediaPath(kSplashPicture));
    wxImage picture;
    bool loaded = false;
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;
        loaded = picture.LoadFile(path, wxBITMAP_TYPE_PNG) && picture.IsOk();
    }
    if (loaded) {
        // Closes itself when its time is up; the toolkit deletes it.
        new wxSplashScreen(wxBitmap(picture), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, kSplashMilliseconds,
                           nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    }
    wxMilliSleep(kSplashMilliseconds);
}

void VanduApp::checkSettings() {
    std::string lejosHome;
    if (ConfigStore::read(ConfigStore::kLejosHome, lejosHome)) return;
    // A build has its leJOS home beside the program; an installed program
    // brings its own along.
    for (const std::string& found : {folderBesideProgram("lejos"), installedFolder("lejos")}) {
        if (!found.empty() && ConfigStore::write(ConfigStore::kLejosHome, found)) return;
    }
    // The only way on is OK.
    for (;;) {
        RenderConfigDialog preferences(mainFrame_, controller_->engine());
        if (preferences.ShowModal() == wxID_OK) return;
        wxMessageBox(kSettingsNeeded, "Message", wxOK | wxCENTRE, mainFrame_);
    }
}

void VanduApp::setUpObstaclesPanel() {
    wxWindow* host = wxWindow::FindWindowByName("PANEL_OBSTACLES", mainFrame_);
    if (host == nullptr) return;
    auto* scrolled = new wxScrolledWindow(host, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                          "panel");
    auto* obstacles = new ObstaclesPanel(scrolled, wxID_ANY, controller_->core());
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(obstacles, 0, 0);
    scrolled->SetSizer(inner);
    scrolled->SetScrollRate(10, 10);
    wxSizer* sizer = host->GetSizer();
    if (sizer == nullptr) {
        sizer = new wxBoxSizer(wxVERTICAL);
        host->SetSizer(sizer);
    }
    sizer->Add(scrolled, 1, wxEXPAND);
    host->Layout();
}

void VanduApp::showMainFrame() {
    mainFrame_->Maximize();
    mainFrame_->Move(0, 0);
    mainFrame_->Layout();
    mainFrame_->Show();
    SetTopWindow(mainFrame_);
    // The render window is made in the panel on the first New or Open.
    mainFrame_->attachRenderPanel();
}

std::vector<std::string> VanduApp::commandLine() const {
    if (commandLineSet_) return arguments_;
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
    return arguments;
}

void VanduApp::offerRecovery() {
    std::vector<RecoveryCopy> copies = RecoveryFolder::leftovers();
    if (copies.empty()) return;
    // Copies come oldest first: the newest simulation is offered, older
    // ones (of other runs that ended) wait for a later start.
    const RecoveryCopy* project = nullptr;
    std::vector<RecoveryCopy*> pages;
    for (RecoveryCopy& copy : copies) {
        if (copy.kind == "project") project = &copy;
        else if (copy.kind == "page") pages.push_back(&copy);
    }
    std::string text = std::string(kRecoverQuestion) + "\n\nUnsaved work of:";
    if (project != nullptr)
        text += "\nthe simulation " + (project->original.empty() ? std::string("(never saved)") : project->original);
    for (const RecoveryCopy* page : pages) text += "\n" + page->original;
    switch (UserPrompts::current().ask(mainFrame_, text, "VANDU", true)) {
    case UserPrompts::Answer::Yes:
        // A copy that cannot be read stays for another try.
        if (project != nullptr && mainFrame_->openRecoveredProject(*project)) RecoveryFolder::discard(*project);
        for (RecoveryCopy* page : pages)
            if (RecoveryFolder::adopt(*page)) RecoveredPages::add(std::move(*page));
        openRecoveredPages(mainFrame_);
        break;
    case UserPrompts::Answer::No:
        if (project != nullptr) RecoveryFolder::discard(*project);
        for (const RecoveryCopy* page : pages) RecoveryFolder::discard(*page);
        break;
    case UserPrompts::Answer::Cancel:
        break;
    }
}

void VanduApp::openFromCommandLine() {
    std::vector<std::string> arguments = commandLine();
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    static const wxCmdLineEntryDesc options[] = {
        {wxCMD_LINE_OPTION, "f", "file", "input file", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_SWITCH, nullptr, "start", "start the simulation once it is built", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, nullptr, "simulated-time", "run on simulated time", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, nullptr, "seconds", "simulated seconds to run, then exit", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "trace", "the run's trace", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    wxCmdLineParser parser(options, static_cast<int>(arguments.size()), pointers.data());
    // A command line that does not parse shows the usage text; start-up goes on.
    if (parser.Parse(true) != 0) return;
    commandline::RunRequest request;
    std::string error;
    if (!commandline::parseRunRequest(arguments, request, error)) {
        // main() refuses such a line before the toolkit starts; a caller
        // that hands the line in directly learns it here.
        wxLogError("%s", toWx(error));
        return;
    }
    // For this run only: the remembered choice stays as it is.
    if (request.simulatedTime) mainFrame_->useSimulatedTime(true, false);
    if (request.endMs != 0) {
        mainFrame_->planRunEnd(request.endMs, request.tracePath);
        timedRun_ = std::make_unique<TimedRun>(*mainFrame_, *controller_, request.tracePath);
    }
    wxString file;
    if (!parser.Found("f", &file)) {
        if (timedRun_) timedRun_->fail("--seconds needs a simulation (-f FILE.vandu)", commandline::kExitUsage);
        return;
    }
    const bool opened = mainFrame_->openFile(file.utf8_string());
    if (opened && parser.Found("start")) mainFrame_->startWhenBuilt();
    if (!opened && timedRun_) timedRun_->fail("cannot open " + file.utf8_string(), commandline::kExitNotRun);
}

}  // namespace vandu
