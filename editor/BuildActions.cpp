#include "editor/BuildActions.h"

#include "editor/BuildLogPanel.h"
#include "editor/BuildSettings.h"
#include "gui/RobotPanel.h"
#include "gui/RobotProgramLoad.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "model/SimulationController.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <string>

namespace vandu {
namespace {

std::string toStd(const wxString& text) { return text.utf8_string(); }

void tell(wxWindow& parent, const wxString& text) { UserPrompts::current().showMessage(&parent, toStd(text)); }

// The source file's folder (with its volume, no trailing separator) and its
// name without folder and extension.
struct SourceParts {
    wxString folder;
    wxString name;
};

SourceParts partsOf(const wxString& sourceFile) {
    const wxFileName file(sourceFile);
    return {file.GetPath(wxPATH_GET_VOLUME), file.GetName()};
}

}  // namespace

void compileSource(BuildLogPanel& log, const wxString& sourceFile) {
    if (sourceFile.empty()) return;
    log.compile(sourceFile, partsOf(sourceFile).folder);
}

void linkSource(BuildLogPanel& log, const wxString& sourceFile) {
    if (sourceFile.empty()) return;
    const SourceParts source = partsOf(sourceFile);
    if (!wxFileName::FileExists(source.folder + "/" + source.name + ".class")) {
        tell(log, "Error, no Class-File (" + source.name + ".class) found \nHave you compiled the Source-Code?");
        return;
    }
    log.link(source.folder, source.name);
}

void uploadProgram(BuildLogPanel& log, RobotPanel& panel, const wxString& sourceFile) {
    SimulationController& controller = SimulationController::get();
    if (controller.state() == ControllerState::Configure) {
        tell(log, "Error: The Simulation is running!\n Cannot load binary into a running Robot!");
        return;
    }
    if (sourceFile.empty()) return;
    const SourceParts source = partsOf(sourceFile);
    const wxString image = source.folder + "/" + source.name + ".emu";
    if (!wxFileName::FileExists(image)) {
        tell(log, "Error, no Binary (" + image + ") found \nHave you linked the class-files?");
        return;
    }
    Robot& robot = panel.robot();
    // A program that is only loaded, or whose load failed, is not running
    // either: a robot whose program was stopped holds it loaded, and refusing
    // those would allow one upload per robot.
    const EmulatorState state = robot.emulator().state();
    if (state == EmulatorState::ProgramRunning || state == EmulatorState::ProgramPaused) {
        tell(log, "Cannot upload Binary. Robot is not stopped");
        return;
    }
    // Through the robot windows' own road: the project knows of the change,
    // and an image that does not load leaves the robot's program as it was.
    const std::string problem = loadRobotProgram(robot, toStd(image));
    controller.notifyListeners();
    if (!problem.empty()) {
        tell(log, "Unknown Error while loading Binary.\n" + wxString::FromUTF8(problem));
        return;
    }
    log.clear();
    log.append("Upload Binary(" + image + ") Success");
}

wxString apiDocumentationAddress() {
    const wxString configured = BuildSettings::apiDocumentation();
    if (wxFileName::FileExists(configured)) return wxFileName::FileNameToURL(wxFileName(configured));
    return configured;
}

bool openApiDocumentation() { return wxLaunchDefaultBrowser(apiDocumentationAddress()); }

}  // namespace vandu
