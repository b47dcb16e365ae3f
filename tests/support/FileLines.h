#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace vandu::testing {

// The lines of a text file (none when it cannot be read).
inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// How many of the lines contain the text.
inline int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos;
    return count;
}

}  // namespace vandu::testing
