/*
 * Maps one ROM call to the line of text that describes it and, where the LCD is involved, to
 * display updates on the Emulator. describeRomCall picks the case by the routine's address; the
 * calls whose wording depends on several codes or arguments go on to a helper such as lcdSegment,
 * lcdNumber or controlOutput. No state is kept here between calls, so what lasts is held by the
 * emulator. Codes that a routine does not know mostly end up in the text as hexadecimal, while an
 * empty text means there was nothing to describe.
 */
#include "rcx/RomRoutines.h"

#include "rcx/Emulator.h"

#include <cstdarg>
#include <cstdio>

namespace vandu {
namespace {

// Display codes understood by Emulator::displaySegment besides the segment
// indices 0..23.
constexpr int kSignedNumber = 24;
constexpr int kUnsignedNumber = 25;
constexpr int kProgramNumber = 26;
// Passed on for a segment code missing from kSegmentCodes, so that lcdSegment makes one display
// call for known and unknown codes alike.
constexpr int kNoEffect = 27;
constexpr int kClearAll = 28;
constexpr int kRefresh = 29;
constexpr int kAllOn = 30;

// A segment is switched on by the value 0 and off by any other value.
constexpr double kOn = 0;
constexpr double kOff = 1;

// Declared apart from the definition to carry the attribute: the compiler then checks each literal
// pattern against its arguments. That is why callers cast to long for %ld and pass hex() for %lx.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Texts are limited to 255 characters and cut beyond that. A formatting error gives an empty text.
std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    const int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    if (length < 0) return {};
    // vsnprintf returns the length the whole text would have had, not what it stored: 300 for a
    // text cut to 255. Without the limit the string would be built from bytes past the end of the
    // buffer.
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer
                                   ? static_cast<std::size_t>(length)
                                   : sizeof buffer - 1);
}

// Hexadecimal figures show the argument as the 32-bit word the program passed,
// whatever the width of long on this host.
unsigned long hex(std::int32_t value) {
    // The step through 32 unsigned bits stops the sign from spreading into a 64-bit long: -1
    // prints as ffffffff, not as sixteen f's.
    return static_cast<std::uint32_t>(value);
}

std::string unknownCode(const char* prefix, std::int32_t code) {
    return format("%s0x%0lx", prefix, hex(code));
}

void segments(Emulator& emulator, std::initializer_list<int> indices, double value) {
    for (int index : indices) emulator.displaySegment(index, value);
}

// Modes 1 to 4 have names of their own; 0, negative values and values above 4 all give "Unknown".
const char* motorModeName(std::int32_t mode) {
    static const char* const names[] = {"Unknown", "Forward", "Backward", "Brake", "Float"};
    return mode >= 0 && mode < 5 ? names[mode] : names[0];
}

// Pairs the code a program passes with the index the emulator's display uses and with the words
// for the log.
struct SegmentCode {
    std::int32_t code;
    int displayCode;
    const char* description;
};

// A table, because the two numberings do not run in step. From 0x3006 to 0x3016 the index is the
// code less 0x3006, but 0x3017 is the program number, handled in lcdNumber, so 0x3018 maps to 17
// and not 18.
constexpr SegmentCode kSegmentCodes[] = {
    {0x3001, 23, "Set LCD main number signed"},
    {0x3006, 0, "standing figure"},
    {0x3007, 1, "walking figure"},
    {0x3008, 2, "sensor 0 view selected"},
    {0x3009, 3, "sensor 0 active"},
    {0x300A, 4, "sensor 1 view selected"},
    {0x300B, 5, "sensor 1 active"},
    {0x300C, 6, "sensor 2 view selected"},
    {0x300D, 7, "sensor 2 active"},
    {0x300E, 8, "motor 0 view selected"},
    {0x300F, 9, "motor 0 backward arrow"},
    {0x3010, 10, "motor 0 forward arrow"},
    {0x3011, 11, "motor 1 view selected"},
    {0x3012, 12, "motor 1 backward arrow"},
    {0x3013, 13, "motor 1 forward arrow"},
    {0x3014, 14, "motor 2 view selected"},
    {0x3015, 15, "motor 2 backward arrow"},
    {0x3016, 16, "motor 2 forward arrow"},
    {0x3018, 17, "datalog indicator, multiple calls add 4 quarters clockwise"},
    {0x3019, 18, "download in progress, multiple calls adds up to 5 dots to right"},
    {0x301A, 19, "upload in progress, multiple calls removes up to 5 dots from left"},
    {0x301B, 20, "battery low"},
    {0x301C, 21, "short range indicator"},
    {0x301D, 22, "long range indicator"},
    {0x3020, kAllOn, "all segments"},
};

// Routines 0x1B62 (set) and 0x1E4A (clear) of one LCD segment.
std::string lcdSegment(Emulator& emulator, const char* verb, std::int32_t code, double value) {
    for (const SegmentCode& segment : kSegmentCodes) {
        if (segment.code == code) {
            emulator.displaySegment(segment.displayCode, value);
            return format("%s  LCD Segment %s", verb, segment.description);
        }
    }
    // The text reports the unknown code; the emulator only gets the code for no effect, never a
    // guessed segment.
    emulator.displaySegment(kNoEffect, value);
    return format("%s  LCD Segment unknown code: 0x%0lx", verb, hex(code));
}

// Routine 0x1FF2: the main number with the decimal point that `extra`
// selects (all its digits stay; the point moves), or the program number.
std::string lcdNumber(Emulator& emulator, std::int32_t code, std::int32_t value,
                      std::int32_t extra) {
    // Tested before `extra` is looked at, since the program number has no decimal point and takes
    // any `extra`.
    if (code == 0x3017) {
        emulator.displaySegment(kProgramNumber, value);
        return format("Set LCD Program-Number=%ld", static_cast<long>(value));
    }
    // Other codes leave the display alone and return an empty text. The range test on `extra` also
    // keeps `position` within 0..3, the bounds of the three arrays below.
    if ((code != 0x3001 && code != 0x301F) || extra < 0x3002 || extra > 0x3005) return {};
    static const std::int32_t divisors[] = {1, 10, 100, 1000};
    // With %ld the precision is a minimum count of digits, not of decimals: %5.2ld prints 1 as 01,
    // padded with spaces to five characters.
    static const char* const signedTexts[] = {
        "Set LCD Number (signed) %ld", "Set LCD Number (signed) %5.1ld",
        "Set LCD Number (signed) %5.2ld", "Set LCD Number (signed) %5.3ld"};
    static const char* const unsignedTexts[] = {
        "Set LCD Number (unsigned) %ld", "Set LCD Number (unsigned) %5.1ld",
        "Set LCD Number (unsigned) %5.2ld", "Set LCD Number (unsigned) %5.3ld"};
    // The number of decimal places. With `extra` 0x3004 it is 2 and the divisor 100, so a value of
    // 1234 is displayed as 12.34 and logged as 12.
    const int position = extra - 0x3002;
    // The log line names the whole part, as the brick's own trace did.
    long whole;
    if (code == 0x3001) {
        whole = value / divisors[position];  // truncates toward zero
        // Divided as a double so that the display keeps the fraction the log drops: -150 with two
        // places is displayed as -1.5 and logged as -1.
        emulator.displayNumber(true, static_cast<double>(value) / divisors[position], position);
    } else {
        // The ROM's arguments are 16-bit words; unsigned means the word as is.
        const auto word = static_cast<std::uint16_t>(value);
        // A value of -1 has become 65535 here; with one decimal place it is logged as 6553 and
        // displayed as 6553.5.
        whole = static_cast<long>(word / static_cast<std::uint32_t>(divisors[position]));
        emulator.displayNumber(false, static_cast<double>(word) / divisors[position], position);
    }
    const char* pattern = code == 0x3001 ? signedTexts[position] : unsignedTexts[position];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The pattern is picked at run time, so the compiler cannot check it. Every entry of both text
    // tables must take exactly one long.
    return format(pattern, whole);
#pragma GCC diagnostic pop
}

// Like controlOutput and soundOrDataPointer, this gets no emulator: these calls yield text and
// leave the display as it is.
std::string soundText(std::int32_t code, std::int32_t value) {
    const long sound = value > 5 ? 4 : value;
    if (code == 0x4003) return format("Play system sound unqueued sound %ld", sound);
    if (code == 0x4004) return format("Play system sound queued sound %ld", sound);
    return unknownCode("Play system sound: unknown code: ", code);
}

std::string controlOutput(std::int32_t code, std::int32_t value, std::int32_t extra) {
    if (code == 0x700A) return "Control Sensor Output: Set sensor output";
    if (code == 0x700B) {
        if (value == 0) return format("Control Output: pause for 0x%0lx ms", hex(extra));
        if (value == 1) return format("Control Output: play sound0x%0lx ms", hex(extra));
        return format("Control Output: play tone:pitch(0x%0lx) duration(0x%0lx) ctl(0x%0lx)",
                      hex(code), hex(value), hex(extra));
    }
    // Only 0 and 1 are known for 0x700D; any other value falls through to the unknown-code text,
    // whereas 0x700B describes it as a tone.
    if (code == 0x700D && value == 0)
        return format("Control Output: unqueued pause for 0x%0lx ms", hex(extra));
    if (code == 0x700D && value == 1)
        return format("Control Output: play unqueued sound0x%0lx ms", hex(extra));
    return unknownCode("Control Output: unknown code: ", code);
}

std::string soundOrDataPointer(std::int32_t code, std::int32_t value, std::int32_t extra) {
    switch (code) {
    case 0x1771: return "Play sound or set data pointer: set data pointer";
    case 0x1772: return format("Play sound or set data pointer sound 0x%0lx", hex(extra));
    case 0x1773:
        return format("Play sound or set data pointertone freq 0x%0lx, duration 0x%0lx",
                      hex(value), hex(extra));
    default: return unknownCode("Play sound or set data pointer: unknown code: ", code);
    }
}

}  // namespace

// The meaning of `code`, `value` and `extra` depends on the routine, and many routines ignore some
// or all of them.
std::string describeRomCall(Emulator& emulator, std::int32_t routine, std::int32_t code,
                            std::int32_t value, std::int32_t extra) {
    const bool sensorCode = code >= 0x1000 && code <= 0x1002;
    // A sensor number, 0..2, only when sensorCode holds; other codes can give 3 here, so each use
    // comes after that test.
    const int sensor = code & 3;
    switch (routine) {
    case 0x1498:
        // The "view selected" segments of sensors 0, 1 and 2; routine 0x1A22 switches the same
        // three off.
        segments(emulator, {2, 4, 6}, kOn);
        return "init_sensors";
    case 0x14C0:
        if (sensorCode) return format("Read Sensor %d", sensor);
        return unknownCode("read_sensor: unknown code: ", code);
    case 0x1946:
        if (sensorCode) {
            // The "active" segments lie at every second index: sensor 2 gives 3 + 2 * 2 = 7.
            emulator.displaySegment(3 + 2 * sensor, kOn);
            return format("Set Sensor %d Active", sensor);
        }
        // A code that names no sensor lights all three "active" segments.
        segments(emulator, {3, 5, 7}, kOn);
        return unknownCode("Set Sensor: Unknown Code: ", code);
    case 0x19C4:
        if (sensorCode) {
            emulator.displaySegment(3 + 2 * sensor, kOff);
            return format("Set Sensor %d Passive", sensor);
        }
        // Here a code that names no sensor means all of them, and the text does not report it as
        // unknown.
        segments(emulator, {3, 5, 7}, kOff);
        return "Set Sensors Passive";
    case 0x1A22:
        segments(emulator, {2, 4, 6}, kOff);
        return "Shutdown Sensors";
    case 0x1A4E:
        if (code >= 0x2000 && code <= 0x2002)
            return format("Set Motor %ld %s ", static_cast<long>(code & 3), motorModeName(value));
        return unknownCode("Set Motor: Unknown Code: ", code);
    case 0x1ABA: return "Init Buttons";
    case 0x1B32:
        if (code == 0x301E) return "Play View Button Sound";
        return unknownCode("Play View-Button Sound: Unknown code: ", code);
    case 0x1B62: return lcdSegment(emulator, "Set", code, kOn);
    case 0x1E4A: return lcdSegment(emulator, "Clear", code, kOff);
    case 0x1FB6:
        if (code == 0x3000) return "Read Buttons";
        return unknownCode("Read Buttons: Unknown code: ", code);
    case 0x1FF2: return lcdNumber(emulator, code, value, extra);
    case 0x27AC:
        emulator.displaySegment(kClearAll, 0);
        return "Clear LCD Display";
    case 0x27C8:
        emulator.displaySegment(kRefresh, 0);
        return "Refresh LCD Display";
    case 0x27F4: return "Shutdown Buttons";
    case 0x2964: return "Init Power";
    case 0x299A: return soundText(code, value);
    case 0x29F2:
        if (code == 0x4000) return "get_power_status: read on/off key";
        // Reads 8994 mV, not 9000, because both integer divisions behind the constant truncate:
        // 9000 * 1560 / 43988 is 319, and 319 * 43988 / 1560 is 8994.
        if (code == 0x4001) return format("Get power status %d mV", kFreshBatteryMillivolts);
        return unknownCode("get power status: unknown code: ", code);
    case 0x2A62: return "Shutdown Power";
    case 0x30D0: return "Init Serial";
    case 0x3250:
        // The segment changes before the code is examined, here and in 0x3266 and 0x343E, so an
        // unknown code affects the display too.
        emulator.displaySegment(22, kOn);
        if (code == 0x1770) return "Set Serial Range-Long";
        return unknownCode("Set Serial Range-Long: unknown code: ", code);
    case 0x3266:
        emulator.displaySegment(21, kOn);
        // Selecting short range also puts out the long range indicator.
        emulator.displaySegment(22, kOff);
        if (code == 0x1770) return "Set Serial Range-Short";
        return unknownCode("Set Serial Range-Short: unknown code: ", code);
    case 0x327C: return soundOrDataPointer(code, value, extra);
    case 0x339A: return "Reset Minute Timer";
    case 0x33B0:
        emulator.displaySegment(18, kOn);
        return "Receive Data";
    case 0x3426: return "Check for data";
    case 0x343E:
        emulator.displaySegment(19, kOn);
        if (code == 0x1775) return "Send data: Send data short";
        if (code == 0x1776) return "Send_data: Send data long";
        return unknownCode("Send data: unknown code: ", code);
    case 0x3636: return "Shutdown Serial";
    case 0x3692: return "Init Port 6 bit 3";
    case 0x36AA: return "Shutdown Port 6 bit 3";
    case 0x3B9A: return "Init Timer";
    case 0x3CCC:
        if (code == 0x700C) return "Get sound playing flag: Copy sound playing flag";
        return unknownCode("Get sound playing flag: unknown code: ", code);
    case 0x3DE0: return controlOutput(code, value, extra);
    case 0x3ED4: return "Shutdown Timer";
    // An empty text does not prove the routine unknown: lcdNumber returns one too for arguments it
    // does not handle.
    default: return {};
    }
}

}  // namespace vandu
