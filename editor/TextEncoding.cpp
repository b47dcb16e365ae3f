/*
 * Decides how a file's bytes are to be read as text and converts between Latin-1 and UTF-8. One
 * strict decoder, utf8Sequence(), serves both the detection and the conversion back to Latin-1, so
 * the two agree on what valid UTF-8 is. The functions keep no state between calls.
 */
#include "editor/TextEncoding.h"

#include <cstddef>

namespace vandu {
namespace {

// Control bytes a text file may hold: tab, line feed, vertical tab, form
// feed, carriage return, the old end-of-file mark and escape.
bool textControl(unsigned char byte) {
    return byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' || byte == 0x1a ||
           byte == 0x1b;
}

// The length of the UTF-8 sequence starting at bytes[at], 0 when it is not
// a valid one (overlong forms, surrogates and values past U+10FFFF count as
// invalid).
std::size_t utf8Sequence(const std::string& bytes, std::size_t at, unsigned long& code) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned long least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        code = lead & 0x1f;
        // The smallest code that needs this length; a lower result is an overlong form. C0 80
        // decodes to 0, below 0x80, and is refused.
        least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        code = lead & 0x0f;
        least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; checking first keeps the loop inside
    // the string.
    if (bytes.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

bool validUtf8(const std::string& bytes) {
    unsigned long code = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8Sequence(bytes, at, code);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace

TextEncoding detectEncoding(const std::string& bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Checked before UTF-8, because control bytes, NUL included, are valid UTF-8 and would
        // pass there.
        if (byte < 0x20 && !textControl(byte)) return TextEncoding::Binary;
    }
    return validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

std::string latin1ToUtf8(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            // The top two bits go into the lead byte, the low six into the second: E9 becomes C3
            // A9.
            text.push_back(static_cast<char>(0xc0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
        }
    }
    return text;
}

bool utf8ToLatin1(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    unsigned long code = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Sequence(text, at, code);
        if (length == 0 || code > 0xff) return false;
        // The code is at most 0xFF here, so one byte holds it.
        out.push_back(static_cast<char>(code));
        at += length;
    }
    return true;
}

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Latin1:
        return "Latin-1";
    case TextEncoding::Binary:
        break;
    }
    return "binary";
}

}  // namespace vandu
