#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/FileLines.h"

namespace vandu::testing {

// The program's log ("VanduMain.log") in an engine's configuration folder,
// read back as its messages without their time stamps.
class ProgramLog {
public:
    // folder ends in "/".
    explicit ProgramLog(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines = readLines(folder_ + "VanduMain.log");
        for (std::string& line : lines) {
            const std::size_t stamp = line.find(": ");  // "hh:mm:ss: message"
            if (stamp != std::string::npos) line.erase(0, stamp + 2);
        }
        return lines;
    }
    // Messages equal to text.
    int countLines(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logLines()) count += line == text;
        return count;
    }
    // Messages that contain text.
    int countContaining(const std::string& text) const { return testing::countContaining(logLines(), text); }

private:
    std::string folder_;
};

}  // namespace vandu::testing
