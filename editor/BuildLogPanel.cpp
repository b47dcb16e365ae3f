#include "editor/BuildLogPanel.h"

#include "editor/BuildProcess.h"
#include "editor/BuildSettings.h"
#include "gui/UserPrompts.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <chrono>
#include <map>
#include <memory>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace vandu {
namespace {

const wxString kQuote = "\"";
const wxString kCompileTool = "/bin/lejosc";
const wxString kLinkTool = "/bin/emu-lejos";
// Keeps idle events coming while a tool runs and the GUI would sleep.
constexpr int kPollMilliseconds = 100;
// How long one idle event may spend reading a tool's lines.
constexpr std::chrono::milliseconds kReadBudget{10};
// How many lines one idle event may add to the list.
constexpr std::size_t kLinesPerIdle = 256;

// Absolute, taken in the application's working directory: the tools run in
// another folder.
// (Absolute paths stay exactly as they are.)
wxString absolute(const wxString& path) {
    wxFileName name(path);
    if (name.IsAbsolute()) return path;
    name.MakeAbsolute();
    return name.GetFullPath();
}

wxString absoluteFolder(const wxString& folder) {
    wxFileName name = wxFileName::DirName(folder);
    if (name.IsAbsolute()) return folder;
    name.MakeAbsolute();
    return name.GetPath();
}

std::map<wxString, BuildLogPanel::Outcome>& compileOutcomes() {
    static std::map<wxString, BuildLogPanel::Outcome> outcomes;
    return outcomes;
}

std::map<wxString, BuildLogPanel::Outcome>& linkOutcomes() {
    static std::map<wxString, BuildLogPanel::Outcome> outcomes;
    return outcomes;
}

BuildLogPanel::Outcome outcomeOf(const std::map<wxString, BuildLogPanel::Outcome>& outcomes, const wxString& key) {
    const auto found = outcomes.find(key);
    return found != outcomes.end() ? found->second : BuildLogPanel::Outcome::Unknown;
}

}  // namespace

BuildLogPanel::Outcome BuildLogPanel::lastCompile(const wxString& sourceFile) {
    return outcomeOf(compileOutcomes(), absolute(sourceFile));
}

BuildLogPanel::Outcome BuildLogPanel::lastLink(const wxString& image) { return outcomeOf(linkOutcomes(), absolute(image)); }

// Made with room for both scroll bars: GTK complains when a list that
// always shows them is first laid out at a default size of a few pixels.
BuildLogPanel::BuildLogPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 120)), timer_(this) {
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(400, 120), 0, nullptr,
                          wxLB_SINGLE | wxLB_ALWAYS_SB | wxLB_HSCROLL);
    const wxFont fixed(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    if (fixed.IsOk()) list_->SetFont(fixed);
#ifdef __WXGTK3__
    // GTK's overlay bars show only under the mouse: a long compiler line
    // would look cut off, with nothing to say the log scrolls sideways.
    if (GTK_IS_SCROLLED_WINDOW(list_->GetHandle()))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(list_->GetHandle()), FALSE);
#endif
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);

    Bind(wxEVT_IDLE, &BuildLogPanel::onIdle, this);
    Bind(wxEVT_TIMER, &BuildLogPanel::onTimer, this, timer_.GetId());
    list_->Bind(wxEVT_LISTBOX_DCLICK, &BuildLogPanel::onDoubleClick, this);
}

BuildLogPanel::~BuildLogPanel() {
    timer_.Stop();
    if (process_ != nullptr) process_->orphan();
}

bool BuildLogPanel::readyToStart() {
    if (idle_) return true;
    UserPrompts::current().showMessage(this, "Please wait until the last process has terminated.");
    return false;
}

void BuildLogPanel::logEnvironment(const wxString& javac, const wxString& lejosHome) {
    javac_ = javac;
    lejosHome_ = lejosHome;
    append("Setting Environmet: JAVAC=" + javac);
    append("Setting Environmet: LEJOS_HOME=" + lejosHome);
}

void BuildLogPanel::compile(const wxString& sourceFile, const wxString& outputFolder) {
    const wxString home = BuildSettings::lejosHome();
    const wxString javac = BuildSettings::javac();
    if (!readyToStart()) return;
    clear();
    commandLine_ = kQuote + home + kCompileTool + kQuote + " -target 1.1 " + kQuote + sourceFile + kQuote + " -d " +
                   kQuote + outputFolder + kQuote;
    logEnvironment(javac, home);
    append("Compile Command: " + commandLine_);
    const wxString source = absolute(sourceFile);
    tool_ = Tool::Compile;
    target_ = source;
    start({absolute(home + kCompileTool), "-target", "1.1", source, "-d", absoluteFolder(outputFolder)},
          wxFileName(source).GetPath(), false);
}

void BuildLogPanel::link(const wxString& classFolder, const wxString& className) {
    const wxString home = BuildSettings::lejosHome();
    const wxString javac = BuildSettings::javac();
    if (!readyToStart()) return;
    clear();
    const bool strict = BuildSettings::strictLink();
    commandLine_ = kQuote + home + kLinkTool + kQuote + (strict ? " --strict " : " ") + className + " -o " + className +
                   ".emu";
    logEnvironment(javac, home);
    append("Setting Environmet: CLASSPATH=" + classFolder);
    append("Link Command: " + commandLine_);
    tool_ = Tool::Link;
    target_ = wxFileName(absoluteFolder(classFolder), className + ".emu").GetFullPath();
    std::vector<wxString> arguments{absolute(home + kLinkTool), className, "-o", className + ".emu"};
    if (strict) arguments.insert(arguments.begin() + 1, "--strict");
    start(arguments, absoluteFolder(classFolder), true);
}

void BuildLogPanel::start(const std::vector<wxString>& arguments, const wxString& folder, bool withClassPath) {
    idle_ = false;
    toolFolder_ = folder;
    errorLines_ = 0;
    auto process = std::make_unique<BuildProcess>(*this, commandLine_);

    wxExecuteEnv environment;
    wxGetEnvMap(&environment.env);
    environment.env["JAVAC"] = javac_;
    environment.env["LEJOS_HOME"] = lejosHome_;
    if (withClassPath) environment.env["CLASSPATH"] = folder;
    environment.cwd = folder;

    // A missing tool or folder would only show as the child's own failure.
    const bool startable = wxFileName::IsFileExecutable(arguments.front()) && wxFileName::DirExists(folder);
    if (!startable || !process->start(arguments, environment)) {
        wxLogError("Execution of '%s' failed.", commandLine_);
        idle_ = true;
        finishRun(false);
        return;
    }
    process_ = process.release();
    timer_.Start(kPollMilliseconds);
}

void BuildLogPanel::clear() {
    toolLines_.Clear();
    list_->Clear();
    locations_.clear();
}

void BuildLogPanel::append(const wxString& line) {
    showToolLines();
    list_->Append(line);
}

void BuildLogPanel::appendToolOutput(const wxString& line) {
    SourceLocation location;
    if (parseSourceLocation(line, toolFolder_, location)) {
        locations_.push_back({list_->GetCount() + static_cast<unsigned int>(toolLines_.size()), location});
        if (line.Contains(": error:")) ++errorLines_;
    }
    toolLines_.Add(line);
}

void BuildLogPanel::showToolLines() {
    if (toolLines_.empty()) return;
    list_->Append(toolLines_);
    toolLines_.Clear();
}

void BuildLogPanel::onProcessTerminated(BuildProcess& process) {
    if (&process != process_) return;
    idle_ = true;
    process_ = nullptr;
    timer_.Stop();
    append("--- Done ---");
    finishRun(process.exitStatus() == 0);
    if (finishedHandler_) finishedHandler_();
}

void BuildLogPanel::finishRun(bool succeeded) {
    // A tool that names errors has failed, whatever its exit status says.
    const bool failed = !succeeded || errorLines_ > 0;
    if (tool_ == Tool::Compile) {
        compileOutcomes()[target_] = failed ? Outcome::Failed : Outcome::Succeeded;
        if (!failed) append("Compile: no errors");
        else if (errorLines_ == 1) append("Compile: 1 error");
        else if (errorLines_ > 1) append(wxString::Format("Compile: %d errors", errorLines_));
        else append("Compile: failed");
    } else {
        linkOutcomes()[target_] = failed ? Outcome::Failed : Outcome::Succeeded;
        append(failed ? "Link: failed" : "Link: done");
    }
}

void BuildLogPanel::onIdle(wxIdleEvent& event) {
    event.Skip();
    if (idle_) {
        if (timer_.IsRunning()) timer_.Stop();
        process_ = nullptr;
        return;
    }
    if (process_ == nullptr) return;
    // Lines one at a time from each stream, for a bounded time, shown
    // together: a pass of the event loop costs the list box far more than a
    // line does, so one line per pass would hold the tool up for minutes.
    // The child's end is reported once a read after it finds nothing: every
    // line it wrote comes before "--- Done ---".
    const bool ended = process_->ended();
    const auto until = std::chrono::steady_clock::now() + kReadBudget;
    bool drained = false;
    while (!drained && toolLines_.size() < kLinesPerIdle && std::chrono::steady_clock::now() < until) {
        drained = !process_->readInput();
    }
    showToolLines();
    if (drained && ended) {
        process_->finish();
        return;
    }
    if (!drained) event.RequestMore();
}

void BuildLogPanel::onTimer(wxTimerEvent&) { wxWakeUpIdle(); }

std::vector<BuildLogPanel::SourceLocation> BuildLogPanel::sourceLocations() const {
    std::vector<SourceLocation> found;
    found.reserve(locations_.size());
    for (const LocatedLine& located : locations_) found.push_back(located.location);
    return found;
}

bool BuildLogPanel::parseSourceLocation(const wxString& line, const wxString& toolFolder,
                                        SourceLocation& location) {
    static const wxString kMarker = ".java:";
    std::size_t at = line.find(kMarker);
    for (; at != wxString::npos; at = line.find(kMarker, at + 1)) {
        std::size_t digits = at + kMarker.length();
        std::size_t end = digits;
        while (end < line.length() && wxIsdigit(line[end])) ++end;
        if (at == 0 || end == digits || end >= line.length() || line[end] != ':' || end - digits > 9) continue;
        long number = 0;
        if (!line.substr(digits, end - digits).ToLong(&number) || number < 1) continue;
        wxFileName file(line.substr(0, at + 5));
        if (file.IsRelative()) file.MakeAbsolute(toolFolder);
        location.path = file.GetFullPath();
        location.line = static_cast<int>(number);
        return true;
    }
    return false;
}

void BuildLogPanel::onDoubleClick(wxCommandEvent& event) {
    const int index = event.GetSelection();
    if (index < 0 || !sourceLineHandler_) return;
    for (const LocatedLine& located : locations_) {
        if (located.index == static_cast<unsigned int>(index)) {
            sourceLineHandler_(located.location.path, located.location.line);
            return;
        }
    }
}

}  // namespace vandu
