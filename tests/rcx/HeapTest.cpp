// Heap layout, first-fit allocation and the memory natives.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

using namespace image;

// The allocator on its own, over a region whose blocks the test arranges.
class HeapFixture : public ::testing::Test {
protected:
    HeapFixture() : image_(imageWithMain()), heap_(image_) {
        std::string problem;
        EXPECT_EQ(image_.validate(problem), kLoadOk) << problem;
        heap_.reset();
    }
    static std::vector<std::uint8_t> imageWithMain() {
        Program p;
        p.addMain(Code().op(op::return_));
        return p.image.build();
    }
    // Allocates 2..257 words and writes the header of a byte array of that
    // size, as the engine writes a header after every allocation.
    std::uint32_t take(int words) {
        std::uint32_t block = heap_.allocate(words);
        if (block != 0) {
            heap_.store16(block, std::uint16_t(Heap::kObjectBit | Heap::kArrayBit | (kByte << 9) | (2 * (words - 2))));
            EXPECT_EQ(heap_.blockWords(block), words);
        }
        return block;
    }
    void fillTheRest() {
        while (heap_.freeWords() > 257) take(257);
        take(heap_.freeWords());
        ASSERT_EQ(heap_.freeWords(), 0);
    }
    ProgramImage image_;
    Heap heap_;
};

TEST_F(HeapFixture, AFreshRegionIsOneFreeBlock) {
    EXPECT_EQ(heap_.totalWords(), 8190);
    EXPECT_EQ(heap_.freeWords(), 8190);
    EXPECT_EQ(heap_.header(Heap::kFirstBlock), 8190);
    EXPECT_EQ(heap_.load32(0), Heap::kSize);
}

TEST_F(HeapFixture, AllocationTakesTheEndOfTheFirstLargeEnoughBlock) {
    std::uint32_t a = take(10);
    std::uint32_t b = take(6);
    EXPECT_EQ(a, Heap::kSize - 20);
    EXPECT_EQ(b, a - 12);
    EXPECT_EQ(heap_.freeWords(), 8190 - 16);
    EXPECT_EQ(heap_.header(Heap::kFirstBlock), 8190 - 16);  // the front part stays free
}

TEST_F(HeapFixture, FreeBlocksMergeOnlyBehindABlockLargeEnoughOnItsOwn) {
    // Fill the region: one big block in front, then 10, 10, 20 words.
    std::uint32_t c = take(20);
    std::uint32_t b2 = take(10);
    std::uint32_t b1 = take(10);
    fillTheRest();
    // Two adjacent free blocks of 10 words: 15 words do not fit.
    heap_.release(b1, 10);
    heap_.release(b2, 10);
    EXPECT_EQ(heap_.allocate(15), 0u);
    // Free the 20-word block after them: the first block of 10 is still too
    // small alone, so it is stepped over; the 20-word block serves 15.
    heap_.release(c, 20);
    EXPECT_EQ(heap_.allocate(15), c + 10);
}

TEST_F(HeapFixture, ABlockLargeEnoughAbsorbsTheFreeBlocksBehindIt) {
    std::uint32_t tail = take(8);
    std::uint32_t mid = take(8);
    std::uint32_t front = take(16);
    fillTheRest();
    heap_.release(front, 16);
    heap_.release(mid, 8);
    heap_.release(tail, 8);
    // The 16-word block is large enough for 15 on its own, so it first
    // absorbs the two free blocks behind it, then gives up its end.
    std::uint32_t got = heap_.allocate(15);
    EXPECT_EQ(got, front + 2 * (32 - 15));
    EXPECT_EQ(heap_.header(front), 32 - 15);
    // Blocks too small on their own are stepped over, never merged.
    EXPECT_EQ(heap_.allocate(20), 0u);
}

TEST_F(HeapFixture, ACorruptHeaderStopsTheWalkInsteadOfLooping) {
    heap_.store16(Heap::kFirstBlock, 0);  // a free block of size 0
    EXPECT_EQ(heap_.allocate(4), 0u);
    EXPECT_TRUE(heap_.corrupt());
}

// A reference names an object or an array only when it is even, its header
// has that kind (and, for an object, a class of the image), and the whole
// block lies in the region; the cases sit at the region's two ends.
TEST_F(HeapFixture, AReferenceNamesABlockOnlyWhenTheWholeBlockLiesInTheRegion) {
    const int cls = kThreadClass;
    const std::uint32_t objectBytes = 2u * std::uint32_t(image_.objectBlockWords(cls));
    const auto object = std::uint16_t(Heap::kObjectBit | cls);
    const auto noClass = std::uint16_t(Heap::kObjectBit | (image_.lastClass() + 1));
    const auto emptyInts = std::uint16_t(Heap::kObjectBit | Heap::kArrayBit | (kInt << 9));      // 4 bytes
    const auto threeBytes = std::uint16_t(Heap::kObjectBit | Heap::kArrayBit | (kByte << 9) | 3);  // 8 bytes
    ASSERT_LT(image_.lastClass(), 255);
    struct Case {
        const char* name;
        std::uint32_t ref;
        std::uint16_t header;
        bool isObject;
        bool isArray;
    };
    const Case cases[] = {
        {"null", 0, object, false, false},
        {"before the first block", 2, object, false, false},
        {"odd", 101, object, false, false},
        {"object at the first block", Heap::kFirstBlock, object, true, false},
        {"object ending at the region's end", Heap::kSize - objectBytes, object, true, false},
        {"object running past the end", Heap::kSize - objectBytes + 2, object, false, false},
        {"object of no class", 200, noClass, false, false},
        {"free block", 300, 10, false, false},
        {"array ending at the region's end", Heap::kSize - 4, emptyInts, false, true},
        {"array header past the end", Heap::kSize - 2, emptyInts, false, false},
        {"odd-length byte array ending at the end", Heap::kSize - 8, threeBytes, false, true},
        {"odd-length byte array running past the end", Heap::kSize - 6, threeBytes, false, false},
        {"far past the region", 0xFFFFFFFEu, object, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heap_.reset();
        heap_.store16(c.ref, c.header);  // offsets wrap into the region
        EXPECT_EQ(heap_.isObject(c.ref), c.isObject);
        EXPECT_EQ(heap_.isArray(c.ref), c.isArray);
        EXPECT_EQ(heap_.objectBytesAt(c.ref), c.isObject ? objectBytes : 0u);
    }
}

struct MemoryProgram : Program {
    MemoryProgram() {
        freeMemory = native(kNativeFreeMemory, 0);
        totalMemory = native(kNativeTotalMemory, 0);
        refToInt = native(kNativeReferenceToInt, 1);
    }
    Code& free(Code& c) { return c.invokestatic(mainClass, freeMemory).op(op::swap).op(op::pop); }
    int freeMemory, totalMemory, refToInt;
};

// 12 pre-built exceptions of 2 words, the boot thread of 16, its frame array
// of 4 frames (42 words) and its stack array of 10 words (22 words).
constexpr int kStartWords = 12 * 2 + 16 + 42 + 22;

TEST(HeapMemory, TotalAndFreeMemoryAtProgramStart) {
    MemoryProgram p;
    int total = p.image.addStatic(kInt);
    int free = p.image.addStatic(kInt);
    Code c;
    c.invokestatic(p.mainClass, p.totalMemory).putstatic(p.mainClass, total).op(op::pop);
    p.free(c).putstatic(p.mainClass, free).op(op::return_);
    p.addMain(c, 4, 4);  // small enough not to grow the stack array
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, total), 16380);
    EXPECT_EQ(h.staticInt(p.image, free), 16380 - 2 * kStartWords);
}

TEST(HeapMemory, ArraySizesRoundUpToWordsAndObjectsStackDownwards) {
    MemoryProgram p;
    const int m = p.mainClass;
    int sizes[4] = {p.image.addStatic(kInt), p.image.addStatic(kInt), p.image.addStatic(kInt), p.image.addStatic(kInt)};
    int first = p.image.addStatic(kInt);
    int second = p.image.addStatic(kInt);
    int cls = p.image.addClass(5);
    Code c;
    // Bytes taken by byte[3], byte[0], int[2] and by an object of 5 words.
    auto measure = [&](int field, auto&& allocate) {
        p.free(c).store(1);
        allocate();
        c.op(op::pop).load(1);
        p.free(c).op(op::isub).putstatic(m, field);
    };
    measure(sizes[0], [&] { c.iconst(3).newarray(kByte); });
    measure(sizes[1], [&] { c.iconst(0).newarray(kByte); });
    measure(sizes[2], [&] { c.iconst(2).newarray(kInt); });
    measure(sizes[3], [&] { c.newObject(cls); });
    c.newObject(cls).invokestatic(m, p.refToInt).putstatic(m, first)
        .newObject(cls).invokestatic(m, p.refToInt).putstatic(m, second).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, sizes[0]), 8);
    EXPECT_EQ(h.staticInt(p.image, sizes[1]), 4);
    EXPECT_EQ(h.staticInt(p.image, sizes[2]), 12);
    EXPECT_EQ(h.staticInt(p.image, sizes[3]), 10);
    EXPECT_EQ(h.staticInt(p.image, second), h.staticInt(p.image, first) - 10);
}

TEST(HeapMemory, MultiArraySubArraysAreMadeFromTheLastIndexDown) {
    MemoryProgram p;
    const int m = p.mainClass;
    int diff = p.image.addStatic(kInt);
    Code c;
    c.iconst(2).iconst(3).op(op::multianewarray).u8(kInt).u8(2).u8(2).store(1)
        .load(1).iconst(0).op(op::aaload).invokestatic(m, p.refToInt)
        .load(1).iconst(1).op(op::aaload).invokestatic(m, p.refToInt).op(op::isub).putstatic(m, diff).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, diff), -2 * Heap::arrayWords(kInt, 3));
}

// A string constant is one object, made the first time an ldc reaches it:
// later ldcs push the same reference and cost nothing, constants of equal
// text are the same object, and constants nobody uses cost nothing at all.
TEST(HeapMemory, StringConstantsAreOneObjectEachMadeOnFirstUse) {
    MemoryProgram p;
    const int m = p.mainClass;
    const int tick = p.image.addString("tick");
    const int tickAgain = p.image.addString("tick");  // another constant, the same text
    const int tock = p.image.addString("tock");
    p.image.addString(std::string(200, 'u'));  // never used
    enum { kFree0, kFree1, kFree2, kTick1, kTick2, kTickAgain, kTock, kCount };
    int statics[kCount];
    for (int& field : statics) field = p.image.addStatic(kInt);
    auto reference = [&](Code& c, int constant, int field) -> Code& {
        return c.ldc(constant).invokestatic(m, p.refToInt).putstatic(m, statics[field]);
    };
    Code c;
    p.free(c).putstatic(m, statics[kFree0]);
    reference(c, tick, kTick1);
    p.free(c).putstatic(m, statics[kFree1]);
    c.iconst(0).store(1).mark("loop");
    c.ldc(tick).op(op::pop).ldc(tickAgain).op(op::pop).ldc(tock).op(op::pop);
    c.op2(op::iinc, 1, 1).load(1).iconst(1000).branchTo(op::if_icmplt, "loop");
    p.free(c).putstatic(m, statics[kFree2]);
    reference(c, tick, kTick2);
    reference(c, tickAgain, kTickAgain);
    reference(c, tock, kTock).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    EXPECT_TRUE(EngineHarness::programLines(h.run(p.image)).empty());
    auto at = [&](int field) { return h.staticInt(p.image, statics[field]); };
    const int literalBytes = 2 * (kStringMinInstanceWords + Heap::arrayWords(kChar, 4));
    EXPECT_EQ(at(kFree0) - at(kFree1), literalBytes);  // "tick"
    EXPECT_EQ(at(kFree1) - at(kFree2), literalBytes);  // "tock" only, in 3000 ldcs
    EXPECT_NE(at(kTick1), 0);
    EXPECT_EQ(at(kTick2), at(kTick1));
    EXPECT_EQ(at(kTickAgain), at(kTick1));
    EXPECT_NE(at(kTock), at(kTick1));
}

// Allocation until the heap is full: the out-of-memory error is caught, and
// a string whose char array no longer fits is given back.
TEST(HeapMemory, RunningOutOfMemoryThrowsAndFreesTheHalfMadeString) {
    MemoryProgram p;
    const int m = p.mainClass;
    int freeBefore = p.image.addStatic(kInt);
    int freeAfter = p.image.addStatic(kInt);
    int cls = p.image.addClass(4);
    std::string text(200, 'x');
    Code c;
    c.mark("fill").newObject(cls).op(op::pop).branchTo(op::goto_, "fill").mark("fillEnd")
        .mark("h").op(op::pop);
    p.free(c).putstatic(m, freeBefore)
        .mark("str").ldc(p.image.addString(text)).op(op::pop).mark("strEnd").op(op::return_)
        .mark("h2").op(op::pop);
    p.free(c).putstatic(m, freeAfter).op(op::return_);
    p.addMain(c, 2, 4,
              {{c.at("fill"), c.at("fillEnd"), c.at("h"), kOutOfMemoryError},
               {c.at("str"), c.at("strEnd"), c.at("h2"), kOutOfMemoryError}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    EXPECT_LT(h.staticInt(p.image, freeBefore), 8);
    EXPECT_EQ(h.staticInt(p.image, freeAfter), h.staticInt(p.image, freeBefore));
}

}  // namespace
}  // namespace vandu::testing
