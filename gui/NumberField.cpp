/*
 * Converts between numbers and the text of dialog fields with a point as the decimal separator, by
 * switching the calling thread alone to the C locale while snprintf or strtod runs. The field
 * functions only add a null check and the UTF-8 conversion around the text functions.
 */
#include "gui/NumberField.h"

#include <wx/textctrl.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace vandu {
namespace {

// Makes the C locale current on this thread for the lifetime of the guard.
class CLocaleScope {
public:
    CLocaleScope() : cLocale_(newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
        if (cLocale_ != locale_t(nullptr)) previous_ = uselocale(cLocale_);
    }
    ~CLocaleScope() {
        if (cLocale_ == locale_t(nullptr)) return;
        // The thread must be off this locale before it is freed.
        uselocale(previous_);
        freelocale(cLocale_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t cLocale_;
    locale_t previous_ = locale_t(nullptr);
};

}  // namespace

std::string formatNumber(double value) {
    CLocaleScope cLocale;
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool parseNumber(const std::string& text, float& value) {
    CLocaleScope cLocale;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // Comparing with the size also rejects a NUL inside the text, which *end alone would take for
    // the end.
    if (end == begin || *end != '\0' || end != begin + text.size()) return false;
    // A gravity or a mass of NaN or infinity would wreck the physics world.
    const float narrowed = static_cast<float>(parsed);
    // 1e39 is finite as a double but not as a float, so the check follows the narrowing.
    if (!std::isfinite(narrowed)) return false;
    value = narrowed;
    return true;
}

void showNumber(wxTextCtrl* field, double value) {
    if (field != nullptr) field->ChangeValue(wxString::FromUTF8(formatNumber(value)));
}

bool readNumber(const wxTextCtrl* field, float& value) {
    if (field == nullptr) return false;
    return parseNumber(field->GetValue().utf8_string(), value);
}

}  // namespace vandu
