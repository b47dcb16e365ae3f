// The text and display effect of every emulated ROM routine.
#include "rcx/Emulator.h"
#include "rcx/RomRoutines.h"
#include "tests/emulator/RecordingListener.h"

#include <gtest/gtest.h>

#include <optional>

namespace vandu {
namespace {

// One ROM call and what it must produce. The members after text default to nothing expected, so a
// row stops at the last thing it needs to state. Rows are filled by position, so a skipped member
// in the middle needs a placeholder: {}, {}, -1234, 1 after the text means no segments on, none
// off, the number -1234 and the signed flag set.
struct RomCase {
    std::int32_t routine;
    std::int32_t code;
    std::int32_t value;
    std::int32_t extra;
    std::string text;
    std::vector<int> shown = {};   // segments the call switches on
    std::vector<int> hidden = {};  // segments the call switches off
    // Empty means the call must leave the number as it was, which differs from expecting 0.
    std::optional<double> number = {};
    // Counts only when number is set; otherwise the flag must keep the value it had before the
    // call.
    std::uint8_t numberSigned = 0;
    std::optional<int> programNumber = {};
    // Unlike the two optionals, this is always put into the expected display, so a row that leaves
    // it out demands zero decimals after the call.
    int decimals = 0;
};

// GoogleTest prints the parameter of a failing case through this operator. Hex matches how the
// rows write routines and codes, but negative values come out in two's complement: -1234 prints as
// 0xfffffb2e.
std::ostream& operator<<(std::ostream& out, const RomCase& c) {
    return out << std::hex << "routine 0x" << c.routine << " code 0x" << c.code << " value 0x"
               << c.value << " extra 0x" << c.extra;
}

// Adds no state of its own; it ties the five groups of rows below to one test body.
class RomDescription : public ::testing::TestWithParam<RomCase> {};

// Applies the row's expected changes to a snapshot taken before the call and compares the result
// with the display afterwards. A segment the row doesn't mention is therefore checked too: it has
// to stay as it was.
TEST_P(RomDescription, TextAndDisplayEffect) {
    const RomCase& c = GetParam();
    // A fresh emulator for each row keeps one call's display changes out of the next case.
    Emulator emulator;
    // Start with every segment on when the call hides some, so that both
    // directions show; otherwise from the blank display.
    if (!c.hidden.empty()) emulator.displaySegment(30, 0);
    // The snapshot has to be taken after the segments are lit and before the ROM call; later, it
    // would already contain the effect under test.
    DisplayState expected = emulator.copyDisplay();
    for (int index : c.shown) expected.segments[index] = 1;
    // A row may list both kinds. For routine 0x3266 the display starts fully lit, so segment 21
    // must stay at 1 while segment 22 goes from 1 to 0.
    for (int index : c.hidden) expected.segments[index] = 0;
    if (c.number) {
        expected.number = *c.number;
        expected.numberSigned = c.numberSigned;
    }
    if (c.programNumber) expected.programNumber = *c.programNumber;
    expected.decimals = static_cast<std::uint8_t>(c.decimals);

    // This is the call that changes the display, so it must stay between the two snapshots. EXPECT
    // lets the display checks below still run when the text is wrong.
    EXPECT_EQ(describeRomCall(emulator, c.routine, c.code, c.value, c.extra), c.text);

    const DisplayState actual = emulator.copyDisplay();
    EXPECT_EQ(actual.segments, expected.segments);
    // Compared exactly, with no tolerance: -1234 with two decimals has to give the same value as
    // the literal -12.34, so a change in how the scaling rounds can fail here.
    EXPECT_EQ(actual.number, expected.number);
    EXPECT_EQ(actual.numberSigned, expected.numberSigned);
    EXPECT_EQ(actual.programNumber, expected.programNumber);
    EXPECT_EQ(actual.decimals, expected.decimals);
}

// Used by the row that lights all segments with code 0x3020. If that call comes to light a further
// segment, its index has to be added here too.
const std::vector<int> kAll = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                               12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

// Sensor n has code 0x1000 + n and its active mark is segment 3 + 2n, so sensor 1 uses segment 5.
// The marks for the selected view are 2, 4 and 6, switched by the init and shutdown routines.
// Reading a sensor leaves the display alone. A code outside the three sensors still acts on the
// active marks: 0x42 turns on 3, 5 and 7, and 7 turns them off.
INSTANTIATE_TEST_SUITE_P(
    Sensors, RomDescription,
    ::testing::Values(
        RomCase{0x1498, 0, 0, 0, "init_sensors", {2, 4, 6}},
        RomCase{0x14C0, 0x1000, 0, 0, "Read Sensor 0"},
        RomCase{0x14C0, 0x1002, 0, 0, "Read Sensor 2"},
        RomCase{0x14C0, 0x1003, 0, 0, "read_sensor: unknown code: 0x1003"},
        RomCase{0x1946, 0x1000, 0, 0, "Set Sensor 0 Active", {3}},
        RomCase{0x1946, 0x1001, 0, 0, "Set Sensor 1 Active", {5}},
        RomCase{0x1946, 0x1002, 0, 0, "Set Sensor 2 Active", {7}},
        RomCase{0x1946, 0x42, 0, 0, "Set Sensor: Unknown Code: 0x42", {3, 5, 7}},
        RomCase{0x19C4, 0x1001, 0, 0, "Set Sensor 1 Passive", {}, {5}},
        RomCase{0x19C4, 0x1002, 0, 0, "Set Sensor 2 Passive", {}, {7}},
        RomCase{0x19C4, 7, 0, 0, "Set Sensors Passive", {}, {3, 5, 7}},
        RomCase{0x1A22, 0, 0, 0, "Shutdown Sensors", {}, {2, 4, 6}}));

// No row here names a segment or number, so these calls must leave the display untouched. Motor n
// has code 0x2000 + n, and the value picks the action: 1 forward, 2 backward, 3 brake, 4 float,
// and 0 or 9 gives Unknown. The trailing space after the action is part of the compared text. For
// routine 0x3DE0 the value chooses between a pause (0) and a sound (1), and under code 0x700B the
// value 0x1B8 selects a tone.
INSTANTIATE_TEST_SUITE_P(
    MotorsButtonsAndSound, RomDescription,
    ::testing::Values(
        RomCase{0x1A4E, 0x2000, 1, 7, "Set Motor 0 Forward "},
        RomCase{0x1A4E, 0x2001, 2, 0, "Set Motor 1 Backward "},
        RomCase{0x1A4E, 0x2002, 3, 0, "Set Motor 2 Brake "},
        RomCase{0x1A4E, 0x2002, 4, 0, "Set Motor 2 Float "},
        RomCase{0x1A4E, 0x2000, 0, 0, "Set Motor 0 Unknown "},
        RomCase{0x1A4E, 0x2000, 9, 0, "Set Motor 0 Unknown "},
        RomCase{0x1A4E, 0x2003, 1, 0, "Set Motor: Unknown Code: 0x2003"},
        RomCase{0x1ABA, 0, 0, 0, "Init Buttons"},
        RomCase{0x1B32, 0x301E, 0, 0, "Play View Button Sound"},
        RomCase{0x1B32, 0x301F, 0, 0, "Play View-Button Sound: Unknown code: 0x301f"},
        RomCase{0x1FB6, 0x3000, 0, 0, "Read Buttons"},
        RomCase{0x1FB6, 1, 0, 0, "Read Buttons: Unknown code: 0x1"},
        RomCase{0x27F4, 0, 0, 0, "Shutdown Buttons"},
        RomCase{0x299A, 0x4003, 5, 0, "Play system sound unqueued sound 5"},
        RomCase{0x299A, 0x4004, 6, 0, "Play system sound queued sound 4"},
        RomCase{0x299A, 0x4005, 1, 0, "Play system sound: unknown code: 0x4005"},
        RomCase{0x327C, 0x1771, 0, 0, "Play sound or set data pointer: set data pointer"},
        RomCase{0x327C, 0x1772, 0, 0xAB, "Play sound or set data pointer sound 0xab"},
        RomCase{0x327C, 0x1773, 0x1F4, 0x64,
                "Play sound or set data pointertone freq 0x1f4, duration 0x64"},
        RomCase{0x327C, 0x1774, 0, 0, "Play sound or set data pointer: unknown code: 0x1774"},
        RomCase{0x3CCC, 0x700C, 0, 0, "Get sound playing flag: Copy sound playing flag"},
        RomCase{0x3CCC, 0x700D, 0, 0, "Get sound playing flag: unknown code: 0x700d"},
        RomCase{0x3DE0, 0x700A, 0, 0, "Control Sensor Output: Set sensor output"},
        RomCase{0x3DE0, 0x700B, 0, 0x10, "Control Output: pause for 0x10 ms"},
        RomCase{0x3DE0, 0x700B, 1, 0x20, "Control Output: play sound0x20 ms"},
        RomCase{0x3DE0, 0x700B, 0x1B8, 0x30,
                "Control Output: play tone:pitch(0x700b) duration(0x1b8) ctl(0x30)"},
        RomCase{0x3DE0, 0x700D, 0, 0x40, "Control Output: unqueued pause for 0x40 ms"},
        RomCase{0x3DE0, 0x700D, 1, 0x50, "Control Output: play unqueued sound0x50 ms"},
        RomCase{0x3DE0, 0x700D, 2, 0, "Control Output: unknown code: 0x700d"},
        RomCase{0x3DE0, 0x7000, 0, 0, "Control Output: unknown code: 0x7000"}));

// The range routines change their segments even when the code is unknown: 0x3250 lights 22, while
// 0x3266 lights 21 and clears 22. Receiving lights 18 and sending lights 19, whichever send code
// is given. The last two rows, for routines 0x1234 and 0xEF93, require an unchanged display.
INSTANTIATE_TEST_SUITE_P(
    PowerSerialTimers, RomDescription,
    ::testing::Values(
        RomCase{0x2964, 0, 0, 0, "Init Power"},
        RomCase{0x29F2, 0x4000, 0, 0, "get_power_status: read on/off key"},
        RomCase{0x29F2, 0x4002, 0, 0, "get power status: unknown code: 0x4002"},
        RomCase{0x2A62, 0, 0, 0, "Shutdown Power"},
        RomCase{0x30D0, 0, 0, 0, "Init Serial"},
        RomCase{0x3250, 0x1770, 0, 0, "Set Serial Range-Long", {22}},
        RomCase{0x3250, 0x1771, 0, 0, "Set Serial Range-Long: unknown code: 0x1771", {22}},
        RomCase{0x3266, 0x1770, 0, 0, "Set Serial Range-Short", {21}, {22}},
        RomCase{0x3266, 5, 0, 0, "Set Serial Range-Short: unknown code: 0x5", {21}, {22}},
        RomCase{0x339A, 0, 0, 0, "Reset Minute Timer"},
        RomCase{0x33B0, 0, 0, 0, "Receive Data", {18}},
        RomCase{0x3426, 0, 0, 0, "Check for data"},
        RomCase{0x343E, 0x1775, 0, 0, "Send data: Send data short", {19}},
        RomCase{0x343E, 0x1776, 0, 0, "Send_data: Send data long", {19}},
        RomCase{0x343E, 0x1777, 0, 0, "Send data: unknown code: 0x1777", {19}},
        RomCase{0x3636, 0, 0, 0, "Shutdown Serial"},
        RomCase{0x3692, 0, 0, 0, "Init Port 6 bit 3"},
        RomCase{0x36AA, 0, 0, 0, "Shutdown Port 6 bit 3"},
        RomCase{0x3B9A, 0, 0, 0, "Init Timer"},
        RomCase{0x3ED4, 0, 0, 0, "Shutdown Timer"},
        RomCase{0x1234, 0, 0, 0, ""},
        RomCase{0xEF93, 0x3001, 0, 0, ""}));

// The code selects a signed number (0x3001), an unsigned one (0x301F) or the program number
// (0x3017). For the first two, extra runs from 0x3002 to 0x3005 for zero to three decimals. The
// text cuts the fraction off instead of rounding, and with three decimals it pads the whole part
// to three digits: -1 read as unsigned is 65535, which is shown as 65.535 and logged as 065. The
// last three rows pair codes that don't fit together and must leave the display unchanged.
INSTANTIATE_TEST_SUITE_P(
    LcdNumbers, RomDescription,
    ::testing::Values(
        // The display keeps every digit and the point's place; the log line
        // names the whole part.
        RomCase{0x1FF2, 0x3001, -1234, 0x3002, "Set LCD Number (signed) -1234", {}, {}, -1234, 1},
        RomCase{0x1FF2, 0x3001, -1234, 0x3003, "Set LCD Number (signed)  -123", {}, {}, -123.4, 1, {}, 1},
        RomCase{0x1FF2, 0x3001, -1234, 0x3004, "Set LCD Number (signed)   -12", {}, {}, -12.34, 1, {}, 2},
        RomCase{0x1FF2, 0x3001, -1234, 0x3005, "Set LCD Number (signed)  -001", {}, {}, -1.234, 1, {}, 3},
        RomCase{0x1FF2, 0x3001, 7, 0x3005, "Set LCD Number (signed)   000", {}, {}, 0.007, 1, {}, 3},
        RomCase{0x1FF2, 0x3001, 42, 0x3003, "Set LCD Number (signed)     4", {}, {}, 4.2, 1, {}, 1},
        RomCase{0x1FF2, 0x301F, 1234, 0x3002, "Set LCD Number (unsigned) 1234", {}, {}, 1234, 0},
        RomCase{0x1FF2, 0x301F, 1234, 0x3004, "Set LCD Number (unsigned)    12", {}, {}, 12.34, 0, {}, 2},
        // The 16-bit word 0xFB2E read as unsigned is 64302.
        RomCase{0x1FF2, 0x301F, -1234, 0x3003, "Set LCD Number (unsigned)  6430", {}, {}, 6430.2, 0, {}, 1},
        RomCase{0x1FF2, 0x301F, -1, 0x3005, "Set LCD Number (unsigned)   065", {}, {}, 65.535, 0, {}, 3},
        RomCase{0x1FF2, 0x3017, 3, 0, "Set LCD Program-Number=3", {}, {}, {}, 0, 3},
        RomCase{0x1FF2, 0x3001, 5, 0x3006, ""},
        RomCase{0x1FF2, 0x301F, 5, 0x3001, ""},
        RomCase{0x1FF2, 0x3002, 5, 0x3002, ""}));

// Codes 0x3006 to 0x3016 map to segments 0 to 16, so 0x3010 is segment 10. Code 0x3017 is no
// segment, which shifts the rest by one: 0x3018 to 0x301D map to 17 to 22. Code 0x3001 stands
// apart as segment 23. Routine 0x1E4A clears by the same mapping; its rows start from a lit
// display, so clearing a neighbour as well would fail.
INSTANTIATE_TEST_SUITE_P(
    LcdSegments, RomDescription,
    ::testing::Values(
        RomCase{0x1B62, 0x3001, 0, 0, "Set  LCD Segment Set LCD main number signed", {23}},
        RomCase{0x1B62, 0x3006, 0, 0, "Set  LCD Segment standing figure", {0}},
        RomCase{0x1B62, 0x3007, 0, 0, "Set  LCD Segment walking figure", {1}},
        RomCase{0x1B62, 0x3008, 0, 0, "Set  LCD Segment sensor 0 view selected", {2}},
        RomCase{0x1B62, 0x3009, 0, 0, "Set  LCD Segment sensor 0 active", {3}},
        RomCase{0x1B62, 0x300A, 0, 0, "Set  LCD Segment sensor 1 view selected", {4}},
        RomCase{0x1B62, 0x300B, 0, 0, "Set  LCD Segment sensor 1 active", {5}},
        RomCase{0x1B62, 0x300C, 0, 0, "Set  LCD Segment sensor 2 view selected", {6}},
        RomCase{0x1B62, 0x300D, 0, 0, "Set  LCD Segment sensor 2 active", {7}},
        RomCase{0x1B62, 0x300E, 0, 0, "Set  LCD Segment motor 0 view selected", {8}},
        RomCase{0x1B62, 0x300F, 0, 0, "Set  LCD Segment motor 0 backward arrow", {9}},
        RomCase{0x1B62, 0x3010, 0, 0, "Set  LCD Segment motor 0 forward arrow", {10}},
        RomCase{0x1B62, 0x3011, 0, 0, "Set  LCD Segment motor 1 view selected", {11}},
        RomCase{0x1B62, 0x3012, 0, 0, "Set  LCD Segment motor 1 backward arrow", {12}},
        RomCase{0x1B62, 0x3013, 0, 0, "Set  LCD Segment motor 1 forward arrow", {13}},
        RomCase{0x1B62, 0x3014, 0, 0, "Set  LCD Segment motor 2 view selected", {14}},
        RomCase{0x1B62, 0x3015, 0, 0, "Set  LCD Segment motor 2 backward arrow", {15}},
        RomCase{0x1B62, 0x3016, 0, 0, "Set  LCD Segment motor 2 forward arrow", {16}},
        RomCase{0x1B62, 0x3018, 0, 0,
                "Set  LCD Segment datalog indicator, multiple calls add 4 quarters clockwise",
                {17}},
        RomCase{0x1B62, 0x3019, 0, 0,
                "Set  LCD Segment download in progress, multiple calls adds up to 5 dots to right",
                {18}},
        RomCase{0x1B62, 0x301A, 0, 0,
                "Set  LCD Segment upload in progress, multiple calls removes up to 5 dots from "
                "left",
                {19}},
        RomCase{0x1B62, 0x301B, 0, 0, "Set  LCD Segment battery low", {20}},
        RomCase{0x1B62, 0x301C, 0, 0, "Set  LCD Segment short range indicator", {21}},
        RomCase{0x1B62, 0x301D, 0, 0, "Set  LCD Segment long range indicator", {22}},
        RomCase{0x1B62, 0x3020, 0, 0, "Set  LCD Segment all segments", kAll},
        RomCase{0x1B62, 0x3017, 0, 0, "Set  LCD Segment unknown code: 0x3017"},
        RomCase{0x1E4A, 0x3014, 0, 0, "Clear  LCD Segment motor 2 view selected", {}, {14}},
        RomCase{0x1E4A, 0x3001, 0, 0, "Clear  LCD Segment Set LCD main number signed", {}, {23}},
        RomCase{0x1E4A, 0x3006, 0, 0, "Clear  LCD Segment standing figure", {}, {0}},
        RomCase{0x1E4A, 0x3016, 0, 0, "Clear  LCD Segment motor 2 forward arrow", {}, {16}}));

// Unlike routine 0x1B62, which lights the whole display for code 0x3020, the clearing routine only
// reports that code and changes nothing.
TEST(RomDescriptionSegments, ClearingAllSegmentsOrAnUnknownCodeLeavesALitDisplayLit) {
    Emulator emulator;
    emulator.displaySegment(30, 0);
    // Display code 30 switches every segment on whatever the value.
    EXPECT_EQ(describeRomCall(emulator, 0x1E4A, 0x3020, 0, 0), "Clear  LCD Segment all segments");
    EXPECT_EQ(describeRomCall(emulator, 0x1E4A, 0x4000, 0, 0),
              "Clear  LCD Segment unknown code: 0x4000");
    // Checked once after both calls, so a segment cleared by either of them shows up here.
    for (auto segment : emulator.copyDisplay().segments) EXPECT_EQ(segment, 1);
}

// Follows one code through the mapping on a blank display: 0x3014 - 0x3006 = 14. The loop visits
// each index, so a second lit segment fails as well, and the streamed index tells which one.
TEST(RomDescriptionSegments, SetSegmentCode0x3014ShowsSegment14Only) {
    Emulator emulator;
    describeRomCall(emulator, 0x1B62, 0x3014, 0, 0);
    const DisplayState display = emulator.copyDisplay();
    for (int i = 0; i < DisplayState::kSegmentCount; ++i)
        EXPECT_EQ(display.segments[i], i == 14 ? 1 : 0) << i;
}

// Separates changing the display from announcing it: the clear routine alters the segments
// silently, and the refresh routine posts the events.
TEST(RomDescriptionDisplay, ClearAndRefreshTheWholeDisplay) {
    Emulator emulator;
    testing::RecordingListener listener;
    // Subscribed before the first display change, so the check for no events covers both lighting
    // and clearing the segments.
    emulator.subscribe(&listener, kSubscribeDisplay);
    emulator.displaySegment(30, 0);
    EXPECT_EQ(describeRomCall(emulator, 0x27AC, 0, 0, 0), "Clear LCD Display");
    for (auto segment : emulator.copyDisplay().segments) EXPECT_EQ(segment, 0);
    EXPECT_TRUE(listener.events().empty());
    EXPECT_EQ(describeRomCall(emulator, 0x27C8, 0, 0, 0), "Refresh LCD Display");
    // The listener was still empty just before the refresh, so both events come from that one
    // call.
    EXPECT_EQ(listener.count(EmulatorEvent::Display), 2);
}

// The figure isn't fixed, so only its form and range are checked. Twenty readings give a varying
// figure more chances to leave the range.
TEST(RomDescriptionPower, ReportsAPlausibleVoltage) {
    Emulator emulator;
    const std::string prefix = "Get power status ";
    const std::string suffix = " mV";
    for (int i = 0; i < 20; ++i) {
        const std::string text = describeRomCall(emulator, 0x29F2, 0x4001, 0, 0);
        // Guarantees at least one character between prefix and suffix and keeps the offsets below
        // valid; on a shorter text the unsigned subtraction would wrap around. The two fixed parts
        // take 17 and 3 characters, so the text needs at least 21.
        ASSERT_GT(text.size(), prefix.size() + suffix.size()) << text;
        ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
        ASSERT_EQ(text.compare(text.size() - suffix.size(), suffix.size(), suffix), 0) << text;
        const std::string figure =
            text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
        // Must come before std::stoi, which throws when there is no leading number and would
        // quietly accept trailing characters, reading "90x" as 90.
        ASSERT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << text;
        const int millivolts = std::stoi(figure);
        EXPECT_GE(millivolts, 6000);
        EXPECT_LE(millivolts, 10000);
    }
}

}  // namespace
}  // namespace vandu
