#pragma once

#include "tools/lejos/linker/ProgramModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vandu::lejos {

// Lays a linked program out as a little-endian program image. Returns false
// with a message when it does not fit the format's 16-bit offsets.
bool writeImage(const LinkedProgram& program, std::vector<std::uint8_t>& image, std::string& error);

}  // namespace vandu::lejos
