#include "rcx/LcdNumberLayout.h"

#include <cmath>

namespace vandu {

LcdNumberLayout LcdNumberLayout::ofNumber(double number, int decimals) {
    LcdNumberLayout layout;
    if (decimals < 0) decimals = 0;
    if (decimals > kPlaces - 1) decimals = kPlaces - 1;
    const double scaled = std::abs(number) * std::pow(10.0, decimals);
    // The number came divided by a power of ten; a tiny allowance puts back
    // what the division's rounding took from its last digit.
    const double digits = std::floor(scaled + 1e-6);
    if (!std::isfinite(number) || digits > 9999.0) {
        layout.places.fill(kDash);
        layout.minus = number < 0;
        layout.overflow = true;
        return layout;
    }
    std::string text = std::to_string(static_cast<int>(digits));
    // A number below one keeps its leading zero before the point: 0.05.
    while (static_cast<int>(text.size()) < decimals + 1) text.insert(text.begin(), '0');
    const int first = kPlaces - static_cast<int>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) layout.places[static_cast<std::size_t>(first) + i] = text[i];
    if (decimals > 0) layout.point = kPlaces - 1 - decimals;
    layout.minus = number < 0 && digits > 0;
    return layout;
}

char LcdNumberLayout::programCharacter(int programNumber) {
    return programNumber >= 0 && programNumber <= 9 ? static_cast<char>('0' + programNumber) : kDash;
}

std::string LcdNumberLayout::text() const {
    std::string out = minus ? "-" : "";
    for (int place = 0; place < kPlaces; ++place) {
        out.push_back(places[static_cast<std::size_t>(place)]);
        if (place == point) out.push_back('.');
    }
    return out;
}

}  // namespace vandu
