#include "editor/SourceEditorOpener.h"

#include "editor/SourceEditorFrame.h"
#include "gui/RobotPanel.h"
#include "model/Robot.h"
#include "model/RobotSettings.h"

namespace vandu {

void openSourceEditor(RobotPanel& panel) {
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
}

void installSourceEditorOpener() { RobotPanel::setSourceEditorOpener([](RobotPanel& panel) { openSourceEditor(panel); }); }

}  // namespace vandu
