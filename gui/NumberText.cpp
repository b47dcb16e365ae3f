#include "gui/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace vandu {
namespace {

// The "C" locale, made once and kept for the life of the process.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Runs printf-style formatting with the "C" locale on this thread only.
std::string formatInC(const char* format, double value) {
    const locale_t previous = uselocale(cLocale());
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    if (written < 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(written) < sizeof buffer ? written : sizeof buffer - 1);
}

}  // namespace

std::string formatGeneral(double value) { return formatInC("%g", value); }

std::string formatFixed(double value) { return formatInC("%f", value); }

bool parseFloat(const std::string& text, float& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = strtod_l(begin, &end, cLocale());
    if (end == begin || *end != '\0' || end != begin + text.size()) return false;
    // An infinite or not-a-number value, or one beyond float's range, would
    // reach the physics as inf or NaN and wreck the simulation.
    if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace vandu

namespace vandu {

bool parseFloat(const std::string& text, Quantity quantity, float& value) {
    float parsed = 0.0f;
    if (!parseFloat(text, parsed) || !rangeOf(quantity).holds(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace vandu
