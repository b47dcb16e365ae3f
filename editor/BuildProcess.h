#pragma once

#include <wx/process.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <string>
#include <vector>

class wxInputStream;

namespace vandu {

class BuildLogPanel;

// One build tool running as a child process, its standard output and
// standard error redirected into pipes that the GUI thread polls. Lines go
// to the owning build log; when the child has ended, the remaining lines
// follow, the log hears of the end, and the object deletes itself.
class BuildProcess : public wxProcess {
public:
    BuildProcess(BuildLogPanel& panel, const wxString& commandLine);

    // Runs the program arguments[0] with the arguments, by argument vector
    // (no shell), in the given environment and working directory. False when
    // it could not be started; the object is the caller's then.
    bool start(const std::vector<wxString>& arguments, const wxExecuteEnv& environment);

    // Takes at most one line from standard output, then at most one from
    // standard error, into the log; whether anything was read. Never waits
    // for the child: a line still being written stays until its end comes.
    bool readInput();

    const wxString& commandLine() const { return commandLine_; }

    // A tool can end before start() returns (the toolkit then reports the
    // end from inside the start); the owner calls this once it holds the
    // started process, and the end is reported then.
    void reportEarlyEnd();

    // The log goes away: nothing more reaches it, and the tool is ended
    // (nobody reads its pipes any more).
    void orphan();

    void OnTerminate(int pid, int status) override;

private:
    // Passes the remaining lines and the end to the log, then deletes itself.
    void finish();

    // The bytes read from one pipe that do not make a whole line yet.
    struct Pipe {
        std::string pending;
        bool takeLine(wxInputStream* stream, bool available, wxString& line, bool& readSomething);
        bool takeRest(wxString& line);
    };

    void appendLine(const wxString& line);

    BuildLogPanel* panel_;
    wxString commandLine_;
    Pipe output_;
    Pipe errors_;
    bool starting_ = false;
    bool endedEarly_ = false;
};

}  // namespace vandu
