#include "base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandu {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return FileReadStatus::CannotOpen;
    if (!S_ISREG(before.st_mode)) return FileReadStatus::NotRegular;
    // The name may be swapped for a FIFO between the check and the open:
    // opening without blocking and checking the open file again closes that gap.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return FileReadStatus::CannotOpen;
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return FileReadStatus::CannotOpen;
    if (!S_ISREG(opened.st_mode)) return FileReadStatus::NotRegular;
    if (opened.st_size < 0 || static_cast<unsigned long long>(opened.st_size) > maxBytes) {
        return FileReadStatus::TooLarge;
    }
    // The file may grow while it is read: never take more than the limit.
    bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes.clear();
            return FileReadStatus::CannotOpen;
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
            bytes.clear();
            return FileReadStatus::TooLarge;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return FileReadStatus::Read;
}

std::string fileProblem(FileReadStatus status, const std::string& path, std::size_t maxBytes) {
    switch (status) {
    case FileReadStatus::Read:
        return std::string();
    case FileReadStatus::NotRegular:
        return path + " is not a regular file";
    case FileReadStatus::TooLarge:
        return path + " is larger than " + std::to_string(maxBytes) + " bytes";
    case FileReadStatus::CannotOpen:
        break;
    }
    return "cannot open " + path;
}

}  // namespace vandu
