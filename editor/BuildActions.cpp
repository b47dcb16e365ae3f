#include "editor/BuildActions.h"

#include "editor/BuildLogPanel.h"
#include "editor/BuildSettings.h"
#include "gui/RobotPanel.h"
#include "gui/RobotProgramLoad.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Whether the file at older was last written before the one at newer (to
// the file system's precision); false when either cannot be read.
bool writtenBefore(const wxString& older, const wxString& newer) {
    std::error_code error;
    const auto olderTime = std::filesystem::last_write_time(older.utf8_string(), error);
    if (error) return false;
    const auto newerTime = std::filesystem::last_write_time(newer.utf8_string(), error);
    return !error && olderTime < newerTime;
}

// The class files compiling a source gives: its class and the nested ones
// ("Name$Inner.class"), in its folder.
std::vector<wxString> classFilesOf(const SourceParts& source) {
    std::vector<wxString> files{source.folder + "/" + source.name + ".class"};
    wxArrayString nested;
    wxDir::GetAllFiles(source.folder, &nested, source.name + "$*.class", wxDIR_FILES);
    for (const wxString& file : nested) files.push_back(file);
    return files;
}

std::string fileName(const wxString& path) { return toStd(wxFileName(path).GetFullName()); }


}  // namespace

void compileSource(BuildLogPanel& log, const wxString& sourceFile) {
    if (sourceFile.empty()) return;
    log.compile(sourceFile, partsOf(sourceFile).folder);
}

void linkSource(BuildLogPanel& log, const wxString& sourceFile) {
    if (sourceFile.empty()) return;
    const SourceParts source = partsOf(sourceFile);
    const wxString classFile = source.folder + "/" + source.name + ".class";
    if (!wxFileName::FileExists(classFile)) {
        tell(log, "Error, no Class-File (" + source.name + ".class) found \nHave you compiled the Source-Code?");
        return;
    }
    // Linking what an earlier compile left would make an image of code the
    // source no longer holds.
    if (log.idle()) {
        if (BuildLogPanel::lastCompile(sourceFile) == BuildLogPanel::Outcome::Failed) {
            log.append("Link: not started, the last compile of " + fileName(sourceFile) +
                       " failed. Mend the errors and compile again.");
            return;
        }
        if (writtenBefore(classFile, sourceFile)) {
            log.append("Link: not started, " + fileName(classFile) + " is older than " + fileName(sourceFile) +
                       ". Compile it first.");
            return;
        }
    }
    log.link(source.folder, source.name);
}

void uploadProgram(BuildLogPanel& log, RobotPanel& panel, const wxString& sourceFile) {
    ControllerCore& controller = panel.controller();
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
    // An image from before the last link or compile is not the program the
    // log says was built.
    if (!log.idle()) {
        tell(log, "Please wait until the last process has terminated.");
        return;
    }
    if (BuildLogPanel::lastLink(image) == BuildLogPanel::Outcome::Failed) {
        log.append("Upload: not started, the last link of " + fileName(image) +
                   " failed. Mend it and link again.");
        return;
    }
    for (const wxString& classFile : classFilesOf(source)) {
        if (writtenBefore(image, classFile)) {
            log.append("Upload: not started, " + fileName(image) + " is older than " + fileName(classFile) +
                       ". Link it first.");
            return;
        }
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
    const std::string problem = loadRobotProgram(controller, robot, toStd(image));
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
