/*
 * Turns the program's argument list into a checked request for a run. The parser walks the list
 * once, gathers its findings in a local request and checks how the options depend on each other
 * only after the loop, so their order on the line does not matter. The caller's request is
 * assigned last and stays untouched on failure. A time given as text becomes seconds, then
 * milliseconds in whole steps.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vandu::commandline {

namespace {

// Bounds the result of endMsFor: 1e6 seconds are 1e9 ms, which still fits in 32 bits.
constexpr double kMaxSeconds = 1e6;
constexpr std::uint32_t kStepMs = 10;

// "--name VALUE" or "--name=VALUE": true when arguments[i] is the option,
// with value (empty when missing); i moves past what was read.
bool takeOption(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
                std::string& value) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        value = i + 1 < arguments.size() ? arguments[++i] : std::string();
        return true;
    }
    // Comparing the "=" along with the name keeps "--secondsX" from matching "--seconds".
    if (argument.compare(0, name.size() + 1, name + "=") == 0) {
        value = argument.substr(name.size() + 1);
        return true;
    }
    return false;
}

bool parseSeconds(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5s" is refused for what is left over;
    // it also reads "inf" and "nan", which isfinite refuses.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value <= 0.0 || value > kMaxSeconds)
        return false;
    seconds = value;
    return true;
}

}  // namespace

bool asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
    }
    return false;
}

std::uint32_t endMsFor(double seconds) {
    // The small subtraction keeps rounding noise from adding a step to a whole count. 0.025 s is
    // 2.5 steps, rounded up to 3, which gives 30 ms.
    const double steps = std::ceil(seconds * 1000.0 / kStepMs - 1e-9);
    return static_cast<std::uint32_t>(steps) * kStepMs;
}

bool parseRunRequest(const std::vector<std::string>& arguments, RunRequest& request, std::string& error) {
    RunRequest found;
    bool timed = false;
    double seconds = 0.0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") break;
        std::string value;
        if (argument == "--start") {
            found.start = true;
        } else if (argument == "--simulated-time") {
            found.simulatedTime = true;
        } else if (takeOption(arguments, i, "--seconds", value)) {
            if (!parseSeconds(value, seconds)) {
                error = "--seconds needs a positive number of seconds, not \"" + value + "\"";
                return false;
            }
            timed = true;
        } else if (takeOption(arguments, i, "--trace", value)) {
            if (value.empty()) {
                error = "--trace needs a file";
                return false;
            }
            found.tracePath = value;
        }
    }
    if (timed && (!found.start || !found.simulatedTime)) {
        error = "--seconds needs --start and --simulated-time";
        return false;
    }
    if (!found.tracePath.empty() && !timed) {
        error = "--trace needs --seconds";
        return false;
    }
    if (timed) found.endMs = endMsFor(seconds);
    request = found;
    return true;
}

}  // namespace vandu::commandline
