// Time to open a 5,000-line Java file in an editor page: reading it, the
// Java lexer styling the whole text, and the page drawn once. Prints the
// median and the slowest of several runs in milliseconds.
#include "editor/SourceEdit.h"
#include "tests/support/WindowSystem.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The header takes 4 lines and each method 6, so whole methods are added until only the closing
// brace is missing. The text can run a few lines over the request: for 5000, 833 methods bring the
// count to 5002 and the brace makes 5003.
std::string javaSource(int lines) {
    std::string text = "package robots;\n\n/** A robot that drives in squares. */\npublic class Squares {\n";
    int line = 4;
    for (int method = 0; line < lines - 1; ++method) {
        text += "    // Drives side " + std::to_string(method) + " of the square.\n";
        text += "    public static int side" + std::to_string(method) + "(int speed, char turn) {\n";
        text += "        String name = \"side\" + " + std::to_string(method) + ";\n";
        text += "        for (int i = 0; i < speed; i++) { speed += i * 3 / 2; }\n";
        text += "        return turn == 'l' ? -speed : speed;\n";
        text += "    }\n";
        line += 6;
    }
    return text + "}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (!vandu::testing::startWindowSystem(argc, argv)) return 1;
    // The process id keeps two benches running at once from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("EditorOpenBench-" + std::to_string(getpid()) + ".java");
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before the first run loads it.
    std::ofstream(path) << javaSource(5000);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(750, 550));
    frame->Show();
    std::vector<double> times;
    int lineCount = 0;
    for (int run = 0; run < 15; ++run) {
        const auto start = std::chrono::steady_clock::now();
        auto* edit = new vandu::SourceEdit(frame);
        edit->SetSize(frame->GetClientSize());
        edit->loadFile(wxString::FromUTF8(path.string()));
        // Scintilla otherwise styles text only as it is needed for display; the end position -1
        // extends the styling to the end of the document.
        edit->Colourise(0, -1);
        // Paints now rather than at a later event, so that the drawing falls inside the timed
        // span.
        edit->Update();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        lineCount = edit->GetLineCount();
        // Teardown and pending idle work come after the end time is taken and before the next run
        // starts its clock.
        edit->Destroy();
        wxTheApp->ProcessIdle();
    }
    std::sort(times.begin(), times.end());
    std::printf("open and style a %d-line Java file: median %.1f ms, slowest %.1f ms (%zu runs)\n", lineCount,
                times[times.size() / 2], times.back(), times.size());
    frame->Destroy();
    std::filesystem::remove(path);
    vandu::testing::stopWindowSystem();
    return 0;
}
