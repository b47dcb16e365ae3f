#pragma once

#include <array>
#include <cstdint>

namespace vandu {

// A snapshot of the RCX display as the program left it.
struct DisplayState {
    static constexpr int kSegmentCount = 24;
    static constexpr double kNoNumber = 999999.0;
    static constexpr int kNoProgramNumber = 999999;

    std::array<std::uint8_t, kSegmentCount> segments{};  // 1 = shown
    std::uint8_t numberSigned = 0;   // 1 when the main number was set as signed
    double number = kNoNumber;       // the display's main number
    std::uint8_t decimals = 0;       // digits of the main number after its decimal point, 0..3
    int programNumber = kNoProgramNumber;
};

}  // namespace vandu
