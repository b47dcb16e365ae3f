#pragma once

#include <cstdint>
#include <vector>

namespace vandu::lejos {

// A linked program, ready to be laid out as an image: every number in it is
// final (class indices, signature ids, rewritten bytecode).

struct LinkedHandler {
    std::uint16_t startPc = 0;
    std::uint16_t endPc = 0;  // inclusive
    std::uint16_t handlerPc = 0;
    std::uint8_t catchClass = 0;
};

struct LinkedMethod {
    std::uint16_t signatureId = 0;
    std::uint8_t localWords = 0;
    std::uint8_t maxOperandWords = 0;
    std::uint8_t parameterWords = 0;
    std::uint8_t flags = 0;
    std::vector<std::uint8_t> code;  // empty for native methods
    bool alignCode = false;          // the code holds a switch: its tables are aligned from the image's start
    std::vector<LinkedHandler> handlers;
};

struct LinkedClass {
    std::uint16_t instanceWords = 2;
    std::uint8_t superclass = 0;
    std::uint8_t flags = 0;
    std::vector<LinkedMethod> methods;
};

struct LinkedConstant {
    std::uint8_t type = 0;            // 0 string, 6 float, 10 int, 7 or 11 for 8-byte values
    std::vector<std::uint8_t> value;  // big-endian value bytes, or the string's 8-bit characters
};

struct LinkedStatic {
    std::uint8_t typeCode = 0;
    std::uint16_t offset = 0;  // byte offset in the static state area
};

struct LinkedProgram {
    std::vector<LinkedClass> classes;  // by class index
    std::vector<LinkedConstant> constants;
    std::vector<LinkedStatic> statics;
    std::uint16_t staticBytes = 0;
    std::uint8_t entryClass = 0;
    std::uint8_t features = 0;  // image::header::kFeature bits
};

}  // namespace vandu::lejos
