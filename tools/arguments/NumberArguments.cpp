/*
 * Reads numbers with strtod and strtol, then checks errno for overflow, the end pointer for
 * leftover characters, and the range. The public functions parse into a local value and assign out
 * last.
 */
#include "tools/arguments/NumberArguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vandu::tools {

namespace {

constexpr double kLongestSeconds = 1e6;

bool parseReal(const std::string& text, double& value) {
    // Empty text would otherwise pass as 0, since the end pointer would already be at the
    // terminator.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", which isfinite turns away.
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

}  // namespace

bool parseSeconds(const std::string& text, double& out) {
    double value = 0;
    if (!parseReal(text, value) || value <= 0 || value > kLongestSeconds) return false;
    out = value;
    return true;
}

bool parseTime(const std::string& text, double& out) {
    double value = 0;
    if (!parseReal(text, value) || value < 0 || value > kLongestSeconds) return false;
    out = value;
    return true;
}

bool parseInteger(const std::string& text, long low, long high, int& out, int base) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace vandu::tools
