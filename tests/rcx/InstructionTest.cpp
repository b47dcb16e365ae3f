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

// Shows that the handler ran. It differs from the zero a static starts with and fits a signed
// 16-bit push, so iconst() encodes it in full.
constexpr std::int32_t kCaught = 0x7777;

// The body appends instructions and may add classes, constants or statics to the program's image.
// Only the word on top of the stack at its end is compared, so other words may remain below. When
// throws is set, expected is ignored.
struct Case {
    const char* name;
    std::function<void(Code&, Program&)> body;
    std::int32_t expected;
    int throws = -1;  // class index of the exception the case expects
};

// Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class InstructionTest : public ::testing::TestWithParam<Case> {};

// Wraps the case's body in a main method that stores the top word in a static, runs it and reads
// the static back. An exception case instead has to reach the handler, which stores kCaught in the
// same static.
TEST_P(InstructionTest, LeavesTheExpectedWord) {
    const Case& c = GetParam();
    Program p;
    int result = p.image.addStatic(image::kInt);
    Code code;
    c.body(code, p);
    // The protected range ends here, so the handler covers the body but not the store that follows
    // it.
    std::size_t bodyEnd = code.size();
    code.putstatic(p.mainClass, result).op(op::return_);
    std::size_t handler = code.size();
    // The caught exception's reference is on the stack when the handler starts, so it is popped
    // first. This code is always emitted, but the return before it keeps normal execution out;
    // only a handler table entry leads here.
    code.op(op::pop).iconst(kCaught).putstatic(p.mainClass, result).op(op::return_);
    std::vector<ImageBuilder::Handler> handlers;
    // Only the expected class is registered, so a case that throws a different exception does not
    // end up storing kCaught.
    if (c.throws >= 0) {
        handlers.push_back({0, std::uint16_t(bodyEnd), std::uint16_t(handler), std::uint8_t(c.throws)});
    }
    p.addMain(code, 8, 16, handlers);

    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    // A case that should throw but finishes normally leaves its own result in the static and fails
    // against kCaught.
    EXPECT_EQ(h.staticInt(p.image, result), c.throws >= 0 ? kCaught : c.expected);
}

// Expands to the lambda's head only, so the braces after it form the body. Many cases need no
// image entries, hence the unused marker on p.
#define BODY [](Code & c, [[maybe_unused]] Program & p)

// Two-word values are checked one half at a time: the plain case reads the top word, and a
// trailing pop exposes the word below. ldc2 pushes its first word first, so 0x22222222 ends on top
// and 0x11111111 under it. A double keeps float bits in its top word, so dconst_1 gives the bits
// of 1.0f there and 0 below. The string cases fetch the character array reference from offset 4 of
// the string object. Immediates are sign-extended: 0x80 becomes -128 and 0x8001 becomes -32767.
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

// Operands too wide for a 16-bit push come from addInt() through ldc. Overflow wraps: 0x10000
// times 0x10001 is 0x100010000, whose low 32 bits are 0x10000, and the minimum divided by -1 stays
// the minimum with remainder 0. Shift counts use their low five bits, so 33 shifts by 1. The iinc
// operand 0xFD is -3, taking 10 to 7. Narrowing keeps the low bits and sign-extends: 200 is 0xC8
// and becomes -56 as a byte, and i2c turns 65535 into -1, unlike standard Java, which keeps it
// positive.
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

// Float results are compared as raw bits, since the static they are stored in is an int. Double
// arithmetic works on the top words as floats and leaves the first operand's lower word alone:
// adding 1.0 to the pair 99, 1.0 gives 99, 2.0, and the pop then exposes 99. Zero divided by zero
// makes the NaN for the comparison cases, where the two opcodes differ: fcmpl answers -1 and fcmpg
// answers 1.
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

// These pin down how the engine fills both words of a wide value. i2l does not sign-extend: -5
// gives a high word of 0 and a low word of -5. i2d leaves the int itself under the float, so 3
// becomes the pair 3, 3.0f. l2f reads the low word as unsigned, making 0x80000000 equal to
// 2147483648. The d2i, d2l and d2f cases build their double by hand, with 1 as the lower word;
// d2l_high then shows that this 1 was replaced by 0. Conversions to int truncate toward zero and
// saturate.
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

// The order cases pop down to the word that the duplicate was inserted as. For dup_x2, 1 2 3
// becomes 3 1 2 3, and three pops leave 3. For dup2_x1 the stack becomes 2 3 1 2 3, and four pops
// leave 2; for dup2_x2 it is 3 4 1 2 3 4, and five pops leave 3. lstore puts the first word in the
// lower local, so local 2 holds 5 and local 3 holds 6. Opcodes 63 + 2 and 30 + 2 are the short
// forms lstore_2 and lload_2.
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

// In the conditional cases a taken branch leaves 2 and a fall-through leaves 1. The final label
// sits at the end of the body, so jumping to it lands on the store the test appends. if_icmplt
// decides by the sign of the wrapped difference: the minimum minus 1 wraps to the positive
// maximum, so it does not branch. The loop adds 0 through 9, giving 45. In jsr_ret the subroutine
// saves its return address in local 2, sets local 3 to 5 and returns to the load right after the
// jsr.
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

// Index 65537 is cut to its low 16 bits and reads element 1, which holds 42. Stores keep the low
// bits and loads sign-extend, so 0x1FF in a byte array and 0xFFFF in a char array both read back
// as -1. A length of 512 or a negative length raises the out-of-memory error. The multianewarray
// operands are the element type, the number of dimensions and how many of them have a length on
// the stack, outermost pushed first. With only one length given, the outer elements stay null,
// which reads as 0.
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

// The dup before a putfield keeps a second reference for the getfield, since each of them consumes
// one. Offsets count bytes, with fields starting at 4 here; storing 0x01020304 there and reading
// one byte back gives 1, the high byte. Small types are cut on store and sign-extended on load, so
// 255 in a static byte returns -1. Any object counts as an instance of an interface, even one its
// class has no relation to. Null is an instance of nothing, yet passes checkcast and remains 0.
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

#undef BODY

// Instructions the engine does not support end the program with an
// assertion naming the byte after the opcode.
TEST(UnsupportedInstruction, EndsTheProgramWithAnAssertion) {
    // The last value, 0xCA or 202, lies beyond the highest opcode in the op enum, so an undefined
    // opcode is covered as well.
    for (std::uint8_t opcode : std::vector<std::uint8_t>{op::tableswitch, op::lookupswitch, op::anewarray, op::ladd, op::lcmp, op::ldc_w,
                                op::invokeinterface, op::wide, op::frem, std::uint8_t(0xCA)}) {
        // Each opcode gets its own program and engine, because the assertion ends the run.
        Program p;
        int f = p.image.addStatic(image::kInt);
        Code code;
        // The byte 0x21 is 33, and the expected 1033 is 1000 plus that byte. The instructions
        // after it would set the static to 1 if the engine carried on.
        code.op(opcode).u8(0x21).u8(0).iconst(1).putstatic(p.mainClass, f).op(op::return_);
        p.addMain(code);
        EngineHarness h;
        auto lines = EngineHarness::programLines(h.run(p.image));
        // Has to be an ASSERT, since the next line reads lines[0]. The opcode is cast to int so
        // that it prints as a number and not as a character.
        ASSERT_EQ(lines.size(), 1u) << int(opcode);
        EXPECT_EQ(lines[0], "Assertion violation: 1033") << int(opcode);
        // The static starts at 0, so 0 here means the store was not reached.
        EXPECT_EQ(h.staticInt(p.image, f), 0) << "went on after opcode " << int(opcode);
    }
}

// Unlike an unsupported opcode, a malformed constant record is reported without stopping the
// program, so a single run can collect both assertions.
TEST(ConstantAssertions, WrongTypesAndLengthsAreReportedAndExecutionGoesOn) {
    Program p;
    int f = p.image.addStatic(image::kInt);
    int value = p.image.addInt(5);
    int bad = p.image.addRawConstant(0, image::kLong, 4);  // ldc of a long constant: assertion 10
    (void)value;
    // The record declares 4 bytes, although addWide() still writes all eight bytes of value data
    // behind it.
    int shortWide = p.image.addWide(1, 2, 4);              // ldc2_w of length 4: assertion 16
    Code code;
    // The 9 is pushed ahead of the bad ldc, so the store shows what that ldc did to the stack: any
    // word it pushed would be stored in place of the 9.
    code.iconst(9).ldc(bad).putstatic(p.mainClass, f).ldc2(shortWide).op(op::pop2).op(op::return_);
    p.addMain(code);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // Comparing the whole list checks the order and the number of messages too, so an extra or
    // repeated assertion fails the test.
    EXPECT_EQ(lines, (std::vector<std::string>{"Assertion violation: 10", "Assertion violation: 16"}));
    EXPECT_EQ(h.staticInt(p.image, f), 9);  // nothing was pushed by the bad ldc
}

}  // namespace
}  // namespace vandu::testing
