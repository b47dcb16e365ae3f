/*
 * Replaces a file in one step: the content goes to a uniquely named temporary file beside the
 * target, is flushed to disk, and only then is renamed over the target.
 */
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandu {
namespace {

bool writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        // A signal may interrupt the call before a byte is written; the same bytes are then tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The old file's permissions, or the usual ones for a new file under the
// process's umask.
mode_t permissionsFor(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& content) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) return false;
    // The chain stops at the first failure, so a partly written file is never renamed.
    bool written = writeAll(descriptor, content.data(), content.size()) &&
                   fchmod(descriptor, permissionsFor(path)) == 0 && fsync(descriptor) == 0;
    // The close stands first in the test so that the descriptor is released after a failed write
    // too.
    written = ::close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace vandu
