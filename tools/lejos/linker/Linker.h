#pragma once

#include "rcx/DebugMap.h"
#include "tools/lejos/linker/ClassPath.h"
#include "tools/lejos/linker/ProgramModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vandu::lejos {

struct LinkResult {
    bool ok = false;
    std::vector<std::uint8_t> image;  // the program image when ok
    LinkedProgram program;            // what the image holds, for inspection
    std::vector<std::string> errors;  // "File.java:LINE: in method: ..." messages when not ok
    std::vector<std::string> warnings;  // constructs that link but behave differently on the brick
    DebugMap debugMap;  // names and source lines of the image when ok, tied to the image
};

struct LinkOptions {
    // Keeps to the brick's original instruction set: switch, arithmetic on
    // long and % on float and double are refused, and the image sets no
    // feature bits, so its longs keep their 32-bit meaning.
    bool strict = false;
};

// Links the classes reachable from entryClass's main(String[]) into a program
// image for the emulated RCX. entryClass may use dots or slashes.
LinkResult linkProgram(const ClassPath& classPath, const std::string& entryClass, const LinkOptions& options = {});

}  // namespace vandu::lejos
