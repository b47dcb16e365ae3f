#pragma once

#include <array>
#include <string>

namespace vandu {

// What the RCX display shows of its numbers: the main number right-aligned
// in four digit places, its decimal point after the place the decimal mode
// puts it, the minus sign in its own segment left of the digits; and the
// program number as one digit in its own place. A number the places cannot
// hold shows a dash in every place, so that it cannot be mistaken for
// another number.
struct LcdNumberLayout {
    static constexpr int kPlaces = 4;
    static constexpr char kBlank = ' ';
    static constexpr char kDash = '-';

    std::array<char, kPlaces> places{kBlank, kBlank, kBlank, kBlank};  // '0'..'9', blank or dash
    int point = -1;      // the place the decimal point follows, -1 for none
    bool minus = false;  // the minus sign is shown
    bool overflow = false;

    // `number` as the display holds it (already divided by its decimal
    // mode), with `decimals` digits after the point (0..3).
    static LcdNumberLayout ofNumber(double number, int decimals);
    // The program number's place: a digit 0..9, a dash for anything else.
    static char programCharacter(int programNumber);

    // The places as text, left to right, with the point after its place and
    // the minus in front ("-12.34", "  7", "----"), for messages and tests.
    std::string text() const;
};

}  // namespace vandu
