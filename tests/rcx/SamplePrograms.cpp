/*
 * Assembles bytecode programs by chaining calls on Code buffers and returns each one as an
 * ImageBuilder, so the caller decides when to build or run it. The loops share one shape: a
 * counter local is tested against the limit at the top, so a limit of zero or less skips the body.
 * In the entry methods local 0 holds the argument, which is why their own locals start at 1. Marks
 * have to be set before at() reads them, and a method's code has to be complete before it is
 * added, because bytes() is taken at that point.
 */
#include "tests/rcx/SamplePrograms.h"

#include "tests/rcx/Program.h"

namespace vandu::testing::samples {

using namespace image;

// Local 1 counts and local 2 accumulates (local2 + i) ^ 3, which is stored in static 0 at the end.
// The first three rounds give 3, 7 and 10.
ImageBuilder arithmeticLoop(std::int32_t rounds) {
    Program p;
    int result = p.image.addStatic(kInt);
    Code c;
    c.iconst(0).store(1).iconst(0).store(2)
        .mark("loop").load(1).ldc(p.image.addInt(rounds)).branchTo(op::if_icmpge, "done")
        .load(2).load(1).op(op::iadd).iconst(3).op(op::ixor).store(2)
        .op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop")
        .mark("done").load(2).putstatic(p.mainClass, result).op(op::return_);
    p.addMain(c, 3, 4);
    return p.image;
}

// Round i adds i to element i & 63, so the index stays within 0 to 63 for any count. dup2 copies
// the array and index pair: iaload uses up one pair and iastore needs the other. Round 70, for
// example, adds 70 to element 6, which round 6 left at 6, giving 76.
ImageBuilder arrayWork(std::int32_t rounds) {
    Program p;
    Code c;
    c.iconst(64).newarray(kInt).store(2).iconst(0).store(1)
        .mark("loop").load(1).ldc(p.image.addInt(rounds)).branchTo(op::if_icmpge, "done")
        .load(2).load(1).iconst(63).op(op::iand).op(op::dup2).op(op::iaload).load(1).op(op::iadd).op(op::iastore)
        .op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop")
        .mark("done").op(op::return_);
    p.addMain(c, 3, 6);
    return p.image;
}

// The running sum and the counter are pushed in that order and become locals 0 and 1 of the
// callee. Its result replaces the sum in local 2, so the stack is empty again at each jump back.
ImageBuilder methodCalls(std::int32_t rounds) {
    Program p;
    Code add;
    add.load(0).load(1).op(op::iadd).op(op::ireturn);
    int addIndex = p.addStatic(add, 100, 2, 2, 2);
    Code c;
    c.iconst(0).store(1).iconst(0).store(2)
        .mark("loop").load(1).ldc(p.image.addInt(rounds)).branchTo(op::if_icmpge, "done")
        .load(2).load(1).invokestatic(p.mainClass, addIndex).store(2)
        .op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop")
        .mark("done").op(op::return_);
    p.addMain(c, 3, 4);
    return p.image;
}

// An instance of 4 two-byte words is 8 bytes, so the int at offset 4 just fits. dup keeps a second
// reference for store(2) after putfield has used the first; each store drops the reference to the
// previous object.
ImageBuilder allocation(std::int32_t count) {
    Program p;
    int object = p.image.addClass(4);
    Code c;
    c.iconst(0).store(1)
        .mark("loop").load(1).ldc(p.image.addInt(count)).branchTo(op::if_icmpge, "done")
        .newObject(object).op(op::dup).load(1).putfield(kInt, 4).store(2)
        .op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop")
        .mark("done").op(op::return_);
    p.addMain(c, 3, 4);
    return p.image;
}

namespace {
struct ThreadNatives {
    int start, wait, notify, sleep;
};
// Registers all four natives on the entry class, whichever of them the program calls. The braces
// evaluate left to right, so the order here must match the field order of ThreadNatives.
ThreadNatives addThreadNatives(Program& p) {
    return {p.native(kNativeStart, 1), p.native(kNativeWait, 1), p.native(kNativeNotify, 1),
            p.native(kNativeSleep, 2)};
}
}  // namespace

// The entry thread plays as 0 and the worker as 1. The turn static starts at 0, so the entry
// thread moves first, and since both play the same number of rounds, neither is left waiting for a
// partner that has ended.
ImageBuilder monitorPingPong(std::int32_t rounds) {
    Program p;
    ThreadNatives n = addThreadNatives(p);
    int lock = p.image.addStatic(kReference);
    int turn = p.image.addStatic(kInt);
    int lockClass = p.image.addClass(2);
    int worker = p.image.addClass(threadrec::kMinInstanceWords, kThreadClass);
    const int m = p.mainClass;

    Code ping;  // ping(me): rounds times, wait for my turn, then hand it over
    // The turn is tested again after each wait, so waking up alone never lets a thread go on. Xor
    // with 1 passes the turn (0 becomes 1, 1 becomes 0), and both that store and the notify happen
    // while the monitor is held.
    ping.iconst(0).store(1)
        .mark("loop").load(1).ldc(p.image.addInt(rounds)).branchTo(op::if_icmpge, "end")
        .getstatic(m, lock).op(op::monitorenter)
        .mark("wait").getstatic(m, turn).load(0).branchTo(op::if_icmpeq, "go")
        .getstatic(m, lock).invokestatic(m, n.wait).branchTo(op::goto_, "wait")
        .mark("go").load(0).iconst(1).op(op::ixor).putstatic(m, turn)
        .getstatic(m, lock).invokestatic(m, n.notify)
        .getstatic(m, lock).op(op::monitorexit)
        .op(op::iinc).u8(1).u8(1).branchTo(op::goto_, "loop")
        .mark("end").op(op::return_);
    int pingIndex = p.addStatic(ping, 100, 1, 2, 4);

    Code run;
    run.iconst(1).invokestatic(m, pingIndex).op(op::return_);
    p.image.addMethod(worker, {kSigRun, 1, 2, 1, 0, run.bytes(), {}});

    // The lock must be in its static before start, because the worker reads it as soon as it runs.
    // dup provides one worker reference for the priority store and one for start.
    Code c;
    c.newObject(lockClass).putstatic(m, lock)
        .newObject(worker).op(op::dup).iconst(5).putfield(kByte, threadrec::kPriority).invokestatic(m, n.start)
        .iconst(0).invokestatic(m, pingIndex).op(op::return_);
    p.addMain(c, 1, 4);
    return p.image;
}

// Both threads run the same nap method, each counting in local 0 of its own frame. The sleep time
// is a long passed as two words, high word first, hence the constant 0 before ms and the two
// parameters of the native; a negative ms would not be sign-extended.
ImageBuilder sleepers(std::int32_t rounds, std::int32_t ms) {
    Program p;
    ThreadNatives n = addThreadNatives(p);
    int worker = p.image.addClass(threadrec::kMinInstanceWords, kThreadClass);
    const int m = p.mainClass;
    Code nap;  // rounds times sleep(ms)
    nap.iconst(0).store(0)
        .mark("loop").load(0).ldc(p.image.addInt(rounds)).branchTo(op::if_icmpge, "end")
        .iconst(0).ldc(p.image.addInt(ms)).invokestatic(m, n.sleep)
        .op(op::iinc).u8(0).u8(1).branchTo(op::goto_, "loop")
        .mark("end").op(op::return_);
    int napIndex = p.addStatic(nap, 101, 0, 1, 4);
    Code run;
    run.invokestatic(m, napIndex).op(op::return_);
    p.image.addMethod(worker, {kSigRun, 1, 2, 1, 0, run.bytes(), {}});
    Code c;
    c.newObject(worker).op(op::dup).iconst(5).putfield(kByte, threadrec::kPriority).invokestatic(m, n.start)
        .invokestatic(m, napIndex).op(op::return_);
    p.addMain(c, 1, 4);
    return p.image;
}

ImageBuilder mixedFeatures() {
    Program p;
    const int m = p.mainClass;
    int rom = p.native(kNativeCallRom, 4);
    int readSensor = p.native(kNativeReadSensor, 2);
    int result = p.image.addStatic(kInt);
    Code thrower;  // throws an arithmetic exception from a callee
    // Nothing in this method covers the division by zero, so the exception has to unwind into the
    // caller's frame.
    thrower.iconst(1).iconst(0).op(op::idiv).op(op::ireturn);
    int throwerIndex = p.addStatic(thrower, 102, 0, 0, 2);
    Code c;
    // Local 1 receives 5, the length of the string's character array. The result static would get
    // that 5 if the call returned normally; the handler discards the exception reference and
    // stores -1 instead, so the value shows which path ran.
    c.ldc(p.image.addString("hello")).getfield(kReference, 4).op(op::arraylength).store(1)
        .ldc(p.image.addInt(0x1ABA)).iconst(0).iconst(0).iconst(0).invokestatic(m, rom)
        .iconst(0).iconst(0).invokestatic(m, readSensor).op(op::pop)
        .mark("try").invokestatic(m, throwerIndex).op(op::pop).mark("tryEnd")
        .load(1).putstatic(m, result).op(op::return_)
        .mark("handler").op(op::pop).iconst(-1).putstatic(m, result).op(op::return_);
    p.addMain(c, 2, 6, {{c.at("try"), c.at("tryEnd"), c.at("handler"), kArithmeticException}});
    return p.image;
}

}  // namespace vandu::testing::samples
