#pragma once

#include "ProgramImage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vandu {

// The program's heap: one 16384-byte region of blocks found by walking their
// header words, allocated first-fit and never collected. References are byte
// offsets of block headers in the region (0 is null; the first block starts
// at 4). The walk trusts no header: a block that is empty or runs past the
// region marks the heap corrupt instead of looping or reading outside it.
class Heap {
public:
    static constexpr std::uint32_t kSize = 16384;
    static constexpr std::uint32_t kFirstBlock = 4;
    static constexpr std::uint16_t kTotalWords = (kSize - kFirstBlock) / 2;
    static constexpr std::uint16_t kObjectBit = 0x8000;
    static constexpr std::uint16_t kArrayBit = 0x4000;
    static constexpr int kMaxArrayLength = 511;

    explicit Heap(const ProgramImage& image) : image_(image) {}

    // A fresh region with one free block covering it.
    void reset();

    // First-fit: the block's offset, or 0 when no free block is large enough
    // (or the walk met a corrupt header, see corrupt()).
    std::uint32_t allocate(int words);
    // Marks the block free again (callers check the size first).
    void release(std::uint32_t block, int words);

    // Words of the block at `block` as its header says; 0 if the header names
    // no block that fits in the region.
    int blockWords(std::uint32_t block) const {
        if (block < kFirstBlock || block % 2 != 0 || !inRegion(block, 4)) return 0;
        const std::uint16_t h = load16(block);
        int words;
        if (!(h & kObjectBit)) {
            words = h & 0x7FFF;
        } else if (!(h & kArrayBit)) {
            words = objectBytes_[h & 0xFF] / 2;
        } else {
            words = arrayWords(arrayType(h), arrayLength(h));
        }
        if (words == 0 || !inRegion(block, std::uint32_t(words) * 2)) return 0;
        return words;
    }
    static int arrayWords(int type, int length) { return (image::typeSize(type) * length + 1) / 2 + 2; }
    // The same in bytes, for a length read from a header (0..511).
    static std::uint32_t arrayBytes(int type, int length) {
        return ((std::uint32_t(image::typeSize(type)) * std::uint32_t(length) + 1) & ~1u) + 4;
    }

    bool corrupt() const { return corrupt_; }
    std::uint16_t totalWords() const { return totalWords_; }
    std::uint16_t freeWords() const { return freeWords_; }

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }

    std::uint16_t header(std::uint32_t ref) const { return load16(ref); }
    bool inRegion(std::uint32_t off, std::uint32_t len) const { return off <= kSize && len <= kSize - off; }

    // A reference to an object (or an array) whose whole block lies in the
    // region: the test made before every access through a program's
    // reference, so it is inline and reads no class record.
    bool isObject(std::uint32_t ref) const { return objectBytesAt(ref) != 0; }
    bool isArray(std::uint32_t ref) const {
        if (!headerInRegion(ref)) return false;
        const std::uint16_t h = load16(ref);
        return (h & (kObjectBit | kArrayBit)) == (kObjectBit | kArrayBit) &&
               arrayBytes(arrayType(h), arrayLength(h)) <= kSize - ref;
    }
    // An even offset from the first block on whose header word lies in the
    // region. Rotating the offset right by one moves an odd offset's low bit
    // to the top, so one unsigned compare tests both.
    static bool headerInRegion(std::uint32_t ref) {
        const std::uint32_t r = ref - kFirstBlock;
        return ((r >> 1) | (r << 31)) <= (kSize - kFirstBlock - 4) / 2;
    }
    // The size in bytes of the object at `ref`, header included; 0 unless
    // isObject(ref).
    std::uint32_t objectBytesAt(std::uint32_t ref) const {
        if (!headerInRegion(ref)) return 0;
        const std::uint16_t h = load16(ref);
        if ((h & (kObjectBit | kArrayBit)) != kObjectBit) return 0;
        const std::uint32_t bytes = objectBytes_[h & 0xFF];
        return bytes <= kSize - ref ? bytes : 0;
    }
    int classOf(std::uint32_t ref) const { return load8(ref); }
    static int arrayType(std::uint16_t header) { return (header >> 9) & 15; }
    static int arrayLength(std::uint16_t header) { return header & 0x1FF; }

    // Native-order access. Offsets wrap into the region, so whatever a
    // corrupt program makes the engine compute, it stays inside the buffer.
    static constexpr std::uint32_t kMask = kSize - 1;
    std::uint8_t load8(std::uint32_t off) const { return bytes_[off & kMask]; }
    void store8(std::uint32_t off, std::uint8_t v) { bytes_[off & kMask] = v; }
    std::uint16_t load16(std::uint32_t off) const {
        std::uint16_t v;
        std::memcpy(&v, bytes_.data() + (off & kMask), 2);
        return v;
    }
    std::uint32_t load32(std::uint32_t off) const {
        std::uint32_t v;
        std::memcpy(&v, bytes_.data() + (off & kMask), 4);
        return v;
    }
    void store16(std::uint32_t off, std::uint16_t v) { std::memcpy(bytes_.data() + (off & kMask), &v, 2); }
    void store32(std::uint32_t off, std::uint32_t v) { std::memcpy(bytes_.data() + (off & kMask), &v, 4); }

private:
    const ProgramImage& image_;
    // Bytes an instance of each class index occupies, 0 for an index that
    // names no class. The class records stay as they are during a run (the
    // program's static area never lies over them), so reset() reads them once.
    std::array<std::uint32_t, 256> objectBytes_{};
    std::array<std::uint8_t, kSize + 8> bytes_{};  // slack for wrapped multi-byte access
    std::uint16_t totalWords_ = 0;
    std::uint16_t freeWords_ = 0;
    bool corrupt_ = false;
};

}  // namespace vandu
