#pragma once

#include "model/NumberLimits.h"

#include <string>

namespace vandu {

// Numbers as the robot windows show and read them, independent of the
// process's locale (the toolkit may switch it to the user's, where the
// decimal separator can be a comma).

// The C library's "%g": six significant digits, no trailing zeros.
std::string formatGeneral(double value);
// The C library's "%f".
std::string formatFixed(double value);
// True when strtod consumes at least one character and nothing is left
// after the number (leading white space is accepted, trailing is not), and
// the value is a finite single-precision number; value is then written.
bool parseFloat(const std::string& text, float& value);
// The same, and the value must lie in the quantity's range: the dialogs
// accept exactly what the project file's reader accepts.
bool parseFloat(const std::string& text, Quantity quantity, float& value);

}  // namespace vandu
