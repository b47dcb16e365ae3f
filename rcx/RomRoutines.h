#pragma once

#include <cstdint>
#include <string>

namespace vandu {

class Emulator;

// The battery of a fresh set of cells, 9 V, in the units of the brick's
// power reading (the class library turns them into millivolts with
// * 43988 / 1560), and in millivolts.
constexpr std::uint16_t kFreshBatteryReading = 9000 * 1560 / 43988;
constexpr int kFreshBatteryMillivolts = kFreshBatteryReading * 43988 / 1560;

// Emulates one call into the RCX ROM: carries out the routine's effect on the
// display through the emulator and returns the text that describes the call,
// or an empty text for a routine that is not emulated.
std::string describeRomCall(Emulator& emulator, std::int32_t routine, std::int32_t code,
                            std::int32_t value, std::int32_t extra);

}  // namespace vandu
