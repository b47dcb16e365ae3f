// Objects, arrays and strings in the heap.

#include "Emulator.h"
#include "Machine.h"

#include <cstring>

namespace vandu {

using namespace image;

// The size is counted in 16-bit words and comes from the caller, which has to give the same size
// that was allocated: freeArray works it out from the header, newString from the class.
void Machine::freeBlock(std::uint32_t block, int words) {
    assertion(words <= 0x7FFF, 33);
    heap_.release(block, words);
}

void Machine::freeArray(std::uint32_t array) {
    std::uint16_t header = heap_.header(array);
    // Both bits must be set. A plain object has only kObjectBit, and its low bits hold a class
    // index that would otherwise be taken for a type and a length.
    bool isArray = (header & (Heap::kObjectBit | Heap::kArrayBit)) == (Heap::kObjectBit | Heap::kArrayBit);
    assertion(isArray, 37);
    if (!isArray) return;
    freeBlock(array, Heap::arrayWords(Heap::arrayType(header), Heap::arrayLength(header)));
}

std::uint32_t Machine::newObject(int classIndex) {
    const int words = image_.objectBlockWords(classIndex);
    std::uint32_t block = heap_.allocate(words);
    if (block == 0) {
        // A 0 from the heap means either no room or a damaged heap. Only the first is an error the
        // program can catch; the second goes to the guard.
        if (heap_.corrupt()) {
            guard(kGuardHeap);
            return 0;
        }
        assertion(prebuilt_[kOutOfMemoryError] != 0, 35);
        if (prebuilt_[kOutOfMemoryError] != 0) throwPrebuilt(kOutOfMemoryError);
        return 0;
    }
    // Fields must start as zero or null. The clearing covers the whole block, header included, so
    // the header is stored after it.
    std::memset(heap_.data() + block, 0, std::size_t(words) * 2);
    heap_.store16(block, std::uint16_t(Heap::kObjectBit | classIndex));
    return block;
}

// Returns 0 without throwing, so that callers choose how to report it: newArray throws,
// reallocateArray passes the 0 on and newMultiArray sets its flag.
std::uint32_t Machine::makeArray(int type, std::int32_t length) {
    if (length < 0 || length > Heap::kMaxArrayLength) return 0;
    assertion(type < 16, 30);
    type &= 15;
    const int words = Heap::arrayWords(type, length);
    std::uint32_t block = heap_.allocate(words);
    if (block == 0) {
        if (heap_.corrupt()) guard(kGuardHeap);
        return 0;
    }
    std::memset(heap_.data() + block, 0, std::size_t(words) * 2);
    // The length sits below bit 9 and the type in bits 9 to 12, which is why both are limited
    // above. Type 10 with length 5 gives 0x1405 plus the two marker bits.
    heap_.store16(block, std::uint16_t(Heap::kObjectBit | Heap::kArrayBit | (type << 9) | length));
    return block;
}

std::uint32_t Machine::newArray(int type, std::int32_t length) {
    std::uint32_t block = makeArray(type, length);
    if (block == 0 && !halted_) throwPrebuilt(kOutOfMemoryError);
    return block;
}

// Used for the engine's own frame and stack arrays: a failure here is
// reported by the caller as a stack overflow, so nothing is thrown.
std::uint32_t Machine::reallocateArray(std::uint32_t array, int length) {
    const std::uint16_t header = heap_.header(array);
    const int type = Heap::arrayType(header);
    const int oldLength = Heap::arrayLength(header);
    std::uint32_t block = makeArray(type, length);
    // The old array is still whole here, so the caller can go on using it after a failure.
    if (block == 0) return 0;
    // Copies only what both arrays hold: going from 10 to 6 four-byte elements moves 24 bytes.
    // When the array grows, the new tail keeps the zeros from makeArray.
    std::size_t bytes = std::size_t(typeSize(type)) * std::size_t(oldLength < length ? oldLength : length);
    std::memmove(heap_.data() + block + 4, heap_.data() + array + 4, bytes);
    // Freed only after the copy. From here on the old reference is dead and the caller must use
    // the returned one.
    freeArray(array);
    return block;
}

// Builds the whole tree without throwing; a sub-array that cannot be made
// stays null and sets `failed`, and the instruction throws once afterwards.
std::uint32_t Machine::newMultiArray(int type, int total, int given, const std::int32_t* lengths, bool& failed) {
    // Running out of given lengths is no failure: the element stays null. With total 3, given 2
    // and lengths 2 and 3, the result is 2 arrays of 3 null references.
    if (given <= 0) return 0;
    std::uint32_t array = makeArray(total <= 1 ? type : kReference, lengths[0]);
    if (array == 0) {
        failed = true;
        return 0;
    }
    if (total <= 1) return array;
    // A failed sub-array does not end the loop; only a halted machine does.
    for (std::int32_t i = lengths[0] - 1; i >= 0 && !halted_; --i) {
        std::uint32_t inner = newMultiArray(type, total - 1, given - 1, lengths + 1, failed);
        heap_.store32(array + 4 + 4u * std::uint32_t(i), inner);
    }
    return array;
}

// Equal texts are one object whatever constants they come from, as on a JVM.
std::uint32_t Machine::literalString(int constant) {
    auto text = [this](int index, std::uint32_t& at) {
        const std::uint32_t rec = image_.constantTable() + std::uint32_t(index) * constantrec::kSize;
        at = image_.u16(rec + constantrec::kValueOffset);
        return image_.u8(rec + constantrec::kLength);
    };
    std::uint32_t at = 0;
    const int length = text(constant, at);
    std::uint32_t string = 0;
    for (int other = 0; other < kLiteralSlots && string == 0; ++other) {
        if (literals_[other] == 0) continue;
        std::uint32_t otherAt = 0;
        // Lengths are compared first, so memcmp runs only over texts of equal length.
        if (text(other, otherAt) == length &&
            std::memcmp(image_.data() + at, image_.data() + otherAt, std::size_t(length)) == 0) {
            string = literals_[other];
        }
    }
    if (string == 0) string = newString(constant);
    // Also stored under this constant, so its next ldc finds the string without a search. After a
    // failed newString the slot stays 0 and a later ldc tries again.
    literals_[constant & 0xFF] = string;
    return string;
}

std::uint32_t Machine::newString(int constant) {
    const std::uint32_t rec = image_.constantTable() + std::uint32_t(constant) * constantrec::kSize;
    const int length = image_.u8(rec + constantrec::kLength);
    const std::uint32_t value = image_.u16(rec + constantrec::kValueOffset);
    std::uint32_t string = newObject(kStringClass);
    if (string == 0) return 0;
    std::uint32_t chars = newArray(kChar, length);
    if (chars == 0) {
        // Nothing refers to the string object yet, so it is given back here. newArray has already
        // dealt with the error.
        freeBlock(string, image_.objectBlockWords(kStringClass));
        return 0;
    }
    // Each text byte becomes one 16-bit char with a zero high byte; no multi-byte encoding is
    // decoded.
    for (int i = 0; i < length; ++i) heap_.store16(chars + 4 + 2u * std::uint32_t(i), image_.u8(value + std::uint32_t(i)));
    // Fields are big-endian, so getfield sees the reference.
    std::uint8_t* field = heap_.data() + string + kStringValueOffset;
    field[0] = std::uint8_t(chars >> 24);
    field[1] = std::uint8_t(chars >> 16);
    field[2] = std::uint8_t(chars >> 8);
    field[3] = std::uint8_t(chars);
    return string;
}

}  // namespace vandu
