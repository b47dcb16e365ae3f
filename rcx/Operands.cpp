// Instructions whose operands name something in the image: constants,
// static fields, instance fields, and multianewarray.

#include "Machine.h"
#include "Opcodes.h"

namespace vandu {

using namespace image;

namespace {
// Returns 0 for a type whose size is not 1, 2, 4 or 8; executeStatic and executeField turn that
// into a guard.
int fieldWidth(int type) {
    int size = typeSize(type);
    return size == 1 || size == 2 || size == 4 || size == 8 ? size : 0;
}

// Widths 1 and 2 are sign-extended to a full stack word: the byte 0xFF becomes 0xFFFFFFFF, or -1.
// Eight-byte values are read by the callers as two halves of width 4.
std::uint32_t readBigEndian(const std::uint8_t* p, int width) {
    switch (width) {
    case 1: return std::uint32_t(std::int32_t(std::int8_t(p[0])));
    case 2: return std::uint32_t(std::int32_t(std::int16_t(std::uint16_t((p[0] << 8) | p[1]))));
    default:
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
}

void writeBigEndian(std::uint8_t* p, int width, std::uint32_t v) {
    // Only the low `width` bytes of v are kept: 0x12345678 with width 2 writes 0x56, then 0x78.
    for (int i = 0; i < width; ++i) p[i] = std::uint8_t(v >> (8 * (width - 1 - i)));
}
}  // namespace

// `index` >= 0 is an ldc; -1 - n is an ldc2_w of constant n.
void Machine::executeConstant(int index, std::uint32_t opPc) {
    const bool wide = index < 0;
    // The offset by one lets constant 0 be marked wide too: -1 means constant 0, and -4 means
    // constant 3.
    const std::uint32_t constant = wide ? std::uint32_t(-1 - index) : std::uint32_t(index);
    const std::uint32_t rec = image_.constantTable() + constant * constantrec::kSize;
    // Loading checks only where the constant table starts, so each record, and below it the value
    // it points to, is checked when used.
    if (!image_.contains(rec, constantrec::kSize)) {
        guard(kGuardStatic);
        return;
    }
    const std::uint32_t value = image_.u16(rec + constantrec::kValueOffset);
    const int type = image_.u8(rec + constantrec::kType);
    const int length = image_.u8(rec + constantrec::kLength);
    if (wide) {
        assertion(length == 8, 16);
        if (!image_.contains(value, 8)) {
            guard(kGuardStatic);
            return;
        }
        // The high word goes first, which leaves the low word on top. pc_ moves on only when both
        // pushes succeed.
        if (push(std::uint32_t(image_.be32(value))) && push(std::uint32_t(image_.be32(value + 4)))) pc_ = opPc + lengthOf(LDC2_W);
        return;
    }
    switch (type) {
    case kConstantString: {
        // A string constant is one object, made when an ldc first reaches it.
        std::uint32_t string = literals_[constant & 0xFF];
        if (string == 0) {
            if (!image_.contains(value, std::size_t(length))) {
                guard(kGuardStatic);
                return;
            }
            // The String class must be initialized before its first object is made. When
            // initializeClass returns true, this ldc stops without pushing anything or advancing
            // pc_ itself.
            if (initializeClass(kStringClass, opPc)) return;
            string = literalString(int(constant));
        }
        if (string != 0 && push(string)) pc_ = opPc + lengthOf(LDC);
        return;
    }
    case kConstantFloat:
    case kConstantInt:
        if (!image_.contains(value, 4)) {
            guard(kGuardStatic);
            return;
        }
        if (push(std::uint32_t(image_.be32(value)))) pc_ = opPc + lengthOf(LDC);
        return;
    default:
        assertion(false, 10);
        pc_ = opPc + lengthOf(LDC);
        return;
    }
}

void Machine::executeStatic(bool put, int classIndex, int field, std::uint32_t opPc) {
    if (!image_.validClass(classIndex)) {
        guard(kGuardClass);
        return;
    }
    if (initializeClass(classIndex, opPc)) return;
    const std::uint32_t rec = image_.staticFieldTable() + std::uint32_t(field) * kStaticFieldRecordSize;
    if (!image_.contains(rec, kStaticFieldRecordSize)) {
        guard(kGuardStatic);
        return;
    }
    const std::uint16_t record = image_.u16(rec);
    const int width = fieldWidth(staticFieldType(record));
    const std::uint32_t offset = std::uint32_t(staticFieldOffset(record));
    // Keeps the access inside the static area. validateStaticArea compared only that area with the
    // image's tables, so a write past its end could change records that are no longer checked.
    if (width == 0 || offset + std::uint32_t(width) > image_.staticStateBytes()) {
        guard(kGuardStatic);
        return;
    }
    std::uint8_t* p = image_.data() + image_.staticState() + offset;
    if (put) {
        const int words = width == 8 ? 2 : 1;
        // stackTop_ points at the top entry, not past it. With one entry it equals stackLow_, so
        // the test passes for one word and fails for two.
        if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(words)) {
            guard(kGuardStack);
            return;
        }
        if (width == 8) {
            // The low half is on top of the stack, so it is popped first and goes to the higher
            // address.
            writeBigEndian(p + 4, 4, pop());
            writeBigEndian(p, 4, pop());
        } else {
            writeBigEndian(p, width, pop());
        }
    } else if (width == 8) {
        if (!push(readBigEndian(p, 4)) || !push(readBigEndian(p + 4, 4))) return;
    } else if (!push(readBigEndian(p, width))) {
        return;
    }
    pc_ = opPc + lengthOf(GETSTATIC);
}

void Machine::executeField(bool put, int type, int offset, std::uint32_t opPc) {
    const int width = fieldWidth(type);
    if (width == 0) {
        guard(kGuardStatic);
        return;
    }
    // A put needs the reference and the value, which is two words for an eight-byte field; a get
    // needs only the reference.
    const int words = put ? (width == 8 ? 3 : 2) : 1;
    if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(words)) {
        guard(kGuardStack);
        return;
    }
    // The reference lies beneath the value, so it is read in place and nothing is popped until the
    // checks have passed.
    const std::uint32_t ref = heap_.load32(stackTop_ - 4u * std::uint32_t(words - 1));
    // While an exception may still be thrown, pc_ stands just past the opcode; it reaches the next
    // instruction only on success.
    pc_ = opPc + 1;
    if (ref == 0) {
        throwPrebuilt(kNullPointerException);
        return;
    }
    // The offset counts from the start of the block and the block size is in 16-bit words. In a
    // block of 4 words, a four-byte field fits at offset 4 but not at 6.
    if (!heap_.isObject(ref) || offset + width > 2 * image_.objectBlockWords(heap_.classOf(ref))) {
        guard(kGuardReference);
        return;
    }
    std::uint8_t* p = heap_.data() + ref + std::uint32_t(offset);
    if (put) {
        if (width == 8) {
            writeBigEndian(p + 4, 4, pop());
            writeBigEndian(p, 4, pop());
        } else {
            writeBigEndian(p, width, pop());
        }
        pop();
    } else if (width == 8) {
        // The value replaces the reference in its stack slot, so only the second half of an
        // eight-byte field needs a push.
        heap_.store32(stackTop_, readBigEndian(p, 4));
        if (!push(readBigEndian(p + 4, 4))) return;
    } else {
        heap_.store32(stackTop_, readBigEndian(p, width));
    }
    pc_ = opPc + lengthOf(GETFIELD);
}

void Machine::executeMultiArray(int type, int total, int given, std::uint32_t opPc) {
    assertion(total != 0, 36);
    assertion(total >= given, 38);
    if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(given)) {
        guard(kGuardStack);
        return;
    }
    pc_ = opPc + 1;
    std::int32_t lengths[256];
    // The first dimension was pushed first and lies deepest: with given 2, lengths[0] comes from
    // stackTop_ - 4 and lengths[1] from stackTop_.
    for (int i = 0; i < given; ++i) lengths[i] = std::int32_t(heap_.load32(stackTop_ - 4u * std::uint32_t(given - 1 - i)));
    bool failed = false;
    std::uint32_t array = newMultiArray(type, total, given, lengths, failed);
    if (halted_) return;
    if (failed) {
        throwPrebuilt(kOutOfMemoryError);
        return;
    }
    if (given == 0) {
        if (!push(array)) return;
    } else {
        // The result takes the slot of the first length. With three lengths the top drops by 8
        // bytes, a net loss of two entries.
        stackTop_ -= 4u * std::uint32_t(given - 1);
        heap_.store32(stackTop_, array);
    }
    pc_ = opPc + lengthOf(MULTIANEWARRAY);
}

}  // namespace vandu
