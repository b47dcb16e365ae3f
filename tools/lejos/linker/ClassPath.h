#pragma once

#include "tools/lejos/linker/ClassFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vandu::lejos {

// Folders searched in order for "<folder>/<internal name>.class".
class ClassPath {
public:
    enum class Status { Found, NotFound, Malformed };

    explicit ClassPath(std::vector<std::string> folders);

    // Splits a ':'-separated list; an empty element means the current folder.
    static std::vector<std::string> split(const std::string& list);

    const std::vector<std::string>& folders() const { return folders_; }

    // A class held in memory, found before any folder (tests and fuzzing).
    void addClass(const std::string& internalName, std::vector<std::uint8_t> bytes);

    // Finds and parses a class. On Malformed, error names the file and what is wrong.
    Status load(const std::string& internalName, ClassFile& out, std::string& error) const;

private:
    std::vector<std::string> folders_;
    std::map<std::string, std::vector<std::uint8_t>> memory_;
};

}  // namespace vandu::lejos
