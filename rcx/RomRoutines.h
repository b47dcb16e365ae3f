#pragma once

#include <cstdint>
#include <string>

namespace vandu {

class Emulator;

// Emulates one call into the RCX ROM: carries out the routine's effect on the
// display through the emulator and returns the text that describes the call,
// or an empty text for a routine that is not emulated.
std::string describeRomCall(Emulator& emulator, std::int32_t routine, std::int32_t code,
                            std::int32_t value, std::int32_t extra);

}  // namespace vandu
