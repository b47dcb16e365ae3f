#pragma once

#include <map>
#include <string>
#include <vector>

namespace vandu::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), optionally in a working folder and
// with extra environment variables, and collects its output.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingFolder = "",
                         const std::map<std::string, std::string>& environment = {});

// Splits text into lines without their line ends.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace vandu::test
