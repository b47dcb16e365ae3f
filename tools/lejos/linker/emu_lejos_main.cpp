// emu-lejos: links a leJOS program's classes into a program image (.emu) for
// the emulated RCX.
//
//   emu-lejos [--strict] [-cp PATH] CLASS [-o FILE]
//
// --strict keeps to the brick's original instruction set: switch, long
// arithmetic and % on float and double are refused.
//
// Beside the image it writes FILE.map, the image's debug map (class and
// method names, source files and line numbers).
//
// User classes are found through -cp or the CLASSPATH environment variable
// (':'-separated folders, the current folder when unset); the class library
// in ../lib/classes next to this program is always searched last.

#include "tools/lejos/linker/Linker.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitLinkFailed = 1;
constexpr int kExitUsage = 2;

int usage() {
    std::fprintf(stderr, "usage: emu-lejos [--strict] [-cp PATH] CLASS [-o FILE.emu]\n");
    return kExitUsage;
}

std::string libraryFolder(const char* argv0) {
    std::string exe;
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        exe.assign(buffer, static_cast<std::size_t>(n));
    } else {
        exe = argv0;
    }
    std::size_t slash = exe.rfind('/');
    std::string bin = slash == std::string::npos ? "." : exe.substr(0, slash);
    return bin + "/../lib/classes";
}

// Writes next to the target and renames, so that a failure never leaves a
// half-written image behind.
bool writeAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = std::string("cannot create ") + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            error = std::string("cannot write ") + path + ": " + std::strerror(errno);
            close(fd);
            unlink(name.data());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (fchmod(fd, 0644) != 0 || close(fd) != 0 || rename(name.data(), path.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        unlink(name.data());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string entry, output, classPath;
    bool classPathGiven = false;
    vandu::lejos::LinkOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if ((arg == "-cp" || arg == "-classpath") && i + 1 < argc) {
            classPath = argv[++i];
            classPathGiven = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (entry.empty()) {
            entry = arg;
        } else {
            return usage();
        }
    }
    if (entry.empty()) return usage();
    if (entry.size() > 6 && entry.compare(entry.size() - 6, 6, ".class") == 0) entry.resize(entry.size() - 6);
    if (output.empty()) output = entry.substr(entry.find_last_of("/.") + 1) + ".emu";
    if (!classPathGiven) {
        const char* env = std::getenv("CLASSPATH");
        classPath = env != nullptr && *env != '\0' ? env : ".";
    }
    std::vector<std::string> folders = vandu::lejos::ClassPath::split(classPath);
    folders.push_back(libraryFolder(argv[0]));

    vandu::lejos::LinkResult result = vandu::lejos::linkProgram(vandu::lejos::ClassPath(folders), entry, options);
    for (const std::string& w : result.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    if (!result.ok) {
        for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "emu-lejos: %s not linked\n", entry.c_str());
        return kExitLinkFailed;
    }
    std::string error;
    if (!writeAtomically(output, result.image, error)) {
        std::fprintf(stderr, "emu-lejos: %s\n", error.c_str());
        return kExitLinkFailed;
    }
    // The debug map beside the image names the place of an uncaught
    // exception. The image works without it, so failing to write it only
    // warns (a map left from an older link no longer matches and is ignored).
    const std::string map = result.debugMap.write();
    if (!writeAtomically(output + ".map", std::vector<std::uint8_t>(map.begin(), map.end()), error)) {
        std::fprintf(stderr, "emu-lejos: warning: no debug map: %s\n", error.c_str());
    }
    return 0;
}
