// Throwing across frames, the handler ranges and the uncaught report.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

#include <functional>

namespace vandu::testing {
namespace {

using namespace image;

// main: 1 2 <call thrower> ... with a handler record for the call's return
// position; the callee divides by zero.
struct CatchInCaller {
    // Both offsets are relative to the return address of the call, so a test can place the
    // handler's range without knowing the byte positions.
    explicit CatchInCaller(std::uint16_t startOffset, std::uint16_t endOffset) {
        result = p.image.addStatic(kInt);
        Code thrower;
        thrower.iconst(1).iconst(0).op(op::idiv).op(op::ireturn);
        int t = p.addStatic(thrower, 100, 0, 0, 2);
        Code c;
        // The result tells the paths apart: 1 if the call returned normally, 10 if the handler
        // ran, and 0 if the thread ended before either. The three pops clear the call's result and
        // the 2 and 1 beneath it.
        c.iconst(1).iconst(2).mark("call").invokestatic(p.mainClass, t).mark("after")
            .op(op::pop).op(op::pop).op(op::pop).iconst(1).putstatic(p.mainClass, result).op(op::return_)
            .mark("h").store(1).iconst(10).putstatic(p.mainClass, result).op(op::return_);
        // The positions are read back from the marks once the code is laid out, because the
        // handler record needs real byte offsets.
        callAt = c.at("call");
        returnAt = c.at("after");
        p.addMain(c, 2, 6, {{std::uint16_t(returnAt + startOffset), std::uint16_t(returnAt + endOffset), c.at("h"), 3}});
    }
    Program p;
    int result;
    std::uint16_t callAt, returnAt;
};

TEST(Exceptions, AHandlerWhoseRangeEndsAtTheReturnAddressCatches) {
    // The range starts and ends at the return address, so it catches only if its end counts as
    // inside. The caller's position during the call is that address, not the start of the invoke.
    CatchInCaller program(0, 0);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(program.p.image));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(h.staticInt(program.p.image, program.result), 10);
}

TEST(Exceptions, ARangeThatEndsBeforeTheReturnAddressDoesNotCatch) {
    // The casts wrap around in 16 bits, and adding the return address wraps them back, giving a
    // range from three bytes to one byte before it.
    CatchInCaller program(std::uint16_t(-3), std::uint16_t(-1));  // covers the invoke's own bytes only
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(program.p.image));
    // Zero means that neither the normal path nor the handler wrote the field.
    EXPECT_EQ(h.staticInt(program.p.image, program.result), 0);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "*** UNCAUGHT EXCEPTION/ERROR: ");
}

TEST(Exceptions, TheHandlerStartsWithAnOperandStackHoldingOnlyTheException) {
    Program p;
    int result = p.image.addStatic(kInt);
    Code c;
    // Three words on the stack, then a throw. In the handler, once the
    // exception is popped, the word below is the last local (7), not a 3.
    c.iconst(7).store(0).iconst(1).iconst(2).iconst(3).mark("t").op(op::aconst_null).op(op::athrow).mark("tEnd")
        .mark("h").op(op::pop).putstatic(p.mainClass, result).op(op::return_);
    // The range takes in the push of null as well as the throw. Throwing null raises a
    // NullPointerException, which is the class this record names.
    p.addMain(c, 1, 6, {{c.at("t"), c.at("tEnd"), c.at("h"), kNullPointerException}});
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, result), 7);
}

TEST(Exceptions, TheUncaughtReportNamesClassThreadMethodsAndOffset) {
    Program p;
    Code thrower;  // iconst_1 iconst_0 idiv: thrown after the opcode at 2
    thrower.iconst(1).iconst(0).op(op::idiv).op(op::ireturn);
    int t = p.addStatic(thrower, 321, 0, 0, 2);
    Code middle;
    // This method only passes the call on, so that the throwing method and the root are two frames
    // apart.
    middle.invokestatic(p.mainClass, t).op(op::ireturn);
    int mid = p.addStatic(middle, 654, 0, 0, 2);
    Code c;
    c.invokestatic(p.mainClass, mid).op(op::pop).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // The report names the innermost method, 321, and the root, 0; the 654 in between is left out.
    // The whole list is compared, so a further line would fail the test.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "*** UNCAUGHT EXCEPTION/ERROR: ",
                         "--  Exception class   : 10",
                         "--  Thread            : 1",
                         "--  Method signature  : 321",
                         "--  Root method sig.  : 0",
                         "--  Bytecode offset   : 3",
                     }));
}

// Running out of memory is what a program without a garbage collector most
// often meets: its report says so in plain words; other errors' do not.
TEST(Exceptions, TheReportOfRunningOutOfMemorySaysThereIsNoGarbageCollector) {
    const std::string advice =
        "out of memory: the brick has no garbage collector; build text outside the loop or reuse a StringBuffer";
    struct Case {
        const char* name;
        std::function<void(Program&, Code&)> body;
        int exceptionClass;
        bool advised;
    };
    const Case cases[] = {
        {"heap_full", [](Program& p, Code& c) {
             // The loop has no exit and drops each object at once. As nothing is reclaimed, the
             // heap runs out, and that must happen within the harness's instruction budget for a
             // report to appear.
             const int cls = p.image.addClass(100);
             c.mark("fill").newObject(cls).op(op::pop).branchTo(op::goto_, "fill");
         }, kOutOfMemoryError, true},
        {"array_too_long", [](Program&, Code& c) { c.iconst(600).newarray(kInt).op(op::pop); }, kOutOfMemoryError, true},
        {"null_pointer", [](Program&, Code& c) { c.op(op::aconst_null).op(op::athrow); }, kNullPointerException, false},
        {"division_by_zero", [](Program&, Code& c) { c.iconst(1).iconst(0).op(op::idiv).op(op::pop); },
         kArithmeticException, false},
    };
    for (const Case& k : cases) {
        Program p;
        Code c;
        // Each case writes only its failing code; the return added afterwards closes the method
        // and is not reached when the throw works.
        k.body(p, c);
        c.op(op::return_);
        p.addMain(c);
        EngineHarness h;
        auto lines = EngineHarness::programLines(h.run(p.image));
        // At least six lines and not exactly six, because the advice comes on top of the usual
        // report. The assertion also guards the access to the second line below.
        ASSERT_GE(lines.size(), 6u) << k.name;
        EXPECT_EQ(lines[1], "--  Exception class   : " + std::to_string(k.exceptionClass)) << k.name;
        EXPECT_EQ(EngineHarness::contains(lines, advice), k.advised) << k.name;
    }
}

TEST(Exceptions, AnUncaughtThreadDeathEndsItsThreadSilently) {
    Program p;
    int after = p.image.addStatic(kInt);
    Code c;
    // The store after the throw is there to prove that the thread stopped: the field must stay 0.
    c.newObject(kThreadDeath).op(op::athrow).iconst(1).putstatic(p.mainClass, after).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    auto lines = h.run(p.image);
    EXPECT_TRUE(EngineHarness::programLines(lines).empty());
    // This looks through the full log, because programLines drops the engine's own lines. It shows
    // that the run ended normally and did not just use up its budget.
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    EXPECT_EQ(h.staticInt(p.image, after), 0);
}

TEST(Exceptions, LeavingASynchronizedMethodByAnExceptionReleasesItsMonitor) {
    Program p;
    int result = p.image.addStatic(kInt);
    int lock = p.image.addStatic(kReference);
    int notify = p.native(kNativeNotify, 1);
    int cls = p.image.addClass(2);
    Code body;  // synchronized: throws
    body.op(op::aconst_null).op(op::athrow);
    p.image.addMethod(cls, {500, 1, 2, 1, methodrec::kFlagSynchronized, body.bytes(), {}});
    Code c;
    // The call takes the object's monitor and leaves by an exception caught here in main, on the
    // same thread. Were the monitor still held, notify would succeed and the field would stay 0;
    // only its IllegalMonitorStateException leads to the 15.
    c.newObject(cls).putstatic(p.mainClass, lock)
        .mark("t").getstatic(p.mainClass, lock).invokevirtual(0, 500).mark("tEnd").op(op::return_)
        .mark("h").op(op::pop)
        // The monitor is free again: notify without owning it must throw.
        .mark("n").getstatic(p.mainClass, lock).invokestatic(p.mainClass, notify).mark("nEnd").op(op::return_)
        .mark("h2").op(op::pop).iconst(15).putstatic(p.mainClass, result).op(op::return_);
    // Two separate ranges, each naming its own exception, so the first throw cannot reach the
    // handler that stores the result.
    p.addMain(c, 1, 4,
              {{c.at("t"), c.at("tEnd"), c.at("h"), kNullPointerException},
               {c.at("n"), c.at("nEnd"), c.at("h2"), kIllegalMonitorStateException}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(h.staticInt(p.image, result), 15);
}

}  // namespace
}  // namespace vandu::testing
