/*
 * Builds valid images and then patches their headers so that the static area covers a chosen
 * record or piece of code. Each function first emits stores through writeWords(), then code that
 * uses the covered part, builds the image, and lets place() redirect the area and fill in the
 * constants to be stored. The stores must run before the use, since the area is cleared at the
 * start of a run. The image must not change between build() and layout(), or the patched offsets
 * would miss.
 */
#include "tests/rcx/StaticAreaOverlays.h"

#include "tests/rcx/Program.h"

#include <algorithm>

namespace vandu::testing::overlays {

using namespace image;

namespace {

// Image offsets are little-endian: the bytes F0 FF read as 0xFFF0. Both helpers need at + 1 to lie
// inside the buffer.
std::size_t get16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::size_t(bytes[at] | (bytes[at + 1] << 8));
}
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t v) {
    bytes[at] = std::uint8_t(v);
    bytes[at + 1] = std::uint8_t(v >> 8);
}

// Appends the stores that write `words` 4-byte words into the static area,
// one int static each; returns the constants that hold the words, whose
// values place() fills in once the image is laid out.
std::vector<int> writeWords(Program& p, Code& c, int words) {
    // Constant i, static i and bytes 4i to 4i + 3 of the final contents belong together, so the
    // order of these calls matters. These must also be the entry class's first statics for the
    // stores to begin at the start of the area.
    std::vector<int> constants;
    for (int i = 0; i < words; ++i) {
        int field = p.image.addStatic(kInt);
        int constant = p.image.addInt(0);
        constants.push_back(constant);
        c.ldc(constant).putstatic(p.mainClass, field);
    }
    return constants;
}

// Moves the static area onto `contents.size()` bytes at `at` and makes the
// stores of writeWords() write `contents` there (static values and constant
// values are both big-endian, so the bytes are copied as they are).
std::vector<std::uint8_t> place(const Program& p, std::size_t at, const std::vector<int>& constants,
                                std::vector<std::uint8_t> contents, std::vector<std::uint8_t> bytes) {
    const ImageBuilder::Layout layout = p.image.layout();
    put16(bytes, header::kStaticStateOffset, at);
    // The header counts two-byte words, so 4 bytes of contents give 2.
    put16(bytes, header::kStaticStateWords, contents.size() / 2);
    for (std::size_t i = 0; i < constants.size(); ++i) {
        // The constant's record starts with the offset of its value; the contents go to that
        // offset and the record stays as it is. The contents must hold at least 4 bytes per
        // constant.
        std::size_t value = get16(bytes, layout.constantTable + std::size_t(constants[i]) * constantrec::kSize);
        std::copy_n(contents.begin() + std::ptrdiff_t(4 * i), 4, bytes.begin() + std::ptrdiff_t(value));
    }
    return bytes;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t length) {
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length)};
}

}  // namespace

std::vector<std::uint8_t> overMethodRecord() {
    Program p;
    int other = p.image.addClass();
    Code thrower;
    thrower.op(op::aconst_null).op(op::athrow);
    p.image.addMethod(other, {100, 1, 2, 0, 0, thrower.bytes(), {}});
    Code c;
    std::vector<int> words = writeWords(p, c, methodrec::kSize / 4);
    c.invokestatic(other, 0).op(op::return_);
    p.addMain(c, 1, 4);
    std::vector<std::uint8_t> bytes = p.image.build();
    const std::size_t record = p.image.layout().methodTables[std::size_t(other)];
    // Starting from a copy keeps the signature, code offset and other fields intact once the
    // stores have run, so only the exception table changes. The record size must be a multiple of
    // 4, or its tail would stay cleared.
    std::vector<std::uint8_t> contents = slice(bytes, record, methodrec::kSize);
    put16(contents, methodrec::kExceptionTableOffset, 0xFFF0);
    contents[methodrec::kHandlerCount] = 255;
    return place(p, record, words, contents, bytes);
}

std::vector<std::uint8_t> overExceptionTable() {
    Program p;
    Code c;
    std::vector<int> words = writeWords(p, c, exceptionrec::kSize / 4);
    // The stores come before "try" and so lie outside the covered range. "end" and "catch" mark
    // the same position: the handler starts right where the range ends.
    c.mark("try").op(op::aconst_null).op(op::athrow).mark("end").mark("catch").op(op::pop).op(op::return_);
    p.addMain(c, 1, 4, {{c.at("try"), c.at("end"), c.at("catch"), kNullPointerException}});
    std::vector<std::uint8_t> bytes = p.image.build();
    const std::size_t main = p.image.layout().methodTables[std::size_t(p.mainClass)];
    // The entry method is the only one of its class, so its record is the first in the table, and
    // the exception table's offset is read from there.
    const std::size_t table = get16(bytes, main + methodrec::kExceptionTableOffset);
    std::vector<std::uint8_t> contents = slice(bytes, table, exceptionrec::kSize);
    contents[exceptionrec::kCatchClass] = 255;
    return place(p, table, words, contents, bytes);
}

std::vector<std::uint8_t> overCode() {
    Program p;
    int other = p.image.addClass();
    Code callee;
    // Four one-byte instructions, exactly the size of the single int static that replaces them.
    callee.op(op::nop).op(op::nop).op(op::nop).op(op::return_);
    p.image.addMethod(other, {100, 1, 2, 0, 0, callee.bytes(), {}});
    Code c;
    std::vector<int> words = writeWords(p, c, 1);
    c.invokestatic(other, 0).op(op::return_);
    p.addMain(c, 1, 4);
    const std::size_t code = p.image.layout().codeOffsets[std::size_t(other)][0];
    // The branch operand is big-endian, unlike the offsets in the records, so 7F FF means 32767
    // bytes ahead.
    return place(p, code, words, {op::goto_, 0x7F, 0xFF, op::return_}, p.image.build());
}

std::vector<std::uint8_t> overConstantRecord() {
    Program p;
    int constant = p.image.addInt(7);
    Code c;
    std::vector<int> words = writeWords(p, c, 1);
    c.ldc(constant).op(op::pop).op(op::return_);
    p.addMain(c, 1, 4);
    const std::size_t record = p.image.layout().constantTable + std::size_t(constant) * constantrec::kSize;
    // The first two bytes are the value offset 0xFFF0, low byte first; type and length stay those
    // of an int. The store loads a different constant, so overwriting this record does not disturb
    // it.
    return place(p, record, words, {0xF0, 0xFF, kConstantInt, 4}, p.image.build());
}

}  // namespace vandu::testing::overlays
