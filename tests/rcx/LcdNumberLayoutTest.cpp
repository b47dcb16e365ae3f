// What the display shows of its numbers: right-aligned digits, the decimal
// point where the decimal mode puts it, the minus sign of its own, a plain
// overflow, and the program number's one place.

#include "rcx/LcdNumberLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace vandu::testing {
namespace {

struct LayoutCase {
    double number;
    int decimals;
    std::string shown;  // LcdNumberLayout::text()
    int point;
    bool overflow;
};

TEST(LcdNumberLayout, RightAlignsKeepsEveryDigitAndShowsAnOverflowPlainly) {
    const LayoutCase cases[] = {
        {7, 0, "   7", -1, false},
        {0, 0, "   0", -1, false},
        {1234, 0, "1234", -1, false},
        // The decimal modes keep all four digits and move the point.
        {123.4, 1, "123.4", 2, false},
        {-123.4, 1, "-123.4", 2, false},
        {12.34, 2, "12.34", 1, false},
        {1.234, 3, "1.234", 0, false},
        {0.05, 2, " 0.05", 1, false},
        {0.007, 3, "0.007", 0, false},
        {-1, 3, "-1.000", 0, false},
        // The minus has a segment of its own: four digits and the sign.
        {-1234, 0, "-1234", -1, false},
        {-90, 0, "-  90", -1, false},
        {-0.0, 0, "   0", -1, false},
        // What the places cannot hold.
        {12345, 0, "----", -1, true},
        {-10000, 0, "-----", -1, true},
        {6430.2, 1, "----", -1, true},
        {65535, 0, "----", -1, true},
        {1e300 * 1e300, 0, "----", -1, true},
        // Not from the ROM, but held: only whole digits of the mode count.
        {1234.5, 0, "1234", -1, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " with " + std::to_string(c.decimals) + " decimals");
        const LcdNumberLayout layout = LcdNumberLayout::ofNumber(c.number, c.decimals);
        EXPECT_EQ(layout.text(), c.shown);
        EXPECT_EQ(layout.point, c.point);
        EXPECT_EQ(layout.overflow, c.overflow);
    }
}

TEST(LcdNumberLayout, TheProgramNumberIsOneDigitOrADash) {
    const std::pair<int, char> cases[] = {{0, '0'}, {3, '3'}, {9, '9'}, {10, '-'}, {-1, '-'}, {999998, '-'}};
    for (const auto& [number, shown] : cases) EXPECT_EQ(LcdNumberLayout::programCharacter(number), shown) << number;
}

}  // namespace
}  // namespace vandu::testing
