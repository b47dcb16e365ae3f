#pragma once

#include <wx/panel.h>
#include <wx/arrstr.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

class wxListBox;

namespace vandu {

class BuildProcess;

// The build log under the source editor's notebook, and the runner of the
// leJOS compile and link tools: one tool at a time, as a child process whose
// output lines fill the log, followed by "--- Done ---". GUI thread only.
//
// Each tool gets JAVAC, LEJOS_HOME (and, for linking, CLASSPATH) in an
// environment of its own, a copy of the application's with those set; the
// application's own environment is never changed, since other threads read
// it. Tools run in the source file's folder and are started by argument
// vector, so names with blanks or shell characters reach them unchanged;
// the log shows the command line in its quoted form all the same.
class BuildLogPanel : public wxPanel {
public:
    explicit BuildLogPanel(wxWindow* parent);
    // A tool still running is ended: nobody reads its output any more.
    ~BuildLogPanel() override;
    BuildLogPanel(const BuildLogPanel&) = delete;
    BuildLogPanel& operator=(const BuildLogPanel&) = delete;

    // Starts the compile tool on sourceFile, writing classes to outputFolder.
    void compile(const wxString& sourceFile, const wxString& outputFolder);
    // Starts the link tool on className, whose class file is in classFolder;
    // the program image className.emu is written there.
    void link(const wxString& classFolder, const wxString& className);
    void clear();
    void append(const wxString& line);
    // True while no tool runs.
    bool idle() const { return idle_; }
    // The running tool has ended and all its lines are in the log.
    void onProcessTerminated(BuildProcess& process);

    // What the last compile of a source file (a full path) or the last link
    // into a program image came to, in any build log of this run.
    enum class Outcome { Unknown, Succeeded, Failed };
    static Outcome lastCompile(const wxString& sourceFile);
    static Outcome lastLink(const wxString& image);
    wxListBox* list() const { return list_; }

    // A double-click on a log line naming a source location ("File.java:12: ...").
    using SourceLineHandler = std::function<void(const wxString& path, int line)>;
    void setSourceLineHandler(SourceLineHandler handler) { sourceLineHandler_ = std::move(handler); }
    // Called on the GUI thread after "--- Done ---" was appended.
    using FinishedHandler = std::function<void()>;
    void setFinishedHandler(FinishedHandler handler) { finishedHandler_ = std::move(handler); }

    // Source locations (absolute path when the tool printed a relative one,
    // resolved against the tool's folder; 1-based line) named by the last
    // run's output lines.
    struct SourceLocation {
        wxString path;
        int line;
    };
    std::vector<SourceLocation> sourceLocations() const;

    // A line of the running tool's output: shown (with the others read in
    // the same idle event), and remembered when it names a source location.
    void appendToolOutput(const wxString& line);
    // The location a tool's line names ("File.java:LINE: ..."), a relative
    // file taken in toolFolder; false when it names none.
    static bool parseSourceLocation(const wxString& line, const wxString& toolFolder, SourceLocation& location);
    // The command line of the last started tool, as the log shows it.
    const wxString& commandLine() const { return commandLine_; }

private:
    struct LocatedLine {
        unsigned int index;
        SourceLocation location;
    };

    // Whether a tool may start now; tells the user to wait otherwise.
    bool readyToStart();
    void logEnvironment(const wxString& javac, const wxString& lejosHome);
    void start(const std::vector<wxString>& arguments, const wxString& folder, bool withClassPath);
    // The one-line result of the run that ended, and its outcome kept.
    void finishRun(bool succeeded);
    // Puts the tool's lines read so far into the list.
    void showToolLines();
    void onIdle(wxIdleEvent& event);
    void onTimer(wxTimerEvent& event);
    void onDoubleClick(wxCommandEvent& event);

    wxString commandLine_;
    wxListBox* list_ = nullptr;
    wxTimer timer_;
    BuildProcess* process_ = nullptr;
    bool idle_ = true;
    wxString toolFolder_;
    wxString javac_;
    wxString lejosHome_;
    wxArrayString toolLines_;
    // The run in progress: what it builds and the errors its lines named.
    enum class Tool { Compile, Link };
    Tool tool_ = Tool::Compile;
    wxString target_;
    int errorLines_ = 0;
    std::vector<LocatedLine> locations_;
    SourceLineHandler sourceLineHandler_;
    FinishedHandler finishedHandler_;
};

}  // namespace vandu
