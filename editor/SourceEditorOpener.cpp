/*
 * Opens a robot's source editor, and on request a given line in it, for the robot panel. Both
 * callbacks handed to RobotPanel go through showEditor(), which reuses the frame the panel already
 * knows or builds one and fills it with the robot's program sources.
 */
#include "editor/SourceEditorOpener.h"

#include "editor/SourceEditorFrame.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/RobotSettings.h"

namespace vandu {

namespace {

SourceEditorFrame* showEditor(RobotPanel& panel) {
    wxWindow* frame = panel.editor();
    if (frame == nullptr) {
        auto* editor = new SourceEditorFrame("Source Code Editor", panel);
        // A copy: opening never changes the list, but the robot owns it.
        const std::vector<std::string> sources = panel.robot().settings().programSources;
        for (const std::string& source : sources) editor->openSourceFile(wxString::FromUTF8(source));
        frame = editor;
    }
    frame->Show();
    frame->Raise();
    // Null when the panel's editor is some other kind of window, so a caller that uses the result
    // must check it.
    return dynamic_cast<SourceEditorFrame*>(frame);
}

// The robot's source whose file name is `file`, as a report names it.
std::string sourceNamed(RobotPanel& panel, const std::string& file) {
    for (const std::string& source : panel.robot().settings().programSources) {
        const std::size_t slash = source.find_last_of('/');
        // Only the part after the last slash counts: in "src/a/Foo.java" the comparison starts at
        // index 6. When two folders hold the same name, the first listed source wins.
        if (source.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, file) == 0) return source;
    }
    return std::string();
}

}  // namespace

void openSourceEditor(RobotPanel& panel) { showEditor(panel); }

void installSourceEditorOpener() {
    RobotPanel::setSourceEditorOpener([](RobotPanel& panel) { openSourceEditor(panel); });
    RobotPanel::setSourceLineOpener([](RobotPanel& panel, const std::string& file, int line) {
        const std::string source = sourceNamed(panel, file);
        SourceEditorFrame* editor = showEditor(panel);
        if (editor != nullptr && !source.empty()) editor->showSourceLine(wxString::FromUTF8(source), line);
    });
}

}  // namespace vandu
