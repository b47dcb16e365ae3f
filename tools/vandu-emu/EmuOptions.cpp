/*
 * Turns the argument list into an EmuOptions in one left-to-right pass and holds the usage text
 * that main prints for --help and after a bad argument. An option with a value consumes the next
 * argument and has it parsed on the spot, while an argument that is no option is collected as an
 * image. The first bad argument ends the pass with its reason in error, and options keeps what was
 * stored before it.
 */
#include "tools/vandu-emu/EmuOptions.h"

#include "rcx/Emulator.h"
#include "tools/arguments/NumberArguments.h"


namespace vandu::emu {

using tools::parseInteger;
using tools::parseSeconds;
using tools::parseTime;

const char* const kUsage =
    "usage: vandu-emu [--seconds S] [--sensor P=V]... [--press KEY@T]... [--console] IMAGE.emu [IMAGE.emu ...]\n"
    "  Runs each program image in an emulated RCX of its own (infrared passes\n"
    "  between them) and prints every log line, prefixed by \"[n] \" when more\n"
    "  than one image is given.\n"
    "  --seconds S   stop the programs after S seconds (default 10); exit 3\n"
    "  --sensor P=V  constant 16-bit reading V of input port P (0, 1, 2) on every robot\n"
    "  --press KEY@T press the key KEY (run, view, prgm or onoff) of every robot T seconds\n"
    "                after the start, for a tenth of a second\n"
    "  --console     show the emulator's console lines on standard error\n"
    "  --help        print this text\n"
    "  Exit status: 0 all programs ended, 2 a load failed, 3 stopped after S seconds,\n"
    "  64 bad arguments.\n";

namespace {

bool parsePress(const std::string& text, KeyPress& out) {
    struct Key {
        const char* name;
        unsigned button;
    };
    static const Key keys[] = {
        {"run", kButtonRun}, {"view", kButtonView}, {"prgm", kButtonPrgm}, {"onoff", kButtonOnOff}};
    const auto at = text.find('@');
    if (at == std::string::npos) return false;
    const std::string name = text.substr(0, at);
    for (const Key& key : keys) {
        if (name == key.name) {
            // Set before the time is parsed, so out can be half filled on false; the caller then
            // drops it.
            out.button = key.button;
            return parseTime(text.substr(at + 1), out.seconds);
        }
    }
    return false;
}

// Splits at the first '=': "1=700" gives port 1 and reading 700. The reading's range covers signed
// and unsigned 16-bit notation, so both -1 and 65535 pass.
bool parseSensor(const std::string& text, std::pair<int, int>& out) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return false;
    return parseInteger(text.substr(0, equals), 0, 2, out.first) &&
           parseInteger(text.substr(equals + 1), -32768, 65535, out.second);
}

}  // namespace

bool parseEmuOptions(const std::vector<std::string>& args, EmuOptions& options,
                     std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Must be tested before each ++i below, or a trailing option would read past the end of
        // args.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            // Returning here skips the image check, so --help works alone.
            options.help = true;
            return true;
        } else if (arg == "--seconds") {
            if (!hasValue || !parseSeconds(args[++i], options.seconds)) {
                error = "--seconds needs a positive number of seconds";
                return false;
            }
        } else if (arg == "--sensor") {
            std::pair<int, int> sensor;
            if (!hasValue || !parseSensor(args[++i], sensor)) {
                error = "--sensor needs P=V with P 0, 1 or 2 and V a 16-bit reading";
                return false;
            }
            // Repeats are kept in order, so for one port the last reading is applied last.
            options.sensors.push_back(sensor);
        } else if (arg == "--press") {
            KeyPress press;
            if (!hasValue || !parsePress(args[++i], press)) {
                error = "--press needs KEY@T with KEY run, view, prgm or onoff and T seconds";
                return false;
            }
            options.presses.push_back(press);
        } else if (arg == "--console") {
            options.console = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            options.images.push_back(arg);
        }
    }
    // Without an image the session would have no robots, count as ended and exit 0.
    if (options.images.empty()) {
        error = "no program image given";
        return false;
    }
    return true;
}

}  // namespace vandu::emu
