/*
 * Gives each editor test program a temporary folder of its own and moves whole files in and out of
 * it in binary mode, so that line endings and encodings reach the disk unchanged.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace vandu::testing {

// A folder of its own for one test program's files, emptied at start.
inline std::filesystem::path editorTestFolder(const std::string& name) {
    // The process id keeps two runs at the same time apart.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vandu-editor-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vandu::testing
