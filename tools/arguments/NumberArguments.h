#pragma once

#include <string>

// Reading the numbers the headless tools take on their command lines: the
// whole text must be the number, within its range, or the reading fails
// and out is left as it was.
namespace vandu::tools {

// A duration in seconds: finite, more than 0, at most a million.
bool parseSeconds(const std::string& text, double& out);
// A moment in seconds from the start: finite, 0 to a million.
bool parseTime(const std::string& text, double& out);
// An integer in [low, high], written in the given base (0: C's prefixes).
bool parseInteger(const std::string& text, long low, long high, int& out, int base = 0);

}  // namespace vandu::tools
