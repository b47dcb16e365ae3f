/*
 * Reads type descriptors one character at a time. skipType() recognizes a single type and moves
 * the position past it; the other parsers build on it and accept a string only when nothing is
 * left over at its end.
 */
#include "tools/lejos/linker/Descriptor.h"

#include "rcx/ImageFormat.h"

namespace vandu::lejos {

namespace {

// Steps over one field type starting at pos; returns its word count or -1.
int skipType(const std::string& d, std::size_t& pos) {
    if (pos >= d.size()) return -1;
    switch (d[pos]) {
    case 'B': case 'C': case 'F': case 'I': case 'S': case 'Z':
        ++pos;
        return 1;
    case 'J': case 'D':
        ++pos;
        return 2;
    case 'L': {
        std::size_t end = d.find(';', pos);
        // "L;" is refused because it names no class.
        if (end == std::string::npos || end == pos + 1) return -1;
        pos = end + 1;
        return 1;
    }
    case '[': {
        std::size_t start = pos;
        while (pos < d.size() && d[pos] == '[') ++pos;
        // The loop has consumed all the brackets, so this recursion goes only one level deep. An
        // array is one word whatever its elements are: "[J" counts 1, "J" counts 2.
        if (pos - start > 255 || skipType(d, pos) < 0) return -1;
        return 1;
    }
    default:
        return -1;
    }
}

}  // namespace

int argumentWords(const std::string& d) {
    if (d.empty() || d[0] != '(') return -1;
    std::size_t pos = 1;
    int words = 0;
    while (pos < d.size() && d[pos] != ')') {
        int w = skipType(d, pos);
        if (w < 0) return -1;
        // "(I[JD)V" adds 1, 1 and 2, giving 4; the receiver of an instance method is not included.
        words += w;
    }
    if (pos >= d.size()) return -1;
    ++pos;
    // V is valid only here, as a return type, which is why skipType() does not know it.
    if (pos < d.size() && d[pos] == 'V' && pos + 1 == d.size()) return words;
    return skipType(d, pos) >= 0 && pos == d.size() ? words : -1;
}

int fieldTypeCode(const std::string& d) {
    std::size_t pos = 0;
    if (skipType(d, pos) < 0 || pos != d.size()) return -1;
    switch (d[0]) {
    case 'Z': return image::kBoolean;
    case 'C': return image::kChar;
    case 'F': return image::kFloat;
    case 'D': return image::kDouble;
    case 'B': return image::kByte;
    case 'S': return image::kShort;
    case 'I': return image::kInt;
    case 'J': return image::kLong;
    default: return image::kReference;
    }
}

bool arrayElement(const std::string& d, int& typeCode, int& dimensions) {
    if (d.empty() || d[0] != '[' || fieldTypeCode(d) < 0) return false;
    std::size_t n = 0;
    while (n < d.size() && d[n] == '[') ++n;
    dimensions = static_cast<int>(n);
    // For "[[I" n is 2 and the rest is "I".
    typeCode = fieldTypeCode(d.substr(n));
    return typeCode >= 0;
}

std::string dotted(const std::string& internalName) {
    std::string out = internalName;
    for (char& c : out) {
        if (c == '/') c = '.';
    }
    return out;
}

}  // namespace vandu::lejos
