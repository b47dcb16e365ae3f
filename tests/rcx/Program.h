#pragma once

#include "tests/rcx/ImageBuilder.h"

#include <cstring>

namespace vandu::testing {

// An image with an entry class of its own, for tests that state the entry
// method's code and a few helpers.
struct Program {
    Program() {
        mainClass = image.addClass();
        image.setEntryClass(mainClass);
    }

    int addMain(const Code& code, std::uint8_t locals = 4, std::uint8_t stack = 16,
                std::vector<ImageBuilder::Handler> handlers = {}) {
        return image.addMethod(mainClass, {image::kSigMain, locals, stack, 1, 0, code.bytes(), std::move(handlers)});
    }
    // A static method of the entry class; returns its method index.
    int addStatic(const Code& code, std::uint16_t signature, std::uint8_t params, std::uint8_t locals,
                  std::uint8_t stack = 16, std::uint8_t flags = 0, std::vector<ImageBuilder::Handler> handlers = {}) {
        return image.addMethod(mainClass, {signature, locals, stack, params, flags, code.bytes(), std::move(handlers)});
    }
    int native(std::uint16_t id, std::uint8_t params) { return image.addNative(mainClass, id, params); }

    ImageBuilder image;
    int mainClass = 0;
};

inline std::int32_t floatBits(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

}  // namespace vandu::testing
