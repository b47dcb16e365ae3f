#pragma once

#include <string>

class wxTextCtrl;

namespace vandu {

// How the settings dialogs show and read numbers: shown as the C library's
// "%g" writes them (6 significant digits, no trailing zeros), read with
// strtod. Both always use the C locale's decimal point, like the project
// file, whatever the user's locale.

std::string formatNumber(double value);

// True when strtod reads at least one character, nothing follows the number
// (leading white space is accepted, trailing white space is not) and the
// value is finite as a float; value is untouched otherwise.
bool parseNumber(const std::string& text, float& value);

// The same on a text field; a missing field shows nothing and never parses.
void showNumber(wxTextCtrl* field, double value);
bool readNumber(const wxTextCtrl* field, float& value);

}  // namespace vandu
