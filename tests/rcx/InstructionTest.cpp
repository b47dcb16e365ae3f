// Instruction semantics, one table of cases per family. Each case leaves one
// word on the stack, which the program stores in a static int; a case that
// expects an exception catches exactly that class instead.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace vandu::testing {
namespace {

using image::kArithmeticException;
using image::kArrayIndexOutOfBoundsException;
using image::kClassCastException;
using image::kNullPointerException;
using image::kOutOfMemoryError;

// Written by the handler path instead of the case's own word. No case below that runs to its
// normal end expects 0x7777, so finding it in the static proves that the handler ran.
constexpr std::int32_t kCaught = 0x7777;

// The cases below fill this aggregate by position. One that needs image features but expects no
// exception must therefore still write -1 for throws before the features value. When throws is 0
// or more, expected is ignored, which is why the throwing cases simply put 0 there.
struct Case {
    const char* name;
    // Takes the Program as well as the Code because constants, classes and statics have to be
    // added to the image first: the index that comes back is what the emitted instruction refers
    // to.
    std::function<void(Code&, Program&)> body;
    std::int32_t expected;
    // The sentinel must be negative, since 0 is itself a class index (instanceof_root tests
    // against class 0).
    int throws = -1;  // class index of the exception the case expects
    std::uint8_t features = 0;  // the image's header features
};

// googletest finds this by argument-dependent lookup and prints the case name when a parameter is
// shown. Without it a failure would show the raw bytes of the struct. It has to stay in the same
// namespace as Case.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// Holds no state. Each table below instantiates it under its own prefix, and as no name generator
// is passed, googletest numbers the cases by position. Inserting a case in the middle of a table
// therefore shifts the numbers that test filters use for the later ones.
class InstructionTest : public ::testing::TestWithParam<Case> {};

// Wraps the case's instructions in a small main method: the body, a store of the top word and a
// return, then a handler that stores kCaught and returns. The program runs once in a fresh
// harness, and the static is read back afterwards. Words left under the top one do not matter, so
// a case looks at a deeper word by popping those above it.
TEST_P(InstructionTest, LeavesTheExpectedWord) {
    const Case& c = GetParam();
    Program p;
    p.image.setFeatures(c.features);
    // The switch helpers pad their tables by the offset within the method's code, while the engine
    // counts from the start of the image. The two agree only if the code itself starts on a
    // multiple of four.
    p.image.setCodeAlignment(4);
    int result = p.image.addStatic(image::kInt);
    Code code;
    c.body(code, p);
    // Taken before the store is emitted, so the protected range covers the body's instructions and
    // ends where the putstatic begins.
    std::size_t bodyEnd = code.size();
    code.putstatic(p.mainClass, result).op(op::return_);
    std::size_t handler = code.size();
    // The handler starts with the exception reference on the stack, hence the pop before the
    // marker is pushed. The return emitted just before keeps the normal path from running into
    // this code.
    code.op(op::pop).iconst(kCaught).putstatic(p.mainClass, result).op(op::return_);
    std::vector<ImageBuilder::Handler> handlers;
    // Only a case that expects an exception gets a handler. An unexpected throw in another case
    // thus cannot be turned into kCaught.
    if (c.throws >= 0) {
        handlers.push_back({0, std::uint16_t(bodyEnd), std::uint16_t(handler), std::uint8_t(c.throws)});
    }
    p.addMain(code, 8, 16, handlers);

    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(h.staticInt(p.image, result), c.throws >= 0 ? kCaught : c.expected);
}

// Expands to the head of a captureless lambda; the braces come from the place of use. The program
// is marked maybe_unused because many bodies push only small constants and need nothing from the
// image.
#define BODY [](Code & c, [[maybe_unused]] Program & p)

// Values of two words lie on the stack with the first word below the second. For a long the low
// word is on top, so lconst_1 leaves 0 then 1. A double is held as a float in the top word with
// another word beneath it, so dconst_1 shows the bits of 1.0f and, after a pop, 0. Immediate
// operands are sign-extended: 0x8001 is 32769 - 65536 = -32767. Strings keep their character array
// at field offset 4.
INSTANTIATE_TEST_SUITE_P(Constants, InstructionTest, ::testing::Values(
    Case{"aconst_null", BODY { c.op(op::aconst_null); }, 0},
    Case{"iconst_m1", BODY { c.op(op::iconst_m1); }, -1},
    Case{"iconst_5", BODY { c.op(op::iconst_5); }, 5},
    Case{"lconst_1_low", BODY { c.op(op::lconst_1); }, 1},
    Case{"lconst_1_high", BODY { c.op(op::lconst_1).op(op::pop); }, 0},
    Case{"fconst_2", BODY { c.op(op::fconst_2); }, floatBits(2.0f)},
    Case{"dconst_1_top", BODY { c.op(op::dconst_1); }, floatBits(1.0f)},
    Case{"dconst_1_lower", BODY { c.op(op::dconst_1).op(op::pop); }, 0},
    Case{"bipush_negative", BODY { c.op1(op::bipush, 0x80); }, -128},
    Case{"sipush_negative", BODY { c.op(op::sipush).u16(0x8001); }, -32767},
    Case{"ldc_int", BODY { c.ldc(p.image.addInt(-123456789)); }, -123456789},
    Case{"ldc_float", BODY { c.ldc(p.image.addFloat(2.5f)); }, floatBits(2.5f)},
    Case{"ldc2_w_pushes_first_word_first", BODY { c.ldc2(p.image.addWide(0x11111111, 0x22222222)).op(op::pop); }, 0x11111111},
    Case{"ldc2_w_second_on_top", BODY { c.ldc2(p.image.addWide(0x11111111, 0x22222222)); }, 0x22222222},
    Case{"ldc_string_has_char_array", BODY { c.ldc(p.image.addString("abc")).getfield(image::kReference, 4).op(op::arraylength); }, 3},
    Case{"ldc_string_chars_are_zero_extended", BODY {
        c.ldc(p.image.addString(std::string("\xE9", 1))).getfield(image::kReference, 4).iconst(0).op(op::caload);
    }, 233},  // zero-extended into the char, which caload reads as 16 bits
    Case{"empty_string_has_empty_array", BODY { c.ldc(p.image.addString("")).getfield(image::kReference, 4).op(op::arraylength); }, 0}
));

// Results keep the low 32 bits: 0x10000 * 0x10001 is 0x100010000, which leaves 0x10000. Shift
// counts use their low five bits, so 33 shifts by 1. The smallest int divided by -1 has no int
// result and wraps to itself, with remainder 0. The iinc operand is a signed byte, 0xFD being -3,
// so 10 becomes 7. i2c sign-extends here and turns 65535 into -1, where a JVM would keep 65535.
INSTANTIATE_TEST_SUITE_P(IntArithmetic, InstructionTest, ::testing::Values(
    Case{"iadd_wraps", BODY { c.ldc(p.image.addInt(0x7FFFFFFF)).iconst(1).op(op::iadd); }, std::numeric_limits<std::int32_t>::min()},
    Case{"isub", BODY { c.iconst(3).iconst(5).op(op::isub); }, -2},
    Case{"imul_low_bits", BODY { c.ldc(p.image.addInt(0x10000)).ldc(p.image.addInt(0x10001)).op(op::imul); }, 0x10000},
    Case{"idiv_by_65536", BODY { c.ldc(p.image.addInt(-3 * 65536 - 5)).ldc(p.image.addInt(65536)).op(op::idiv); }, -3},
    Case{"idiv_truncates", BODY { c.iconst(-7).iconst(2).op(op::idiv); }, -3},
    Case{"idiv_min_by_minus_one", BODY { c.ldc(p.image.addInt(std::numeric_limits<std::int32_t>::min())).iconst(-1).op(op::idiv); }, std::numeric_limits<std::int32_t>::min()},
    Case{"idiv_by_zero", BODY { c.iconst(1).iconst(0).op(op::idiv); }, 0, kArithmeticException},
    Case{"irem_sign_of_dividend", BODY { c.iconst(-7).iconst(2).op(op::irem); }, -1},
    Case{"irem_min_by_minus_one", BODY { c.ldc(p.image.addInt(std::numeric_limits<std::int32_t>::min())).iconst(-1).op(op::irem); }, 0},
    Case{"irem_by_zero", BODY { c.iconst(1).iconst(0).op(op::irem); }, 0, kArithmeticException},
    Case{"ineg", BODY { c.iconst(5).op(op::ineg); }, -5},
    Case{"ishl_masks_count", BODY { c.iconst(1).iconst(33).op(op::ishl); }, 2},
    Case{"ishr_arithmetic", BODY { c.iconst(-16).iconst(2).op(op::ishr); }, -4},
    Case{"iushr_logical", BODY { c.iconst(-1).iconst(28).op(op::iushr); }, 15},
    Case{"iand", BODY { c.iconst(12).iconst(10).op(op::iand); }, 8},
    Case{"ior", BODY { c.iconst(12).iconst(10).op(op::ior); }, 14},
    Case{"ixor", BODY { c.iconst(12).iconst(10).op(op::ixor); }, 6},
    Case{"iinc_negative", BODY { c.iconst(10).store(1).op(op::iinc).u8(1).u8(0xFD).load(1); }, 7},
    Case{"i2b", BODY { c.iconst(200).op(op::i2b); }, -56},
    Case{"i2c_like_i2s", BODY { c.ldc(p.image.addInt(65535)).op(op::i2c); }, -1},
    Case{"i2s", BODY { c.ldc(p.image.addInt(0x18000)).op(op::i2s); }, -32768}
));

// Double arithmetic works on the float in each pair's top word and leaves the first operand's
// lower word alone. In dadd_keeps_lower_word the stack is 99, 1.0f, 0, 1.0f; the sum leaves 99,
// 2.0f, and the pop uncovers 99. The NaN cases make their NaN as 0/0, and they are what tells the
// two compare opcodes apart: fcmpl gives -1 and fcmpg gives 1.
INSTANTIATE_TEST_SUITE_P(FloatArithmetic, InstructionTest, ::testing::Values(
    Case{"fsub", BODY { c.ldc(p.image.addFloat(5.0f)).op(op::fconst_1).op(op::fsub); }, floatBits(4.0f)},
    Case{"fdiv_by_zero_is_infinity", BODY { c.op(op::fconst_1).op(op::fconst_0).op(op::fdiv); }, floatBits(std::numeric_limits<float>::infinity())},
    Case{"fmul", BODY { c.op(op::fconst_2).ldc(p.image.addFloat(1.5f)).op(op::fmul); }, floatBits(3.0f)},
    Case{"fneg", BODY { c.op(op::fconst_2).op(op::fneg); }, floatBits(-2.0f)},
    Case{"dadd_on_top_words", BODY { c.op(op::dconst_1).op(op::dconst_1).op(op::dadd); }, floatBits(2.0f)},
    Case{"dadd_keeps_lower_word", BODY { c.ldc2(p.image.addWide(99, floatBits(1.0f))).op(op::dconst_1).op(op::dadd).op(op::pop); }, 99},
    Case{"ddiv", BODY { c.op(op::dconst_1).op(op::dconst_0).op(op::ddiv); }, floatBits(std::numeric_limits<float>::infinity())},
    Case{"fcmpl_less", BODY { c.op(op::fconst_1).op(op::fconst_2).op(op::fcmpl); }, -1},
    Case{"fcmpg_greater", BODY { c.op(op::fconst_2).op(op::fconst_1).op(op::fcmpg); }, 1},
    Case{"fcmpl_equal", BODY { c.op(op::fconst_2).op(op::fconst_2).op(op::fcmpl); }, 0},
    Case{"fcmpl_nan", BODY { c.op(op::fconst_0).op(op::fconst_0).op(op::fdiv).op(op::fconst_1).op(op::fcmpl); }, -1},
    Case{"fcmpg_nan", BODY { c.op(op::fconst_0).op(op::fconst_0).op(op::fdiv).op(op::fconst_1).op(op::fcmpg); }, 1},
    Case{"dcmpg_compares_top_words", BODY { c.op(op::dconst_0).op(op::dconst_1).op(op::dcmpg); }, -1}
));

// These run without the long feature, so a long is in effect its low word: i2l of -5 leaves a high
// word of 0, and l2f reads 0x80000000 as unsigned, giving 2147483648. Converting to double puts
// the float on top and leaves the word beneath as it was, the int itself for i2d and the long's
// high word for l2d. The d2i, d2l and d2f cases build a double by hand, a filler word of 1 and
// then the float.
INSTANTIATE_TEST_SUITE_P(Conversions, InstructionTest, ::testing::Values(
    Case{"i2l_low", BODY { c.iconst(-5).op(op::i2l); }, -5},
    Case{"i2l_high_is_zero", BODY { c.iconst(-5).op(op::i2l).op(op::pop); }, 0},
    Case{"i2f", BODY { c.iconst(-3).op(op::i2f); }, floatBits(-3.0f)},
    Case{"i2d_top", BODY { c.iconst(3).op(op::i2d); }, floatBits(3.0f)},
    Case{"i2d_lower_is_the_int", BODY { c.iconst(3).op(op::i2d).op(op::pop); }, 3},
    Case{"l2i", BODY { c.ldc2(p.image.addWide(7, 9)).op(op::l2i); }, 9},
    Case{"l2f_unsigned_low", BODY { c.ldc2(p.image.addWide(0, 0x80000000u)).op(op::l2f); }, floatBits(2147483648.0f)},
    Case{"l2d_keeps_high", BODY { c.ldc2(p.image.addWide(7, 2)).op(op::l2d).op(op::pop); }, 7},
    Case{"f2i_truncates", BODY { c.ldc(p.image.addFloat(-2.75f)).op(op::f2i); }, -2},
    Case{"f2i_nan_is_zero", BODY { c.op(op::fconst_0).op(op::fconst_0).op(op::fdiv).op(op::f2i); }, 0},
    Case{"f2i_saturates", BODY { c.ldc(p.image.addFloat(1e20f)).op(op::f2i); }, std::numeric_limits<std::int32_t>::max()},
    Case{"f2l_low", BODY { c.ldc(p.image.addFloat(7.9f)).op(op::f2l); }, 7},
    Case{"f2d_copies", BODY { c.op(op::fconst_2).op(op::f2d); }, floatBits(2.0f)},
    Case{"d2i", BODY { c.iconst(1).ldc(p.image.addFloat(-8.5f)).op(op::d2i); }, -8},
    Case{"d2l_low", BODY { c.iconst(1).ldc(p.image.addFloat(6.5f)).op(op::d2l); }, 6},
    Case{"d2l_high", BODY { c.iconst(1).ldc(p.image.addFloat(6.5f)).op(op::d2l).op(op::pop); }, 0},
    Case{"d2f", BODY { c.iconst(1).op(op::fconst_2).op(op::d2f); }, floatBits(2.0f)}
));

// The order cases pop down to the lowest inserted word, which shows how deep the copy went. dup_x2
// turns 1 2 3 into 3 1 2 3, and three pops leave 3. dup2_x1 gives 2 3 1 2 3, and four pops leave
// 2. dup2_x2 on 1 2 3 4 gives 3 4 1 2 3 4, and five pops leave 3. lstore 2 puts the pair's first
// word in local 2 and the second in local 3. Opcodes 63 and 30 begin the lstore_n and lload_n
// groups, so adding 2 selects local 2.
INSTANTIATE_TEST_SUITE_P(StackAndLocals, InstructionTest, ::testing::Values(
    Case{"dup", BODY { c.iconst(3).op(op::dup).op(op::iadd); }, 6},
    // 1 2 -> 2 1 2; dropping the top leaves 2 1, and 2 - 1 = 1.
    Case{"dup_x1", BODY { c.iconst(1).iconst(2).op(op::dup_x1).op(op::pop).op(op::isub); }, 1},
    Case{"dup_x2_order", BODY { c.iconst(1).iconst(2).iconst(3).op(op::dup_x2).op(op::pop).op(op::pop).op(op::pop); }, 3},
    Case{"dup2", BODY { c.iconst(1).iconst(2).op(op::dup2).op(op::iadd).op(op::iadd).op(op::iadd); }, 6},
    Case{"dup2_x1_order", BODY { c.iconst(1).iconst(2).iconst(3).op(op::dup2_x1).op(op::pop).op(op::pop).op(op::pop).op(op::pop); }, 2},
    Case{"dup2_x2_order", BODY { c.iconst(1).iconst(2).iconst(3).iconst(4).op(op::dup2_x2).op(op::pop).op(op::pop).op(op::pop).op(op::pop).op(op::pop); }, 3},
    Case{"swap", BODY { c.iconst(1).iconst(2).op(op::swap).op(op::isub); }, 1},
    Case{"pop2", BODY { c.iconst(1).iconst(2).iconst(3).op(op::pop2); }, 1},
    Case{"lstore_lload_order", BODY { c.ldc2(p.image.addWide(5, 6)).op1(op::lstore, 2).load(2); }, 5},
    Case{"lstore_n_lload_n", BODY { c.ldc2(p.image.addWide(5, 6)).op(63 + 2).op(30 + 2); }, 6},
    Case{"astore_n_aload_n", BODY { c.iconst(4).op(op::astore_1).op(op::aload_1); }, 4}
));

// Most cases push 1 when the branch falls through and 2 when it is taken, and both paths meet at
// "e" with one word on the stack. The compare goes by the sign of the 32-bit difference: the
// smallest int minus 1 wraps to the largest, so if_icmplt does not branch and 1 is left. The loop
// adds 0 to 9, which is 45. In jsr_ret the subroutine keeps its return address in local 2, and ret
// 2 resumes at load(3).
INSTANTIATE_TEST_SUITE_P(Branches, InstructionTest, ::testing::Values(
    Case{"if_icmplt_wrapped_difference_does_not_branch", BODY {
        c.ldc(p.image.addInt(std::numeric_limits<std::int32_t>::min())).iconst(1).branchTo(op::if_icmplt, "t")
         .iconst(1).branchTo(op::goto_, "e").mark("t").iconst(2).mark("e");
    }, 1},
    Case{"if_icmpge", BODY { c.iconst(3).iconst(3).branchTo(op::if_icmpge, "t").iconst(1).branchTo(op::goto_, "e").mark("t").iconst(2).mark("e"); }, 2},
    Case{"ifnull", BODY { c.op(op::aconst_null).branchTo(op::ifnull, "t").iconst(1).branchTo(op::goto_, "e").mark("t").iconst(2).mark("e"); }, 2},
    Case{"iflt_not_taken", BODY { c.iconst(0).branchTo(op::iflt, "t").iconst(1).branchTo(op::goto_, "e").mark("t").iconst(2).mark("e"); }, 1},
    Case{"backward_loop", BODY {
        c.iconst(0).store(1).iconst(0).store(2).mark("loop").load(1).iconst(10).branchTo(op::if_icmpge, "done")
         .load(2).load(1).op(op::iadd).store(2).op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop").mark("done").load(2);
    }, 45},
    Case{"jsr_ret", BODY {
        c.branchTo(op::jsr, "sub").load(3).branchTo(op::goto_, "end")
         .mark("sub").store(2).iconst(5).store(3).op1(op::ret, 2).mark("end");
    }, 5}
));

// An index is cut to its low 16 bits before use, so 65537 reaches element 1. Narrow elements are
// sign-extended on load: 0xFFFF in a char array reads as -1, and 0x1FF stored in a byte array
// keeps 0xFF, also -1. A length of 512 or -1 gives an OutOfMemoryError. The last two operand bytes
// of multianewarray are the number of dimensions and how many of them have a length on the stack;
// with 2 and 1 only the outer array is made, and its elements stay null.
INSTANTIATE_TEST_SUITE_P(Arrays, InstructionTest, ::testing::Values(
    Case{"int_array_roundtrip", BODY { c.iconst(3).newarray(image::kInt).store(1).load(1).iconst(2).iconst(-9).op(op::iastore).load(1).iconst(2).op(op::iaload); }, -9},
    Case{"caload_sign_extends", BODY { c.iconst(2).newarray(image::kChar).store(1).load(1).iconst(0).ldc(p.image.addInt(0xFFFF)).op(op::castore).load(1).iconst(0).op(op::caload); }, -1},
    Case{"bastore_low_bits", BODY { c.iconst(2).newarray(image::kByte).store(1).load(1).iconst(1).ldc(p.image.addInt(0x1FF)).op(op::bastore).load(1).iconst(1).op(op::baload); }, -1},
    Case{"index_uses_low_16_bits", BODY {
        c.iconst(5).newarray(image::kInt).store(1).load(1).iconst(1).iconst(42).op(op::iastore).load(1).ldc(p.image.addInt(65537)).op(op::iaload);
    }, 42},
    Case{"negative_index", BODY { c.iconst(5).newarray(image::kInt).iconst(-1).op(op::iaload); }, 0, kArrayIndexOutOfBoundsException},
    Case{"index_equal_length", BODY { c.iconst(5).newarray(image::kInt).iconst(5).op(op::iaload); }, 0, kArrayIndexOutOfBoundsException},
    Case{"null_array", BODY { c.op(op::aconst_null).iconst(0).op(op::iaload); }, 0, kNullPointerException},
    Case{"lastore_word_order", BODY {
        c.iconst(2).newarray(image::kLong).store(1).load(1).iconst(1).ldc2(p.image.addWide(0xAAAA, 0xBBBB)).op(op::lastore)
         .load(1).iconst(1).op(op::laload).op(op::pop);
    }, 0xAAAA},
    Case{"arraylength", BODY { c.iconst(7).newarray(image::kBoolean).op(op::arraylength); }, 7},
    Case{"arraylength_null", BODY { c.op(op::aconst_null).op(op::arraylength); }, 0, kNullPointerException},
    Case{"newarray_512", BODY { c.ldc(p.image.addInt(512)).newarray(image::kByte); }, 0, kOutOfMemoryError},
    Case{"newarray_negative", BODY { c.iconst(-1).newarray(image::kByte); }, 0, kOutOfMemoryError},
    Case{"multianewarray_outer_length", BODY { c.iconst(2).iconst(3).op(op::multianewarray).u8(image::kInt).u8(2).u8(2).op(op::arraylength); }, 2},
    Case{"multianewarray_inner_length", BODY { c.iconst(2).iconst(3).op(op::multianewarray).u8(image::kInt).u8(2).u8(2).iconst(1).op(op::aaload).op(op::arraylength); }, 3},
    Case{"multianewarray_undimensioned_stay_null", BODY { c.iconst(2).op(op::multianewarray).u8(image::kInt).u8(2).u8(1).iconst(0).op(op::aaload); }, 0}
));

// The field cases dup the new reference because putfield consumes one and getfield needs another.
// Storing 0x01020304 at offset 4 and reading a byte there gives 1, the most significant byte. The
// pair of cases around offset 300 belong together: one reads the value back, the other reads
// offset 44, which must still be 0, so a store that dropped the upper offset bits would show. A
// test against an interface yields 1 even though the class declares no link to it.
INSTANTIATE_TEST_SUITE_P(ObjectsAndStatics, InstructionTest, ::testing::Values(
    Case{"putfield_getfield_int", BODY {
        int cls = p.image.addClass(6);
        c.newObject(cls).op(op::dup).iconst(-77).putfield(image::kInt, 4).getfield(image::kInt, 4);
    }, -77},
    Case{"getfield_short_sign_extends", BODY {
        int cls = p.image.addClass(6);
        c.newObject(cls).op(op::dup).ldc(p.image.addInt(0xFFFF8001)).putfield(image::kShort, 6).getfield(image::kShort, 6);
    }, -32767},
    Case{"fields_are_big_endian", BODY {
        int cls = p.image.addClass(6);
        c.newObject(cls).op(op::dup).ldc(p.image.addInt(0x01020304)).putfield(image::kInt, 4).getfield(image::kByte, 4);
    }, 1},
    Case{"long_field_word_order", BODY {
        int cls = p.image.addClass(8);
        c.newObject(cls).op(op::dup).ldc2(p.image.addWide(0x12, 0x34)).putfield(image::kLong, 4).getfield(image::kLong, 4).op(op::pop);
    }, 0x12},
    // The offset's top four bits share the operand's first byte with the type.
    Case{"field_beyond_the_first_256_bytes", BODY {
        int cls = p.image.addClass(200);
        c.newObject(cls).op(op::dup).iconst(-77).putfield(image::kInt, 300).getfield(image::kInt, 300);
    }, -77},
    Case{"field_beyond_256_bytes_is_not_its_low_byte", BODY {
        int cls = p.image.addClass(200);
        c.newObject(cls).op(op::dup).iconst(-77).putfield(image::kInt, 300).getfield(image::kInt, 300 - 256);
    }, 0},
    Case{"short_field_beyond_the_first_256_bytes", BODY {
        int cls = p.image.addClass(200);
        c.newObject(cls).op(op::dup).ldc(p.image.addInt(0xFFFF8001)).putfield(image::kShort, 302).getfield(image::kShort, 302);
    }, -32767},
    Case{"getfield_null", BODY { c.op(op::aconst_null).getfield(image::kInt, 4); }, 0, kNullPointerException},
    Case{"putfield_null", BODY { c.op(op::aconst_null).iconst(1).putfield(image::kInt, 4); }, 0, kNullPointerException},
    Case{"static_long_halves", BODY {
        int f = p.image.addStatic(image::kLong);
        c.ldc2(p.image.addWide(0x55, 0x66)).putstatic(p.mainClass, f).getstatic(p.mainClass, f).op(op::pop);
    }, 0x55},
    Case{"static_byte_sign_extends", BODY {
        int f = p.image.addStatic(image::kByte);
        c.iconst(255).putstatic(p.mainClass, f).getstatic(p.mainClass, f);
    }, -1},
    Case{"instanceof_subclass", BODY {
        int base = p.image.addClass(2);
        int sub = p.image.addClass(2, std::uint8_t(base));
        c.newObject(sub).instanceOf(base);
    }, 1},
    Case{"instanceof_unrelated", BODY {
        int a = p.image.addClass(2);
        int b = p.image.addClass(2);
        c.newObject(a).instanceOf(b);
    }, 0},
    Case{"instanceof_root", BODY { int a = p.image.addClass(2); c.newObject(a).instanceOf(0); }, 1},
    Case{"instanceof_interface_always", BODY {
        int a = p.image.addClass(2);
        int i = p.image.addClass(2, 0, image::classrec::kFlagInterface);
        c.newObject(a).instanceOf(i);
    }, 1},
    Case{"instanceof_null", BODY { c.op(op::aconst_null).instanceOf(0); }, 0},
    Case{"checkcast_fails", BODY {
        int a = p.image.addClass(2);
        int b = p.image.addClass(2);
        c.newObject(a).checkcast(b);
    }, 0, kClassCastException},
    Case{"checkcast_null_passes", BODY { int b = p.image.addClass(2); c.op(op::aconst_null).checkcast(b); }, 0}
));


// The tables above leave the features at 0 and see the 32-bit behaviour; the cases that pass this
// flag see 64-bit longs. i2l of -5 has a high word of 0 there and of -1 here, so a change to long
// handling has to satisfy both sets.
constexpr std::uint8_t kJvmLongs = image::header::kFeatureJvmLongs;

// A long constant, high word first as the linker stores it.
int wide(Program& p, std::int64_t v) {
    // Going through the unsigned type makes the shift bring in zeros and keeps the narrowing well
    // defined for negative values. For -5 the words are 0xFFFFFFFF and 0xFFFFFFFB.
    return p.image.addWide(std::uint32_t(std::uint64_t(v) >> 32), std::uint32_t(std::uint64_t(v)));
}

// Two cases for a long result: its low word (on top) and its high word.
#define LONG_CASES(name, push, value) \
    Case{name "_low", BODY { push; }, std::int32_t(std::uint32_t(std::uint64_t(value))), -1, kJvmLongs}, \
    Case{name "_high", BODY { push; c.op(op::pop); }, std::int32_t(std::uint32_t(std::uint64_t(value) >> 32)), -1, kJvmLongs}
// The second operand is pushed last and lies on top, so the cases check a op b in that order. The
// name must be a string literal, because LONG_CASES joins "_low" and "_high" to it by literal
// concatenation. The pushing code is expanded once for each half, so each half is a separate run.
#define LONG_BINARY(name, a, b, opcode, value) LONG_CASES(name, c.ldc2(wide(p, a)).ldc2(wide(p, b)).op(opcode), value)
// Unlike the other operand, the shift count is a single int word, which is why it goes through
// iconst and not wide.
#define LONG_SHIFT(name, a, s, opcode, value) LONG_CASES(name, c.ldc2(wide(p, a)).iconst(s).op(opcode), value)

// Has no positive counterpart, so negating it or dividing it by -1 wraps back to the same value.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Many operands sit where the two words interact. 0xFFFFFFFF + 1 must carry into the high word,
// and the divisor 0x100000000 has a low word of 0 yet is not a division by zero. Shift counts use
// six bits: 65 shifts by 1 and -1 by 63. With equal high words lcmp compares the low words
// unsigned, so 0x80000000 is greater than 1. The remainder cases at the end run without the long
// feature; frem_by_zero compares the result with itself, which gives 1 only for NaN.
INSTANTIATE_TEST_SUITE_P(LongArithmetic, InstructionTest, ::testing::Values(
    LONG_BINARY("ladd_carries", 0xFFFFFFFFLL, 1, op::ladd, 0x100000000LL),
    LONG_BINARY("ladd_wraps", kMax, 1, op::ladd, kMin),
    LONG_BINARY("lsub_borrows", 0x100000000LL, 1, op::lsub, 0xFFFFFFFFLL),
    LONG_BINARY("lmul", -123456789012LL, 1000003, op::lmul, -123456789012LL * 1000003),
    LONG_BINARY("lmul_wraps", 0x123456789ABCDEFLL, 0x1000, op::lmul, std::int64_t(0x123456789ABCDEFULL * 0x1000)),
    LONG_BINARY("ldiv_truncates", -7000000000LL, 2, op::ldiv, -3500000000LL),
    LONG_BINARY("ldiv_negative", -7, 2, op::ldiv, -3),
    LONG_BINARY("ldiv_below_2_pow_32", 0xFFFFFFFFLL, 7, op::ldiv, 0xFFFFFFFFLL / 7),
    LONG_BINARY("lrem_below_2_pow_32", 0xFFFFFFFFLL, 1000, op::lrem, 0xFFFFFFFFLL % 1000),
    LONG_BINARY("ldiv_divisor_above_2_pow_32", 0xFFFFFFFFLL, 0x100000000LL, op::ldiv, 0),
    LONG_BINARY("lrem_divisor_above_2_pow_32", 0xFFFFFFFFLL, 0x100000000LL, op::lrem, 0xFFFFFFFFLL),
    LONG_BINARY("ldiv_min_by_minus_one", kMin, -1, op::ldiv, kMin),
    LONG_BINARY("lrem_sign_of_dividend", -7000000001LL, 1000, op::lrem, -1),
    LONG_BINARY("lrem_min_by_minus_one", kMin, -1, op::lrem, 0),
    Case{"ldiv_by_zero", BODY { c.ldc2(wide(p, 1)).op(op::lconst_0).op(op::ldiv); }, 0, kArithmeticException, kJvmLongs},
    Case{"lrem_by_zero", BODY { c.ldc2(wide(p, 1LL << 40)).op(op::lconst_0).op(op::lrem); }, 0, kArithmeticException, kJvmLongs},
    LONG_CASES("lneg", c.ldc2(wide(p, 5000000000LL)).op(op::lneg), -5000000000LL),
    LONG_CASES("lneg_min", c.ldc2(wide(p, kMin)).op(op::lneg), kMin),
    LONG_BINARY("land", 0x0F0F0F0F0F0F0F0FLL, 0x00FF00FF00FF00FFLL, op::land, 0x000F000F000F000FLL),
    LONG_BINARY("lor", 0x0F0F0F0F00000000LL, 0x00000000F0F0F0F0LL, op::lor, 0x0F0F0F0FF0F0F0F0LL),
    LONG_BINARY("lxor", -1, 0x1234567800000000LL, op::lxor, ~0x1234567800000000LL),
    LONG_SHIFT("lshl_across_words", 1, 40, op::lshl, 1LL << 40),
    LONG_SHIFT("lshl_63", 1, 63, op::lshl, kMin),
    LONG_SHIFT("lshl_64_is_a_shift_by_0", 5, 64, op::lshl, 5),
    LONG_SHIFT("lshl_masks_count", 5, 65, op::lshl, 10),
    LONG_SHIFT("lshr_arithmetic", kMin, 63, op::lshr, -1),
    LONG_SHIFT("lshr_across_words", -0x10000000000LL, 8, op::lshr, -0x100000000LL),
    LONG_SHIFT("lushr_logical", -1, 63, op::lushr, 1),
    LONG_SHIFT("lushr_minus_one_is_63", -1, -1, op::lushr, 1),
    Case{"lcmp_less_by_high_word", BODY { c.ldc2(wide(p, -1)).ldc2(wide(p, 0x100000000LL)).op(op::lcmp); }, -1, -1, kJvmLongs},
    Case{"lcmp_greater_by_low_word", BODY { c.ldc2(wide(p, 0x80000000LL)).ldc2(wide(p, 1)).op(op::lcmp); }, 1, -1, kJvmLongs},
    Case{"lcmp_equal", BODY { c.ldc2(wide(p, kMin)).ldc2(wide(p, kMin)).op(op::lcmp); }, 0, -1, kJvmLongs},
    Case{"lcmp_extremes", BODY { c.ldc2(wide(p, kMin)).ldc2(wide(p, kMax)).op(op::lcmp); }, -1, -1, kJvmLongs},
    Case{"frem_sign_of_dividend", BODY { c.ldc(p.image.addFloat(-5.5f)).op(op::fconst_2).op(op::frem); }, floatBits(-1.5f)},
    Case{"frem_by_zero_is_nan", BODY { c.op(op::fconst_1).op(op::fconst_0).op(op::frem).op(op::dup).op(op::fcmpg); }, 1},
    Case{"drem_on_top_words", BODY { c.iconst(0).ldc(p.image.addFloat(7.0f)).iconst(0).ldc(p.image.addFloat(-2.5f)).op(op::drem); }, floatBits(2.0f)},
    Case{"drem_keeps_lower_word", BODY { c.iconst(99).op(op::fconst_1).op(op::dconst_1).op(op::drem).op(op::pop); }, 99}
));

// With the image's long feature the conversions use all 64 bits, as a JVM's.
INSTANTIATE_TEST_SUITE_P(LongConversions, InstructionTest, ::testing::Values(
    LONG_CASES("i2l_sign_extends", c.iconst(-5).op(op::i2l), -5),
    LONG_CASES("i2l_positive", c.ldc(p.image.addInt(0x7FFFFFFF)).op(op::i2l), 0x7FFFFFFF),
    Case{"l2i_low_word", BODY { c.ldc2(wide(p, -0x100000001LL)).op(op::l2i); }, -1, -1, kJvmLongs},
    Case{"l2f_all_bits", BODY { c.ldc2(wide(p, -(1LL << 40))).op(op::l2f); }, floatBits(-1099511627776.0f), -1, kJvmLongs},
    Case{"l2d_all_bits", BODY { c.ldc2(wide(p, 1LL << 40)).op(op::l2d); }, floatBits(1099511627776.0f), -1, kJvmLongs},
    LONG_CASES("f2l_all_bits", c.ldc(p.image.addFloat(-1099511627776.0f)).op(op::f2l), -(1LL << 40)),
    LONG_CASES("f2l_saturates", c.ldc(p.image.addFloat(1e30f)).op(op::f2l), kMax),
    LONG_CASES("f2l_nan_is_0", c.op(op::fconst_0).op(op::fconst_0).op(op::fdiv).op(op::f2l), 0),
    LONG_CASES("d2l_all_bits", c.iconst(0).ldc(p.image.addFloat(-1e30f)).op(op::d2l), kMin),
    LONG_CASES("d2l_truncates", c.iconst(0).ldc(p.image.addFloat(5e9f)).op(op::d2l), 5000000000LL)
));

// switch: the tables follow the opcode, padded to four bytes from the image's
// start; the offsets are relative to the opcode. Each case switches on its
// key and leaves the number of the branch it took.
Code& tableSwitch(Code& c, Program& p, std::int32_t key, std::int32_t low, std::int32_t high) {
    // Pushed through the constant pool because the keys include the int limits, which do not fit
    // an immediate operand.
    c.ldc(p.image.addInt(key));
    // Every offset written to the table is taken from this position, so it has to be recorded
    // after the key is pushed and before the opcode is emitted.
    const std::size_t at = c.size();
    c.op(op::tableswitch);
    while (c.size() % 4 != 0) c.u8(0);
    // Computed in 64 bits so that a range wider than an int can hold does not overflow. For 3 to 6
    // the count is 4.
    const std::size_t count = std::size_t(std::int64_t(high) - low + 1);
    // Twelve bytes hold the default offset, low and high, and each entry takes four more. For 3 to
    // 6 the branches begin 12 + 16 = 28 bytes after the padding.
    const std::size_t after = c.size() + 12 + 4 * count;  // the first branch: default
    // Emits a 32-bit value as two halves, the high one first. The conversion to unsigned lets a
    // negative low bound through with its bits unchanged.
    auto word = [&c](std::int64_t v) { c.u16(std::uint16_t(std::uint64_t(v) >> 16)).u16(std::uint16_t(v)); };
    word(std::int64_t(after - at));
    word(low);
    word(high);
    // Entry i skips the default branch and the i branches before it, so entry 0 points 5 bytes
    // past the default. Changing the length of a branch means changing the 5 here and in the goto
    // targets too.
    for (std::size_t i = 0; i < count; ++i) word(std::int64_t(after + 5 * (i + 1) - at));
    // default leaves 100, case i leaves i; each branch is 5 bytes (bipush, goto).
    c.op1(op::bipush, 100).branch(op::goto_, after + 5 * (count + 1));
    // Each goto leads to the same end, just past the last branch, where the test's putstatic
    // follows. The branch number is a signed byte operand and must also differ from the default's
    // 100, so a table here should stay at 100 entries or fewer.
    for (std::size_t i = 0; i < count; ++i) c.op1(op::bipush, std::uint8_t(i)).branch(op::goto_, after + 5 * (count + 1));
    return c;
}

// Same layout of branches as tableSwitch, with key and offset pairs in place of a dense table. The
// pairs are written in the order given, so the caller has to pass the keys in ascending signed
// order, as the JVM's format requires.
Code& lookupSwitch(Code& c, Program& p, std::int32_t key, const std::vector<std::int32_t>& keys) {
    c.ldc(p.image.addInt(key));
    const std::size_t at = c.size();
    c.op(op::lookupswitch);
    while (c.size() % 4 != 0) c.u8(0);
    // Eight bytes hold the default offset and the number of pairs, and each pair takes eight. Six
    // keys put the first branch 8 + 48 = 56 bytes after the padding; no keys at all leaves just
    // the 8.
    const std::size_t after = c.size() + 8 + 8 * keys.size();
    auto word = [&c](std::int64_t v) { c.u16(std::uint16_t(std::uint64_t(v) >> 16)).u16(std::uint16_t(v)); };
    word(std::int64_t(after - at));
    word(std::int64_t(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        word(keys[i]);
        word(std::int64_t(after + 5 * (i + 1) - at));
    }
    // One default branch and one per key, five bytes each: with six keys the end lies 35 bytes
    // after the default branch starts.
    const std::size_t end = after + 5 * (keys.size() + 1);
    c.op1(op::bipush, 100).branch(op::goto_, end);
    for (std::size_t i = 0; i < keys.size(); ++i) c.op1(op::bipush, std::uint8_t(i)).branch(op::goto_, end);
    return c;
}

// Ascending, with both int limits at the ends, so a search that compared keys as unsigned or by a
// wrapped difference could go astray. The position in this list is the word a hit leaves: 1000
// gives 3. The bodies read the vector only while the tests run, after it has been initialised.
const std::vector<std::int32_t> kSparseKeys = {std::numeric_limits<std::int32_t>::min(), -1000, 7, 1000, 65536,
                                               std::numeric_limits<std::int32_t>::max()};

// A hit leaves key minus low: 6 in the range 3 to 6 gives 3, and -1 in -2 to 1 gives 1. In
// tableswitch_min_key_is_default the 32-bit difference between key and low wraps to 2, just past
// the two entries, so the upper bound must still reject it. An empty lookupswitch goes straight to
// the default.
INSTANTIATE_TEST_SUITE_P(Switches, InstructionTest, ::testing::Values(
    Case{"tableswitch_first", BODY { tableSwitch(c, p, 3, 3, 6); }, 0},
    Case{"tableswitch_last", BODY { tableSwitch(c, p, 6, 3, 6); }, 3},
    Case{"tableswitch_below_is_default", BODY { tableSwitch(c, p, 2, 3, 6); }, 100},
    Case{"tableswitch_above_is_default", BODY { tableSwitch(c, p, 7, 3, 6); }, 100},
    Case{"tableswitch_negative_range", BODY { tableSwitch(c, p, -1, -2, 1); }, 1},
    Case{"tableswitch_at_int_limits", BODY { tableSwitch(c, p, std::numeric_limits<std::int32_t>::max(), 2147483646, 2147483647); }, 1},
    Case{"tableswitch_min_key_is_default", BODY { tableSwitch(c, p, std::numeric_limits<std::int32_t>::min(), 2147483646, 2147483647); }, 100},
    Case{"lookupswitch_first", BODY { lookupSwitch(c, p, std::numeric_limits<std::int32_t>::min(), kSparseKeys); }, 0},
    Case{"lookupswitch_middle", BODY { lookupSwitch(c, p, 1000, kSparseKeys); }, 3},
    Case{"lookupswitch_last", BODY { lookupSwitch(c, p, std::numeric_limits<std::int32_t>::max(), kSparseKeys); }, 5},
    Case{"lookupswitch_missing_is_default", BODY { lookupSwitch(c, p, 8, kSparseKeys); }, 100},
    Case{"lookupswitch_no_pairs", BODY { lookupSwitch(c, p, 0, {}); }, 100}
));

#undef BODY
#undef LONG_CASES
#undef LONG_BINARY
#undef LONG_SHIFT

// Instructions the engine does not support end the program with an
// assertion naming the byte after the opcode.
TEST(UnsupportedInstruction, EndsTheProgramWithAnAssertion) {
    // Each opcode gets its own program and harness, because the assertion ends the run and nothing
    // after it could be tested in the same one.
    for (std::uint8_t opcode : std::vector<std::uint8_t>{op::anewarray, op::ldc_w, op::invokeinterface, op::wide,
                                                         std::uint8_t(0xCA)}) {
        Program p;
        int f = p.image.addStatic(image::kInt);
        Code code;
        // The byte 0x21 is 33, which appears in the expected number as 1000 + 33. The store of 1
        // that follows is the trap: it would change the static if the engine went on.
        code.op(opcode).u8(0x21).u8(0).iconst(1).putstatic(p.mainClass, f).op(op::return_);
        p.addMain(code);
        EngineHarness h;
        auto lines = EngineHarness::programLines(h.run(p.image));
        // An ASSERT because the next check indexes lines[0], which must exist. The opcode is added
        // to the message since the loop gives no other hint of which round failed.
        ASSERT_EQ(lines.size(), 1u) << int(opcode);
        EXPECT_EQ(lines[0], "Assertion violation: 1033") << int(opcode);
        EXPECT_EQ(h.staticInt(p.image, f), 0) << "went on after opcode " << int(opcode);
    }
}

// Unlike the unsupported opcodes, these two faults are only reported, so one program can hold
// both. The second message appearing after the first is itself evidence that execution continued.
TEST(ConstantAssertions, WrongTypesAndLengthsAreReportedAndExecutionGoesOn) {
    Program p;
    int f = p.image.addStatic(image::kInt);
    int value = p.image.addInt(5);
    int bad = p.image.addRawConstant(0, image::kLong, 4);  // ldc of a long constant: assertion 10
    (void)value;
    int shortWide = p.image.addWide(1, 2, 4);              // ldc2_w of length 4: assertion 16
    Code code;
    // The 9 lies under the bad ldc as a marker: had that instruction pushed a word, putstatic
    // would have stored the pushed word instead.
    code.iconst(9).ldc(bad).putstatic(p.mainClass, f).ldc2(shortWide).op(op::pop2).op(op::return_);
    p.addMain(code);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // Compares the whole list, so an extra message, a missing one or a different order fails as
    // well.
    EXPECT_EQ(lines, (std::vector<std::string>{"Assertion violation: 10", "Assertion violation: 16"}));
    EXPECT_EQ(h.staticInt(p.image, f), 9);  // nothing was pushed by the bad ldc
}

}  // namespace
}  // namespace vandu::testing
