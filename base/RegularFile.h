#pragma once

#include <cstddef>
#include <string>

namespace vandu {

// What reading a file that may come from anywhere came to.
enum class FileReadStatus { Read, CannotOpen, NotRegular, TooLarge };

// Reads the whole file at path into bytes when it is a regular file of at
// most maxBytes. Anything else (a FIFO, a device, a directory) is refused
// without waiting on it: the file is opened non-blocking and checked with
// fstat before a byte is read, so a pipe without a writer never freezes the
// caller and /dev/zero never fills the memory.
FileReadStatus readRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The user's words for a status other than Read: "<path> is not a regular
// file", "<path> is larger than <n> bytes", "cannot open <path>".
std::string fileProblem(FileReadStatus status, const std::string& path, std::size_t maxBytes);

}  // namespace vandu
