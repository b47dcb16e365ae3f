/*
 * Keeps recovery copies of unsaved work in one folder and finds those whose program has ended. A
 * copy's name starts with its writer's process number, and a running program holds a lock on a
 * file with that number, which the system drops when the process ends, even by a crash.
 * leftovers() offers the copies whose lock is free, and adopt() renames one under the current
 * process number. The chosen folder and the held lock are shared state under one mutex; location()
 * takes the lock before it hands out the folder.
 */
#include "base/RecoveryFolder.h"

#include "base/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vandu {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMagic = "VANDU recovery copy 1";
// A copy larger than this is not one of ours.
constexpr std::uintmax_t kLargestCopy = 64u << 20;

std::mutex& folderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& chosenLocation() {
    static std::string location;
    return location;
}

// The lock this program holds while it runs, in the folder it was taken in.
struct HeldLock {
    std::string folder;
    int descriptor = -1;
};

HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}

std::string defaultLocation() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/VANDU/recovery";
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/VANDU/recovery";
    return std::string();
}

std::string lockPath(const std::string& folder, long pid) { return folder + "/" + std::to_string(pid) + ".lock"; }

// Takes this program's lock in the folder (once per folder).
void holdLock(const std::string& folder) {
    HeldLock& lock = heldLock();
    if (lock.folder == folder && lock.descriptor >= 0) return;
    // Moving to another folder gives up the lock in the old one: one is held at most.
    if (lock.descriptor >= 0) close(lock.descriptor);
    lock.folder = folder;
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which could
    // hold the lock after this program has ended.
    lock.descriptor = open(lockPath(folder, getpid()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock.descriptor >= 0 && flock(lock.descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(lock.descriptor);
        lock.descriptor = -1;
    }
}

// Whether the program that wrote copies under that number still runs: its
// lock file is held. Without a lock file it does not.
bool programRuns(const std::string& folder, long pid) {
    if (pid == static_cast<long>(getpid())) return true;
    const int descriptor = open(lockPath(folder, pid).c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return false;
    // Failing to get the lock means that it is held elsewhere. When it is obtained, the close
    // below releases it again.
    const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    close(descriptor);
    return held;
}

// The program number a copy's name starts with ("PID-SERIAL.KIND"), -1 when
// it has none.
long ownerOf(const std::string& name) {
    const std::size_t dash = name.find('-');
    // At most ten digits are accepted, so the number cannot overflow a 64-bit long. "4321-7.page"
    // has its dash at 4 and gives 4321; "-7.page" gives -1.
    if (dash == 0 || dash == std::string::npos || dash > 10) return -1;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool copyName(const fs::path& path) {
    const std::string extension = path.extension().string();
    return (extension == ".page" || extension == ".project") && ownerOf(path.filename().string()) >= 0;
}

// Reads one "key=value" line and moves at past its newline: for the line "kind=page" from position
// 0, value becomes "page" and at becomes 10. On failure both stay as they were.
bool headerLine(const std::string& text, std::size_t& at, const std::string& key, std::string& value) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(at, end - at);
    if (line.compare(0, key.size() + 1, key + "=") != 0) return false;
    value = line.substr(key.size() + 1);
    at = end + 1;
    return true;
}

}  // namespace

void RecoveryFolder::setLocation(const std::string& folder) {
    std::lock_guard<std::mutex> guard(folderMutex());
    chosenLocation() = folder;
}

std::string RecoveryFolder::location() {
    std::lock_guard<std::mutex> guard(folderMutex());
    const std::string folder = chosenLocation().empty() ? defaultLocation() : chosenLocation();
    if (folder.empty()) return std::string();
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder's existence decides, not the error from creating it.
    if (!fs::is_directory(folder, error)) return std::string();
    holdLock(folder);
    return folder;
}

std::string RecoveryFolder::newCopyPath(const std::string& kind) {
    static std::atomic<unsigned long> serial{0};
    const std::string folder = location();
    if (folder.empty()) return std::string();
    // Process 4321 gets "4321-1.page", then "4321-2.project": the serial runs across kinds, and
    // the atomic counter keeps names distinct between threads.
    return folder + "/" + std::to_string(getpid()) + "-" + std::to_string(++serial) + "." + kind;
}

bool RecoveryFolder::write(const RecoveryCopy& copy) {
    if (copy.path.empty()) return false;
    // A header line holds one line.
    for (const std::string* field : {&copy.kind, &copy.original, &copy.encoding})
        if (field->find('\n') != std::string::npos) return false;
    // The content follows the blank line unescaped, so it may hold newlines itself.
    std::string text = std::string(kMagic) + "\nkind=" + copy.kind + "\noriginal=" + copy.original +
                       "\nencoding=" + copy.encoding + "\n\n";
    text += copy.content;
    return writeFileAtomically(copy.path, text);
}

void RecoveryFolder::remove(const std::string& copyPath) {
    if (copyPath.empty()) return;
    std::error_code error;
    fs::remove(copyPath, error);
}

bool RecoveryFolder::read(const std::string& path, RecoveryCopy& copy) {
    std::error_code error;
    // The limit is 64 MiB, checked before the file is read into memory. On error file_size returns
    // the largest value, which fails the limit as well.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kLargestCopy || error) return false;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string magic = std::string(kMagic) + "\n";
    if (text.compare(0, magic.size(), magic) != 0) return false;
    std::size_t at = magic.size();
    RecoveryCopy read;
    // The header lines must come in the order write() puts them, with a blank line after them.
    if (!headerLine(text, at, "kind", read.kind) || !headerLine(text, at, "original", read.original) ||
        !headerLine(text, at, "encoding", read.encoding) || at >= text.size() || text[at] != '\n')
        return false;
    read.content = text.substr(at + 1);
    read.path = path;
    // Assigned only when the whole header has parsed, so copy is untouched on failure.
    copy = std::move(read);
    return true;
}

std::vector<RecoveryCopy> RecoveryFolder::leftovers() {
    const std::string folder = location();
    std::vector<RecoveryCopy> found;
    if (folder.empty()) return found;
    std::vector<std::pair<fs::file_time_type, fs::path>> candidates;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!copyName(entry.path())) continue;
        if (programRuns(folder, ownerOf(entry.path().filename().string()))) continue;
        candidates.emplace_back(entry.last_write_time(error), entry.path());
    }
    // Oldest first, by the time of last writing; equal times go by path.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& candidate : candidates) {
        RecoveryCopy copy;
        if (read(candidate.second.string(), copy)) found.push_back(std::move(copy));
    }
    // Lock files of programs that ended are not needed any more.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".lock") continue;
        const std::string stem = entry.path().stem().string();
        if (stem.empty() || stem.find_first_not_of("0123456789") != std::string::npos || stem.size() > 10) continue;
        const long pid = std::stol(stem);
        // A missing lock file also counts as an ended program, so copies that stay in the folder
        // are still found after this removal.
        if (!programRuns(folder, pid)) fs::remove(entry.path(), error);
    }
    return found;
}

bool RecoveryFolder::adopt(RecoveryCopy& copy) {
    // copyName() recognises only these two extensions, so a copy of another kind gets the page
    // extension.
    const std::string kind = copy.kind == "project" ? "project" : "page";
    const std::string own = newCopyPath(kind);
    if (own.empty()) return false;
    std::error_code error;
    // The new name carries this process's number, so leftovers() in another program passes the
    // copy over while this one holds its lock.
    fs::rename(copy.path, own, error);
    if (error) return false;
    copy.path = own;
    return true;
}

}  // namespace vandu
