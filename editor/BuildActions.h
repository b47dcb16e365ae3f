#pragma once

#include <wx/string.h>

namespace vandu {

class BuildLogPanel;
class RobotPanel;

// The source editor's build commands, for the file of its current page (a
// full path; an empty name does nothing). The class file and the program
// image live in the source file's folder, where the tools run, so Compile,
// Link and Upload agree whatever the application's working directory is.

// "Compile": the compile tool on sourceFile, classes into its folder.
void compileSource(BuildLogPanel& log, const wxString& sourceFile);
// "Link": the link tool on the class of sourceFile, once its class file is there.
void linkSource(BuildLogPanel& log, const wxString& sourceFile);
// "Upload": the linked program image of sourceFile into the panel's robot.
void uploadProgram(BuildLogPanel& log, RobotPanel& panel, const wxString& sourceFile);
// "Open LeJos Api": opens the API documentation in the default browser.
bool openApiDocumentation();
// What "Open LeJos Api" opens: the configured address, a local file given
// as a file URL.
wxString apiDocumentationAddress();

}  // namespace vandu
