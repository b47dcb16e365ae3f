#pragma once

#include "base/RecoveryFolder.h"

#include <string>
#include <vector>

class wxWindow;

namespace vandu {

// Editor texts a run that ended without saving them left behind, taken back
// at start-up: each waits until its file is opened in a source editor,
// where it replaces the text read from the file.
class RecoveredPages {
public:
    // Keeps a leftover page copy until its file is opened.
    static void add(RecoveryCopy copy);
    // The waiting copy for that file (a full path), taken out; false when none.
    static bool take(const std::string& original, RecoveryCopy& copy);
    // The files whose recovered text waits.
    static std::vector<std::string> waiting();
    static void clear();
};

// Opens the robot windows' source editors below top whose robots' program
// sources have recovered text waiting.
void openRecoveredPages(wxWindow* top);

}  // namespace vandu
