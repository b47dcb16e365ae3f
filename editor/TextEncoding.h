#pragma once

#include <string>

namespace vandu {

// How a source file's bytes are read as text, so that saving writes them
// back the same way.
enum class TextEncoding {
    Utf8,
    Latin1,  // one byte per character, U+0000..U+00FF
    Binary,  // not text: NUL bytes or control characters no text file holds
};

// The encoding of a file's bytes: UTF-8 when they are valid UTF-8, else
// Latin-1, unless they hold bytes that no text file does.
TextEncoding detectEncoding(const std::string& bytes);

// Latin-1 bytes as UTF-8.
std::string latin1ToUtf8(const std::string& bytes);
// UTF-8 text as Latin-1 bytes; false (out unspecified) when the text holds
// a character Latin-1 has not got or is not valid UTF-8.
bool utf8ToLatin1(const std::string& text, std::string& out);

const char* encodingName(TextEncoding encoding);

}  // namespace vandu
