#pragma once

namespace vandu {

// Lets the robot panels open their source editor: the first use creates
// the robot's editor frame with its program sources, later uses show and
// raise it.
void installSourceEditorOpener();

}  // namespace vandu
