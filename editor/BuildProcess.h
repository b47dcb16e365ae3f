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
// to the owning build log. When the child has ended, the log goes on reading
// until the pipes are empty and then calls finish(): the last partial lines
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

    // Whether the child has ended (its last lines may still be in the pipes).
    bool ended() const { return ended_; }
    // The child's exit status once it has ended (-1 when it was killed).
    int exitStatus() const { return exitStatus_; }
    // After the child has ended and a readInput() read nothing: passes the
    // last partial lines and the end to the log, then deletes the object.
    void finish();

    // The log goes away: nothing more reaches it, and the tool is ended
    // (nobody reads its pipes any more).
    void orphan();

    // The toolkit's word that the child has ended; it may come from inside
    // start(), when the child ends at once.
    void OnTerminate(int pid, int status) override;

private:
    // The bytes read from one pipe that do not make a whole line yet.
    struct Pipe {
        std::string pending;
        // Whether pending holds a line to take without reading.
        bool hasLine() const;
        bool takeLine(wxInputStream* stream, bool available, wxString& line, bool& readSomething);
        bool takeRest(wxString& line);
    };

    void appendLine(const wxString& line);

    BuildLogPanel* panel_;
    wxString commandLine_;
    Pipe output_;
    Pipe errors_;
    bool ended_ = false;
    int exitStatus_ = -1;
};

}  // namespace vandu
