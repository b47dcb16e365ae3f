#pragma once

namespace vandu {

class RobotPanel;

// Lets the robot panels open their source editor: the first use creates
// the robot's editor frame with its program sources, later uses show and
// raise it.
void installSourceEditorOpener();

// What the panel's "Edit sources" button does.
void openSourceEditor(RobotPanel& panel);

}  // namespace vandu
