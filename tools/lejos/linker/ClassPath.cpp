/*
 * Finds a class by its internal name and hands back the parsed class file. The load method looks
 * first at classes held in memory, then tries the folders in their given order, and the first file
 * that exists decides the result, even when it is damaged. Reading, name checking and parsing are
 * split into small helpers, and parsing from memory and from disk shares one path, so both give
 * the same messages. An absent class is reported as a status without a message, which leaves the
 * caller to judge whether that is an error.
 */
#include "tools/lejos/linker/ClassPath.h"

#include "base/RegularFile.h"

namespace vandu::lejos {

namespace {

constexpr std::size_t kMaxClassFileBytes = 16 * 1024 * 1024;

enum class Lookup { Missing, Read, Refused };

// A class file that is there but cannot be taken (a FIFO, a directory, a
// giant) is refused with a reason instead of being waited on or skipped.
Lookup readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
    // The file arrives as text and is copied into bytes afterwards. A size above the 16 MB limit
    // is refused with a reason, not treated as missing.
    std::string text;
    const FileReadStatus read = readRegularFile(path, kMaxClassFileBytes, text);
    if (read == FileReadStatus::TooLarge) {
        why = path + ": file too large for a class file";
        return Lookup::Refused;
    }
    if (read == FileReadStatus::NotRegular) {
        why = fileProblem(read, path, kMaxClassFileBytes);
        return Lookup::Refused;
    }
    // Any other status counts as missing, so load goes on to the next folder.
    if (read != FileReadStatus::Read) return Lookup::Missing;
    bytes.assign(text.begin(), text.end());
    return Lookup::Read;
}

// Internal names come from class files too: keep them inside the folder.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash is seen too: "a/" leaves start at 2, equal to the
    // size, and the empty last part is rejected. "a//b" and "a/../b" fail in the same loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ClassPath::ClassPath(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::vector<std::string> ClassPath::split(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = list.find(':', start);
        std::string part = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The list "a::b" gives "a", "." and "b", and a trailing ':' adds a final ".".
        out.push_back(part.empty() ? "." : part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void ClassPath::addClass(const std::string& internalName, std::vector<std::uint8_t> bytes) {
    memory_[internalName] = std::move(bytes);
}

namespace {

ClassPath::Status parseFound(const std::string& path, const std::string& internalName,
                             const std::vector<std::uint8_t>& bytes, ClassFile& out, std::string& error) {
    std::string why;
    if (!parseClassFile(bytes, out, why)) {
        error = path + ": " + why;
        return ClassPath::Status::Malformed;
    }
    // A file can sit in the wrong folder, or answer to a name in other letter case on some file
    // systems. The class inside must carry the name that was asked for, since the linker files it
    // under that name.
    if (out.name != internalName) {
        error = path + ": holds class " + out.name + " instead of " + internalName;
        return ClassPath::Status::Malformed;
    }
    return ClassPath::Status::Found;
}

}  // namespace

ClassPath::Status ClassPath::load(const std::string& internalName, ClassFile& out, std::string& error) const {
    auto held = memory_.find(internalName);
    // The name is a plain map key here and opens no file, so it needs no check as a path.
    if (held != memory_.end()) return parseFound(internalName + ".class", internalName, held->second, out, error);
    if (!safeName(internalName)) return Status::NotFound;
    for (const std::string& folder : folders_) {
        std::string path = folder + "/" + internalName + ".class";
        std::vector<std::uint8_t> bytes;
        std::string why;
        const Lookup found = readFile(path, bytes, why);
        if (found == Lookup::Missing) continue;
        if (found == Lookup::Refused) {
            error = why;
            return Status::Malformed;
        }
        return parseFound(path, internalName, bytes, out, error);
    }
    return Status::NotFound;
}

}  // namespace vandu::lejos
