#pragma once

#include <string>
#include <vector>

namespace vandu {

// Copies of unsaved work (an editor page's text, a changed project) kept in
// the user's data folder ($XDG_DATA_HOME, else ~/.local/share, +
// "/VANDU/recovery") while the work is unsaved, so that a run that crashed
// or was killed leaves them behind for the next start to offer back.
//
// Each running program holds a lock file of its own there; the copies of a
// program whose lock is free (it ended without removing them) are the
// leftovers. Copies are written whole or not at all.
struct RecoveryCopy {
    std::string kind;      // "page" or "project"
    std::string original;  // the file the work belongs to
    std::string encoding;  // how the original's text is written (pages)
    std::string content;   // the unsaved text or project, as UTF-8
    std::string path;      // where this copy is kept
};

class RecoveryFolder {
public:
    // The folder, made when needed; empty when there is no place for it.
    static std::string location();
    // A new copy name of this program for that kind; empty without a folder.
    static std::string newCopyPath(const std::string& kind);
    // Writes the copy to copy.path; false when it could not be written.
    static bool write(const RecoveryCopy& copy);
    static void remove(const std::string& copyPath);
    // The copies left by programs that no longer run, oldest first.
    static std::vector<RecoveryCopy> leftovers();
    // Makes a leftover this program's own (its path changes), so that the
    // next start offers it again should this run end without using it.
    static bool adopt(RecoveryCopy& copy);
    // Forgets a leftover: its copy goes.
    static void discard(const RecoveryCopy& copy) { remove(copy.path); }

    // Reads one copy; false when it is not one.
    static bool read(const std::string& path, RecoveryCopy& copy);
    // Where the folder is, for tests: empty goes back to the user's data folder.
    static void setLocation(const std::string& folder);
};

}  // namespace vandu
