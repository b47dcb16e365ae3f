// Prints the longest time the GUI thread spends away from its event loop
// while a build tool writes many lines into the build log: the longest gap
// between two moments the GUI thread handles a timer tick or an idle event
// (a measuring timer ticks every millisecond).
#include "base/ConfigStore.h"
#include "editor/BuildLogPanel.h"
#include "tests/support/WindowSystem.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

// A leJOS home whose compile tool prints the given number of lines.
std::string toolPrinting(int lines) {
    const fs::path home = fs::path(VANDU_BENCH_DIR) / "stall-lejos";
    fs::create_directories(home / "bin");
    for (const char* name : {"lejosc", "emu-lejos"}) {
        const fs::path tool = home / "bin" / name;
        std::ofstream(tool) << "#!/bin/sh\nseq -f 'tool output line %g of the build' 1 " << lines << "\n";
        fs::permissions(tool, fs::perms::owner_all);
    }
    return home.string();
}

struct Run {
    double longestGap = 0;       // ms, over the whole run
    double longestAtEnd = 0;     // ms, the gap that ended with the end of the tool
    double total = 0;            // ms, start to "--- Done ---"
    unsigned int lines = 0;
};

Run measure(wxFrame& frame, const wxString& source) {
    auto* log = new vandu::BuildLogPanel(&frame);
    frame.SendSizeEvent();
    Run run;
    Clock::time_point last = Clock::now();
    auto seen = [&run, &last] {
        const Clock::time_point now = Clock::now();
        run.longestGap = std::max(run.longestGap, milliseconds(now - last));
        last = now;
    };
    wxTimer ticker(log);
    log->Bind(wxEVT_TIMER, [&seen](wxTimerEvent&) { seen(); }, ticker.GetId());
    log->Bind(wxEVT_IDLE, [&seen](wxIdleEvent& event) {
        seen();
        event.Skip();
    });

    wxGUIEventLoop loop;
    const Clock::time_point start = Clock::now();
    log->setFinishedHandler([&] {
        const Clock::time_point now = Clock::now();
        run.longestAtEnd = milliseconds(now - last);
        run.longestGap = std::max(run.longestGap, run.longestAtEnd);
        run.total = milliseconds(now - start);
        run.lines = log->list()->GetCount();
        loop.ScheduleExit();
    });
    frame.CallAfter([&] {
        last = Clock::now();
        ticker.Start(1);
        log->compile(source, fs::path(source.utf8_string()).parent_path().string());
    });
    loop.Run();
    ticker.Stop();
    delete log;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path store = fs::path(VANDU_BENCH_DIR) / "stall-config" / "VANDU.conf";
    fs::create_directories(store.parent_path());
    vandu::ConfigStore::setLocation(store.string());
    vandu::ConfigStore::write(vandu::ConfigStore::kLejosHome, toolPrinting(lines));
    const fs::path source = fs::path(VANDU_BENCH_DIR) / "stall-src" / "Robot.java";
    fs::create_directories(source.parent_path());
    std::ofstream(source) << "class Robot {}\n";

    int toolkitArgc = 1;  // the arguments are ours, not the toolkit's
    if (!vandu::testing::startWindowSystem(toolkitArgc, argv)) return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Build log", wxDefaultPosition, wxSize(700, 300));
    frame->Show();
    std::printf("%d lines a run; gaps in ms between GUI-thread timer/idle handling\n", lines);
    for (int i = 0; i < runs; ++i) {
        const Run run = measure(*frame, wxString::FromUTF8(source.string()));
        std::printf("run %d: log lines %u, total %.0f ms, longest gap %.1f ms, gap ending at the tool's end %.1f ms\n",
                    i + 1, run.lines, run.total, run.longestGap, run.longestAtEnd);
    }
    delete frame;
    vandu::testing::stopWindowSystem();
    return 0;
}
