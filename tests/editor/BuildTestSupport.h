#pragma once

#include "editor/BuildLogPanel.h"
#include "tests/support/EventPump.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vandu::testing {

namespace fs = std::filesystem;

// A fresh folder of the test's own under the build folder.
inline fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::path(VANDU_ROBOT_WINDOW_TEST_DIR) / "build-tools" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

inline void writeText(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A leJOS home whose tools are the given shell scripts.
inline fs::path fakeLejosHome(const fs::path& folder, const std::string& compileScript,
                              const std::string& linkScript = "exit 0\n") {
    const fs::path home = folder / "lejos";
    for (const auto& [name, script] : {std::pair{"lejosc", compileScript}, std::pair{"emu-lejos", linkScript}}) {
        const fs::path tool = home / "bin" / name;
        writeText(tool, "#!/bin/sh\n" + script);
        fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    return home;
}

// The log's lines.
inline std::vector<std::string> logLines(const BuildLogPanel& log) {
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < log.list()->GetCount(); ++i) lines.push_back(log.list()->GetString(i).utf8_string());
    return lines;
}

// Pumps events until the running tool has ended and its end is in the log.
inline bool runToEnd(const BuildLogPanel& log, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return pumpUntil([&log] { return log.idle(); }, limit);
}

// Keeps the messages logged while it lives, instead of showing them.
class CapturedLog : public wxLog {
public:
    CapturedLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(previous_); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<std::string> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        if (level == wxLOG_Error) errors.push_back(message.utf8_string());
    }

private:
    wxLog* previous_;
};

// A frame showing a build log, as the source editor shows it.
struct LogFrame {
    LogFrame() : frame(new wxFrame(nullptr, wxID_ANY, "Build log", wxDefaultPosition, wxSize(700, 300))) {
        log = new BuildLogPanel(frame);
        frame->Show();
        pumpEvents(20);
    }
    ~LogFrame() { delete frame; }
    LogFrame(const LogFrame&) = delete;
    LogFrame& operator=(const LogFrame&) = delete;

    wxFrame* frame;
    BuildLogPanel* log;
};

}  // namespace vandu::testing
