#include "editor/BuildProcess.h"

#include "editor/BuildLogPanel.h"

#include <wx/app.h>
#include <wx/stream.h>

namespace vandu {
namespace {

// Bytes taken from a pipe at a time: a whole chunk is read only when the
// pipe says it has data, so reading never waits for the child.
constexpr std::size_t kChunk = 4096;

// A line longer than this is shown in pieces of this length, so that a
// tool writing without line ends neither fills the memory nor the list box
// with one endless entry.
constexpr std::size_t kLongestLine = 16384;

// The tools write UTF-8 (or plain ASCII); anything else shows byte by byte.
wxString decode(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty() || bytes.empty()) return text;
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

}  // namespace

BuildProcess::BuildProcess(BuildLogPanel& panel, const wxString& commandLine)
    : wxProcess(static_cast<wxEvtHandler*>(nullptr)), panel_(&panel), commandLine_(commandLine) {
    Redirect();
}

bool BuildProcess::start(const std::vector<wxString>& arguments, const wxExecuteEnv& environment) {
    if (arguments.empty()) return false;
    std::vector<wxWCharBuffer> words;
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments) words.emplace_back(argument.wc_str());
    for (const wxWCharBuffer& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // A group of its own, so that an orphaned tool ends with its children.
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, this, &environment);
    if (pid <= 0) return false;
    SetPid(static_cast<int>(pid));
    CloseOutput();  // the tools read nothing: their standard input ends at once
    return true;
}

bool BuildProcess::Pipe::takeLine(wxInputStream* stream, bool available, wxString& line, bool& readSomething) {
    std::size_t end = pending.find('\n');
    if (end == std::string::npos && available && stream != nullptr) {
        char chunk[kChunk];
        stream->Read(chunk, sizeof chunk);
        const std::size_t count = stream->LastRead();
        if (count > 0) {
            readSomething = true;
            pending.append(chunk, count);
            end = pending.find('\n');
        }
    }
    if (end == std::string::npos && pending.size() < kLongestLine) return false;
    if (end == std::string::npos || end > kLongestLine) {
        line = decode(pending.substr(0, kLongestLine));
        pending.erase(0, kLongestLine);
        readSomething = true;
        return true;
    }
    line = decode(pending.substr(0, end));
    pending.erase(0, end + 1);
    readSomething = true;
    return true;
}

bool BuildProcess::Pipe::hasLine() const {
    return pending.size() >= kLongestLine || pending.find('\n') != std::string::npos;
}

bool BuildProcess::Pipe::takeRest(wxString& line) {
    if (pending.empty()) return false;
    line = decode(pending);
    pending.clear();
    return true;
}

bool BuildProcess::readInput() {
    bool readSomething = false;
    wxString line;
    if (output_.takeLine(GetInputStream(), !output_.hasLine() && IsInputAvailable(), line, readSomething)) {
        appendLine(line);
    }
    if (errors_.takeLine(GetErrorStream(), !errors_.hasLine() && IsErrorAvailable(), line, readSomething)) {
        appendLine(line);
    }
    return readSomething;
}

void BuildProcess::appendLine(const wxString& line) {
    if (panel_ != nullptr) panel_->appendToolOutput(line);
}

void BuildProcess::orphan() {
    panel_ = nullptr;
    if (ended_) {
        delete this;
        return;
    }
    if (GetPid() > 0) wxProcess::Kill(GetPid(), wxSIGTERM, wxKILL_CHILDREN);
}

void BuildProcess::OnTerminate(int, int status) {
    exitStatus_ = status;
    if (panel_ == nullptr) {
        delete this;
        return;
    }
    // The log reads the rest on its idle events, a bounded amount at a time.
    ended_ = true;
    wxWakeUpIdle();
}

void BuildProcess::finish() {
    wxString line;
    if (output_.takeRest(line)) appendLine(line);
    if (errors_.takeRest(line)) appendLine(line);
    if (panel_ != nullptr) panel_->onProcessTerminated(*this);
    delete this;
}

}  // namespace vandu
