/*
 * Pins down how numbers are turned into text and back: six significant digits on output, strict
 * whole-text parsing on input, and no change to the caller's value when parsing fails.
 */
#include "gui/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vandu {
namespace {

// The number rules the world settings dialog shares with the robot settings
// dialog.

TEST(WorldNumberText, ShowsNumbersInTheGeneralNotation) {
    // 1234567 needs seven digits, so it is rounded and gets an exponent. Small values switch
    // between 0.0001 and 0.00001.
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {0.0, "0"},          {0.01, "0.01"},         {1000.0, "1000"},
        {-0.5, "-0.5"},      {-9.80665f, "-9.80665"}, {1234567.0, "1.23457e+06"},
        {0.0001, "0.0001"},  {0.00001, "1e-05"},     {2.5f, "2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.shown) << c.value;
}

TEST(WorldNumberText, ReadsOnlyWholeFiniteNumbers) {
    const struct {
        const char* text;
        bool valid;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},    {" 1.5", true, 1.5f},   {"\t-2", true, -2.0f}, {"2e1", true, 20.0f},
        {"+7", true, 7.0f},     {"0x10", true, 16.0f},  {"-0", true, -0.0f},   {"1.5 ", false, 0},
        {"", false, 0},         {" ", false, 0},        {"abc", false, 0},     {"9.81x", false, 0},
        {"1,5", false, 0},      {"nan", false, 0},      {"inf", false, 0},     {"-infinity", false, 0},
        {"1e999", false, 0},    {"1e39", false, 0},     {"-", false, 0},       {".", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // A marker value: it must survive a failed parse. 1e39 is among the failures because it
        // fits a double but not a float.
        float value = 123.0f;
        EXPECT_EQ(parseFloat(c.text, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 123.0f);
    }
}

TEST(WorldNumberText, ATextWithANulCharacterIsNotANumber) {
    float value = 4.0f;
    // The explicit length 3 keeps the NUL and the 2; read as a C string, the text would end after
    // the 1 and look valid. The literal is split because \02 would be one octal escape.
    EXPECT_FALSE(parseFloat(std::string("1\0" "2", 3), value));
    EXPECT_EQ(value, 4.0f);
}

TEST(WorldNumberText, AShownValueReadsBackAsTheSameFloat) {
    // Each value has at most six significant digits, so the shown text loses nothing.
    for (float value : {0.01f, -9.80665f, 1000.0f, 0.001f, 6.5f, -2.5f, 100.0f, 0.25f}) {
        float read = 0.0f;
        ASSERT_TRUE(parseFloat(formatGeneral(value), read)) << value;
        EXPECT_EQ(read, value);
    }
}

}  // namespace
}  // namespace vandu
