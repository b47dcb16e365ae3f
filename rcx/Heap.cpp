#include "Heap.h"

namespace vandu {

void Heap::reset() {
    bytes_.fill(0);
    // The region's end, made even, before the first block, where a program
    // that reads the brick's memory finds it.
    store32(0, kSize & ~1u);
    totalWords_ = kTotalWords;
    freeWords_ = kTotalWords;
    store16(kFirstBlock, kTotalWords);
    corrupt_ = false;
    for (int c = 0; c < int(objectBytes_.size()); ++c)
        objectBytes_[std::size_t(c)] = image_.validClass(c) ? 2u * std::uint32_t(image_.objectBlockWords(c)) : 0;
}

std::uint32_t Heap::allocate(int words) {
    if (words <= 0) return 0;
    std::uint32_t p = kFirstBlock;
    while (p < kSize) {
        int size = blockWords(p);
        if (size == 0) {
            corrupt_ = true;
            return 0;
        }
        std::uint16_t h = load16(p);
        if ((h & kObjectBit) || size < words) {
            p += std::uint32_t(size) * 2;
            continue;
        }
        // Merge the free blocks that follow, now that this one is big enough.
        std::uint32_t next = p + std::uint32_t(size) * 2;
        while (next < kSize && !(load16(next) & kObjectBit)) {
            int more = blockWords(next);
            if (more == 0) {
                corrupt_ = true;
                return 0;
            }
            size += more;
            next += std::uint32_t(more) * 2;
        }
        // The block is cut from the tail: 10 words out of 100 leave 90 free at p and return p +
        // 180. The header stored below still reads as free, so the caller must write an object or
        // array header before the next allocate().
        if (size > words) {
            store16(p, std::uint16_t(size - words));
            p += std::uint32_t(size - words) * 2;
        }
        store16(p, std::uint16_t(words));
        freeWords_ = std::uint16_t(freeWords_ - words);
        return p;
    }
    return 0;
}

void Heap::release(std::uint32_t block, int words) {
    store16(block, std::uint16_t(words & 0x7FFF));
    freeWords_ = std::uint16_t(freeWords_ + words);
}

}  // namespace vandu
