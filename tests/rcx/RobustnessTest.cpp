// Programs that forge references, corrupt their own heap or leave their code
// and stack get an assertion line and end; they never reach memory outside
// the engine's buffers (the sanitizer builds check that part).

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vandu::testing {
namespace {

using namespace image;

struct Abuse {
    const char* name;
    std::function<void(Code&, Program&)> body;
    int guard;  // the assertion code the program ends with
};

std::ostream& operator<<(std::ostream& out, const Abuse& a) { return out << a.name; }

class Robustness : public ::testing::TestWithParam<Abuse> {};

TEST_P(Robustness, EndsTheProgramWithAnAssertion) {
    const Abuse& a = GetParam();
    Program p;
    int after = p.image.addStatic(kInt);
    Code c;
    a.body(c, p);
    c.iconst(1).putstatic(p.mainClass, after).op(op::return_);
    p.addMain(c, 2, 4);
    EngineHarness h;
    auto lines = h.run(p.image);
    auto program = EngineHarness::programLines(lines);
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), "Assertion violation: " + std::to_string(a.guard));
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    EXPECT_EQ(h.staticInt(p.image, after), 0);
}

int forge(Program& p) { return p.native(kNativeIntToReference, 1); }

#define BODY [](Code & c, [[maybe_unused]] Program & p)

INSTANTIATE_TEST_SUITE_P(Forgery, Robustness, ::testing::Values(
    Abuse{"getfield_through_a_forged_reference", BODY {
        c.ldc(p.image.addInt(0x3FFE)).invokestatic(p.mainClass, forge(p)).getfield(kInt, 0xFF0);
    }, kGuardReference},
    Abuse{"array_store_through_an_object", BODY {
        int cls = p.image.addClass(4);
        c.newObject(cls).iconst(0).iconst(1).op(op::iastore);
    }, kGuardReference},
    Abuse{"reference_past_the_heap", BODY {
        c.ldc(p.image.addInt(0x7FFFFFF0)).invokestatic(p.mainClass, forge(p)).op(op::arraylength);
    }, kGuardReference},
    Abuse{"field_past_its_object", BODY {
        int cls = p.image.addClass(3);
        c.newObject(cls).iconst(1).putfield(kInt, 8);
    }, kGuardReference},
    Abuse{"wide_access_to_a_byte_array", BODY {
        c.iconst(1).newarray(kByte).iconst(0).op(op::laload);
    }, kGuardReference},
    Abuse{"starting_a_non_thread", BODY {
        int start = p.native(kNativeStart, 1);
        c.newObject(p.image.addClass(2)).invokestatic(p.mainClass, start);
    }, kGuardThread},
    Abuse{"corrupting_the_own_frame_array", BODY {
        int current = p.native(kNativeCurrentThread, 0);
        Code callee;
        callee.op(op::return_);
        int m = p.addStatic(callee, 100, 0, 0, 1);
        c.invokestatic(p.mainClass, current).ldc(p.image.addInt(0x0BADF00D)).putfield(kInt, threadrec::kFrameArray)
            .invokestatic(p.mainClass, m);
    }, kGuardThread},
    Abuse{"overwriting_heap_headers_then_allocating", BODY {
        // The infrared receive writes 0xFF bytes (nothing is queued) over the
        // header of the first block; the allocator's walk then fails.
        int receive = p.native(kNativeCallRomReceive, 5);
        c.ldc(p.image.addInt(0x33B0)).iconst(4).iconst(2).iconst(0).iconst(8).invokestatic(p.mainClass, receive)
            .ldc(p.image.addInt(300)).newarray(kInt).op(op::pop);
    }, kGuardHeap}
));

INSTANTIATE_TEST_SUITE_P(ControlFlow, Robustness, ::testing::Values(
    Abuse{"branch_outside_the_image", BODY { c.op(op::goto_).u16(0x7FFF); }, kGuardCode},
    Abuse{"branch_before_the_image", BODY { c.op(op::goto_).u16(0x8000); }, kGuardCode},
    Abuse{"ret_to_a_forged_address", BODY { c.ldc(p.image.addInt(0x100000)).store(1).op1(op::ret, 1); }, kGuardCode}
));

INSTANTIATE_TEST_SUITE_P(Stack, Robustness, ::testing::Values(
    Abuse{"pop_below_the_stack_array", BODY { for (int i = 0; i < 4; ++i) c.op(op::pop); }, kGuardStack},
    Abuse{"push_past_the_declared_depth", BODY { for (int i = 0; i < 40; ++i) c.iconst(1); }, kGuardStack},
    Abuse{"local_past_the_stack_array", BODY { c.load(200); }, kGuardStack},
    Abuse{"call_with_missing_arguments", BODY {
        Code callee;
        callee.op(op::return_);
        int m = p.addStatic(callee, 100, 9, 9, 1);
        c.invokestatic(p.mainClass, m);
    }, kGuardStack},
    Abuse{"static_field_index_past_the_table", BODY { c.getstatic(p.mainClass, 200); }, kGuardStatic},
    Abuse{"constant_index_past_the_file", BODY { c.ldc2(0x7000); }, kGuardStatic},
    Abuse{"class_index_past_the_table", BODY { c.newObject(250); }, kGuardClass}
));

#undef BODY

// The last byte of an image is its entry class (17, sipush); executing it
// reads its operand from the padding after the file, and the next fetch, past
// the end of the image, stops the program with the code guard.
TEST(RobustnessAtTheEnd, RunningOffTheEndOfTheImageStops) {
    Program p;
    auto code = [](std::int32_t offset) {
        Code c;
        c.op(op::goto_).u16(std::uint16_t(offset));
        return c;
    };
    p.addMain(code(0));
    ImageBuilder::Layout layout = p.image.layout();
    std::int32_t offset = std::int32_t(layout.entryTable) - std::int32_t(layout.codeOffsets[std::size_t(p.mainClass)][0]);
    p.image.classAt(p.mainClass).methods[0].code = code(offset).bytes();
    ASSERT_EQ(p.image.build()[layout.entryTable], op::sipush);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(lines, std::vector<std::string>{"Assertion violation: " + std::to_string(kGuardCode)});
}

}  // namespace
}  // namespace vandu::testing

namespace vandu::testing {
namespace {

// Found by fuzzing: many threads blocked on a monitor whose owner sleeps.
// The scheduler's owner searches count against a bounded run's budget, which
// never wraps around, so the run ends.
TEST(BoundedRuns, EndEvenWhenEveryThreadIsBlockedBehindASleeper) {
    Program p;
    const int m = p.mainClass;
    int start = p.native(kNativeStart, 1);
    int sleep = p.native(kNativeSleep, 2);
    int lock = p.image.addStatic(kReference);
    int lockClass = p.image.addClass(2);
    int worker = p.image.addClass(threadrec::kMinInstanceWords, kThreadClass);
    Code run;
    run.getstatic(m, lock).op(op::monitorenter).op(op::return_);
    p.image.addMethod(worker, {kSigRun, 1, 2, 1, 0, run.bytes(), {}});
    Code c;
    c.newObject(lockClass).putstatic(m, lock).getstatic(m, lock).op(op::monitorenter).iconst(0).store(1)
        .mark("loop").newObject(worker).op(op::dup).iconst(5).putfield(kByte, threadrec::kPriority)
        .invokestatic(m, start).op(op::iinc).u8(1).u8(1).load(1).iconst(100).branchTo(op::if_icmplt, "loop")
        .iconst(0).ldc(p.image.addInt(600000)).invokestatic(m, sleep).op(op::return_);
    p.addMain(c, 2, 4);
    EngineHarness h;
    auto lines = h.run(p.image, 20000);
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    EXPECT_TRUE(EngineHarness::programLines(lines).empty());
}

}  // namespace
}  // namespace vandu::testing

namespace vandu::testing {
namespace {

// Found by fuzzing: a program whose instructions ran, one after the other,
// past the end of the image and its padding. It got there by a static store
// into a method record that lies under its static area (the record's code
// offset became part of a reference), so the image is now refused at load;
// running off the end stays covered above.
const std::uint8_t kWalksOffTheEnd[] = {
  0xf6, 0xca, 0x7e, 0x01, 0x86, 0x01, 0x0a, 0x01, 0x04, 0x00, 0x00, 0x00,
  0x92, 0x01, 0x00, 0x13, 0x02, 0x00, 0xd8, 0x00, 0x20, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x10, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x04, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
  0x95, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xd8, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x03, 0x02, 0xfe, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
  0x02, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,
  0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
  0x02, 0x00, 0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,
  0xd8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0xd8, 0x00, 0x00, 0x00,
  0x00, 0x06, 0x00, 0x00, 0x02, 0x00, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x10, 0x00, 0x20, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
  0x08, 0x00, 0x2c, 0x01, 0x2c, 0x01, 0x01, 0x04, 0x01, 0x00, 0x01, 0x00,
  0x06, 0x00, 0x2c, 0x01, 0x2c, 0x01, 0x01, 0x04, 0x01, 0x00, 0x01, 0x00,
  0x04, 0x00, 0x2c, 0x01, 0x2c, 0x01, 0x01, 0x04, 0x01, 0x00, 0x01, 0x00,
  0x0a, 0x00, 0x2c, 0x01, 0x2c, 0x01, 0x02, 0x04, 0x02, 0x00, 0x01, 0x00,
  0x64, 0x00, 0x2c, 0x01, 0x2c, 0x01, 0x02, 0x04, 0x01, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x63, 0x01, 0x63, 0x01, 0x01, 0x04, 0x01, 0x00, 0x00, 0x00,
  0x01, 0x00, 0x79, 0x01, 0x79, 0x01, 0x01, 0x02, 0x01, 0x00, 0x00, 0x00,
  0x03, 0x37, 0x01, 0x15, 0x01, 0x12, 0x00, 0xa2, 0x00, 0x2f, 0xb2, 0x11,
  0x00, 0xc2, 0xb2, 0x11, 0x01, 0x15, 0x00, 0x9f, 0x00, 0x0c, 0xb2, 0x11,
  0x00, 0xb8, 0x11, 0x01, 0xa7, 0xff, 0xf2, 0x15, 0x00, 0x04, 0x82, 0xb3,
  0x11, 0x01, 0xb2, 0x11, 0x00, 0xb8, 0x11, 0x02, 0xb2, 0x11, 0x00, 0xc3,
  0x84, 0x01, 0x01, 0xa7, 0xff, 0xd0, 0xb1, 0xbb, 0x00, 0x12, 0xb3, 0x11,
  0x00, 0xbb, 0x00, 0x13, 0x59, 0x08, 0xb5, 0x80, 0x1c, 0xb8, 0x11, 0x00,
  0x03, 0xb8, 0x11, 0x04, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x0a, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x04, 0xa0, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11
};

TEST(RobustnessAtTheEnd, AnImageThatRewritesAMethodRecordToWalkPastTheEndIsRefused) {
    Emulator emulator;
    Engine engine(emulator);
    EXPECT_EQ(engine.openImage(std::vector<std::uint8_t>(std::begin(kWalksOffTheEnd), std::end(kWalksOffTheEnd)),
                               "walks-off.emu"),
              EmulatorState::LoadFailed);
    EXPECT_EQ(emulator.takeLogLines().back(), "Fatal: bad image: class 17: static area overlaps the method table");
    EXPECT_EQ(engine.runEngine(50000), -1);
}

}  // namespace
}  // namespace vandu::testing
