// Method dispatch, frame and stack growth, class initialization.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

using namespace image;

// Each body returns a different constant, so the result tells which record each call reached. Only
// base holds id 200, so the first call has to climb; 201 stands in both classes, so there the
// subclass must win.
TEST(VirtualCall, SearchesTheReceiversClassThenItsSuperclasses) {
    Program p;
    int result = p.image.addStatic(kInt);
    int base = p.image.addClass(2);
    int sub = p.image.addClass(2, std::uint8_t(base));
    auto returns = [](int v) { Code c; c.iconst(v).op(op::ireturn); return c.bytes(); };
    p.image.addMethod(base, {200, 1, 2, 1, 0, returns(1), {}});
    p.image.addMethod(base, {201, 1, 2, 1, 0, returns(2), {}});
    p.image.addMethod(sub, {201, 1, 2, 1, 0, returns(3), {}});
    p.image.addMethod(sub, {201, 1, 2, 1, 0, returns(4), {}});  // same id, higher index: this one
    Code c;
    // 10 * sub.m200() + sub.m201(): 200 comes from the superclass, 201 from the last record.
    c.newObject(sub).invokevirtual(0, 200).iconst(10).op(op::imul)
        .newObject(sub).invokevirtual(0, 201).op(op::iadd).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    h.run(p.image);
    // 1 * 10 + 4. The superclass's 201 would give 12, the first of the two records in sub 13.
    EXPECT_EQ(h.staticInt(p.image, result), 14);
}

// The two throws are chained: the null receiver leads to npe, and that handler makes the second
// bad call itself. If either exception is missing or goes uncaught, main ends before the store of
// 6 and result stays 0.
TEST(VirtualCall, NullReceiverAndMissingMethodThrow) {
    Program p;
    int result = p.image.addStatic(kInt);
    int cls = p.image.addClass(2);
    Code c;
    c.mark("a").op(op::aconst_null).invokevirtual(0, 300).mark("aEnd").op(op::return_)
        .mark("npe").op(op::pop).newObject(cls).invokevirtual(0, 300).mark("bEnd").op(op::return_)
        .mark("nsm").op(op::pop).iconst(6).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c, 2, 4,
              {{c.at("a"), c.at("aEnd"), c.at("npe"), kNullPointerException},
               {c.at("npe"), c.at("bEnd"), c.at("nsm"), kNoSuchMethodError}});
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, result), 6);
}

TEST(StaticCall, ArgumentsArriveInOrderAndResultsReturn) {
    Program p;
    int result = p.image.addStatic(kInt);
    Code sub;  // (a, b, c) -> a * 100 + b * 10 + c
    // Each argument lands in a decimal digit of its own: 1, 2, 3 give 100 + 20 + 3 = 123, while a
    // reversed order would show as 321.
    sub.load(0).iconst(100).op(op::imul).load(1).iconst(10).op(op::imul).op(op::iadd).load(2).op(op::iadd).op(op::ireturn);
    int m = p.addStatic(sub, 100, 3, 3, 4);
    Code c;
    c.iconst(1).iconst(2).iconst(3).invokestatic(p.mainClass, m).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, result), 123);
}

// A callee that needs more operand words than the stack array has left makes
// the array grow (and move); the caller's locals survive the move.
TEST(StackGrowth, DeepOperandStacksAndRecursionKeepTheCallersValues) {
    // rec counts down from 30 and calls wide at the bottom, with main and 31 calls of rec still
    // open. That outgrows both the frame array and the stack array, which start at 4 frames and 10
    // words.
    Program p;
    int result = p.image.addStatic(kInt);
    Code wide;  // pushes 60 words, sums them
    for (int i = 1; i <= 60; ++i) wide.iconst(i);
    // Sixty words need 59 additions; the sum is 60 * 61 / 2 = 1830.
    for (int i = 1; i < 60; ++i) wide.op(op::iadd);
    wide.op(op::ireturn);
    int wideIndex = p.addStatic(wide, 100, 0, 0, 60);
    Code rec;  // rec(n) = n == 0 ? wide() : n + rec(n - 1)
    rec.load(0).branchTo(op::ifne, "more").invokestatic(p.mainClass, wideIndex).op(op::ireturn)
        .mark("more").load(0).load(0).iconst(1).op(op::isub).invokestatic(p.mainClass, 1).op(op::iadd).op(op::ireturn);
    int recIndex = p.addStatic(rec, 101, 1, 1, 4);
    // rec calls itself by the literal index 1, because its code is built before addStatic hands
    // out the index. It therefore has to be added right after wide.
    ASSERT_EQ(recIndex, 1);
    Code c;
    c.iconst(77).store(1).iconst(30).invokestatic(p.mainClass, recIndex)
        .load(1).iconst(1000).op(op::imul).op(op::iadd).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c, 2, 4);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    // 77 * 1000 from the local saved before the call, 30 + 29 + ... + 1 = 465 from the recursion
    // and 1830 from wide.
    EXPECT_EQ(h.staticInt(p.image, result), 77000 + 465 + 1830);
}

TEST(StackGrowth, EndlessRecursionThrowsTheStackOverflowError) {
    Program p;
    int result = p.image.addStatic(kInt);
    Code rec;
    // Index 0 is rec itself, as it is the first method added to the main class; main starts it by
    // the same index.
    rec.invokestatic(p.mainClass, 0).op(op::return_);
    p.addStatic(rec, 100, 0, 0, 2);
    Code c;
    c.mark("try").invokestatic(p.mainClass, 0).mark("end").op(op::return_)
        .mark("h").op(op::pop).iconst(7).putstatic(p.mainClass, result).op(op::return_);
    // rec has no handler, so the error unwinds the whole recursion before main catches it. The
    // range may end right behind the invoke, since main stands at that return address and the end
    // offset still counts as covered.
    p.addMain(c, 1, 2, {{c.at("try"), c.at("end"), c.at("h"), kStackOverflowError}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(h.staticInt(p.image, result), 7);
}

TEST(ClassInitialization, RunsTheInitializerOnceThenTheInstructionAgain) {
    Program p;
    int counter = p.image.addStatic(kInt);
    int seen = p.image.addStatic(kInt);
    int holder = p.image.addClass(2, 0, classrec::kFlagHasClinit);
    int plain = p.image.addClass(2);
    Code clinit;  // counter += 1; seen = 5 (a static of the main class)
    // Adding to the counter, instead of storing a constant, makes a repeated initializer visible
    // as 2.
    clinit.getstatic(p.mainClass, counter).iconst(1).op(op::iadd).putstatic(p.mainClass, counter)
        .iconst(5).putstatic(p.mainClass, seen).op(op::return_);
    p.image.addMethod(holder, {kSigClinit, 0, 2, 0, 0, clinit.bytes(), {}});
    Code c;
    // new holder twice (the initializer runs before the first only), then a
    // class without initializer.
    c.newObject(holder).op(op::pop).newObject(holder).op(op::pop).newObject(plain).op(op::pop).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, counter), 1);
    EXPECT_EQ(h.staticInt(p.image, seen), 5);
    EXPECT_TRUE(h.engine.image().classFlags(plain) & classrec::kFlagInitialized);

    // A second run starts with zeroed statics and uninitialized classes.
    h.engine.runEngine(EngineHarness::kBudget);
    // Resetting only the statics would leave 0 here, resetting only the class flags 2.
    EXPECT_EQ(h.staticInt(p.image, counter), 1);
}

TEST(ClassInitialization, EntryClassInitializerRunsBeforeTheEntryMethod) {
    Program p;
    int value = p.image.addStatic(kInt);
    // The main class already exists, so the flag goes straight into its record; the initializer is
    // then added like any static method, under the signature kSigClinit.
    p.image.classAt(p.mainClass).flags = classrec::kFlagHasClinit;
    Code clinit;
    clinit.iconst(3).putstatic(p.mainClass, value).op(op::return_);
    p.addStatic(clinit, kSigClinit, 0, 0, 2);
    Code c;
    c.getstatic(p.mainClass, value).iconst(10).op(op::imul).putstatic(p.mainClass, value).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    h.run(p.image);
    // 3 * 10. If the initializer ran after main, main would store 0 * 10 and the initializer would
    // leave 3.
    EXPECT_EQ(h.staticInt(p.image, value), 30);
}

// A synchronized method holds its receiver's monitor when called virtually,
// so notify inside it is legal; called through invokestatic it takes none.
TEST(SynchronizedMethods, OnlyVirtualCallsTakeTheMonitor) {
    Program p;
    int result = p.image.addStatic(kInt);
    int notify = p.native(kNativeNotify, 1);
    int cls = p.image.addClass(2);
    Code body;
    body.load(0).invokestatic(p.mainClass, notify).op(op::return_);
    p.image.addMethod(cls, {400, 1, 2, 1, methodrec::kFlagSynchronized, body.bytes(), {}});
    Code c;
    // The first call lies outside the try range, so an exception there would go uncaught and leave
    // result at 0. The second reaches the same body by its index 0 in cls; a 2 would mean that
    // notify did not throw without the monitor.
    c.newObject(cls).invokevirtual(0, 400)
        .iconst(1).putstatic(p.mainClass, result)
        .mark("try").newObject(cls).invokestatic(cls, 0).mark("end")
        .iconst(2).putstatic(p.mainClass, result).op(op::return_)
        .mark("h").op(op::pop).iconst(15).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c, 1, 4, {{c.at("try"), c.at("end"), c.at("h"), kIllegalMonitorStateException}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(h.staticInt(p.image, result), 15);
}

}  // namespace
}  // namespace vandu::testing
