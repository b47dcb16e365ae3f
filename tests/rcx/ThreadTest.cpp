// Scheduling, priorities, monitors, wait and notify, sleep, interrupt and
// daemon threads, observed through the statics the threads write.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

using namespace image;

// Builds small multi-threaded bytecode programs, runs them in the engine and checks what their
// threads left behind. A test adds thread classes and a main method to a ThreadProgram, using the
// native method indices its constructor registered, then hands the image to an EngineHarness. The
// threads report through static fields, which the test reads after the run, along with the log
// lines or the number of instructions executed. Marks and handler offsets come from the emitted
// Code, so code is written before its handlers are listed. Many expected values depend on
// priorities and on a time slice of 140 instructions.
struct ThreadProgram : Program {
    ThreadProgram() {
        // The second argument is the number of argument words: a receiver counts as one and a long
        // as two. So sleep(long) takes 2, and a timed wait takes 3, the object and then the long.
        start = native(kNativeStart, 1);
        sleep = native(kNativeSleep, 2);
        wait = native(kNativeWait, 1);
        waitTimeout = native(kNativeWaitTimeout, 3);
        notify = native(kNativeNotify, 1);
        notifyAll = native(kNativeNotifyAll, 1);
        interrupt = native(kNativeInterrupt, 1);
        setDaemon = native(kNativeSetDaemon, 2);
        setPriority = native(kNativeSetPriority, 2);
        time = native(kNativeCurrentTimeMillis, 0);
        // Instances of this class serve only as monitors.
        lockClass = image.addClass(2);
    }
    // A thread class whose body is `run` (receiver in local 0).
    int addThread(const Code& run, std::uint8_t locals = 2, std::vector<ImageBuilder::Handler> handlers = {}) {
        // The instance must hold at least the words of the engine's thread record, because fields
        // such as the priority are written at fixed offsets into it.
        int cls = image.addClass(threadrec::kMinInstanceWords, kThreadClass);
        // The receiver is the one parameter and takes local 0, so a body that uses local 1 needs
        // at least two locals. The operand stack is fixed at 8 words.
        image.addMethod(cls, {kSigRun, locals, 8, 1, 0, run.bytes(), std::move(handlers)});
        return cls;
    }
    // Leaves a new thread object of class `cls` with priority `priority` on the stack.
    Code& newThread(Code& c, int cls, int priority) {
        // putfield consumes a reference, so the dup leaves one for the caller to start or store.
        return c.newObject(cls).op(op::dup).iconst(priority).putfield(kByte, threadrec::kPriority);
    }
    // The long argument goes on the stack high word first, so a zero is pushed before the
    // milliseconds. This holds for non-negative values; a negative long needs -1 as its high word.
    Code& sleepMs(Code& c, int ms) { return c.iconst(0).iconst(ms).invokestatic(mainClass, sleep); }

    // Method indices within mainClass, to be passed to invokestatic together with that class.
    int start, sleep, wait, waitTimeout, notify, notifyAll, interrupt, setDaemon, setPriority, time;
    int lockClass;
};

// Two threads of priority 5 that note every change of the thread running.
TEST(Scheduling, EqualPrioritiesAlternateEvery140Instructions) {
    ThreadProgram p;
    const int m = p.mainClass;
    // Starts at 0, which is neither thread's number, so the first thread to run counts as a change
    // too.
    int last = p.image.addStatic(kInt);
    int switches = p.image.addStatic(kInt);
    Code loop;  // loop(me): 3000 rounds noting changes of `last`
    // A round without a change takes 7 instructions, so two threads of 3000 rounds execute about
    // 42000, or some 300 slices of 140. Noting a change adds 6 more.
    loop.iconst(0).store(1)
        .mark("loop").getstatic(m, last).load(0).branchTo(op::if_icmpeq, "same")
        .load(0).putstatic(m, last).getstatic(m, switches).iconst(1).op(op::iadd).putstatic(m, switches)
        .mark("same").op(op::iinc).u8(1).u8(1).load(1).ldc(p.image.addInt(3000)).branchTo(op::if_icmplt, "loop")
        .op(op::return_);
    // The argument arrives in local 0 and the round counter is local 1, hence one parameter and
    // two locals.
    int loopIndex = p.addStatic(loop, 100, 1, 2, 4);
    Code run;
    // The worker passes 2 and main passes 1, so each recognises its own number in `last`.
    run.iconst(2).invokestatic(m, loopIndex).op(op::return_);
    int worker = p.addThread(run);
    Code c;
    p.newThread(c, worker, 5).invokestatic(m, p.start).iconst(1).invokestatic(m, loopIndex).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    h.run(p.image);
    // With strict alternation each slice brings one change of thread, so the two counts agree
    // except for a few slices around the start and the end.
    const double slices = double(h.machine().executed()) / 140.0;
    EXPECT_NEAR(h.staticInt(p.image, switches), slices, 3.0);
    EXPECT_GT(h.staticInt(p.image, switches), 100);
}

// If main got a turn before the thread ended, it would leave its spin with a partial count, and
// `seen` would be below 500.
TEST(Scheduling, AHigherPriorityThreadKeepsTheProcessorUntilItEnds) {
    ThreadProgram p;
    const int m = p.mainClass;
    int counter = p.image.addStatic(kInt);
    int seen = p.image.addStatic(kInt);
    Code run;  // 500 rounds of counter++, far more than one slice
    // Each round takes 8 instructions, so the loop needs about 4000, or more than 28 slices.
    run.iconst(0).store(1).mark("loop").getstatic(m, counter).iconst(1).op(op::iadd).putstatic(m, counter)
        .op(op::iinc).u8(1).u8(1).load(1).ldc(p.image.addInt(500)).branchTo(op::if_icmplt, "loop").op(op::return_);
    int high = p.addThread(run);
    Code c;
    // Start the thread, then look at the counter as soon as main runs again.
    p.newThread(c, high, 6).invokestatic(m, p.start)
        .iconst(0).store(1).mark("spin").op(op::iinc).u8(1).u8(1).getstatic(m, counter).branchTo(op::ifeq, "spin")
        .getstatic(m, counter).putstatic(m, seen).op(op::return_);
    // Local 0 holds main's argument and local 1 the spin counter.
    p.addMain(c, 2);
    EngineHarness h;
    h.run(p.image);
    EXPECT_EQ(h.staticInt(p.image, seen), 500);
}

// Main (priority 5) holds a monitor that a priority-10 thread wants; a busy
// priority-7 thread must not run before main has let the monitor go.
TEST(Monitors, ABlockedThreadLetsTheLowerPriorityOwnerRunInItsPlace) {
    ThreadProgram p;
    const int m = p.mainClass;
    int lock = p.image.addStatic(kReference);
    int busyRan = p.image.addStatic(kInt);
    int seenByMain = p.image.addStatic(kInt);
    int highGot = p.image.addStatic(kInt);
    Code busy;
    // The flag is set in the first round, so even a single turn of this thread shows in busyRan.
    busy.iconst(0).store(1).mark("loop").iconst(1).putstatic(m, busyRan)
        .op(op::iinc).u8(1).u8(1).load(1).iconst(100).branchTo(op::if_icmplt, "loop").op(op::return_);
    int busyClass = p.addThread(busy);
    Code high;
    high.getstatic(m, lock).op(op::monitorenter).iconst(1).putstatic(m, highGot)
        .getstatic(m, lock).op(op::monitorexit).op(op::return_);
    int highClass = p.addThread(high);
    Code c;
    // Main takes the monitor before it starts either thread, so the priority-10 thread is certain
    // to block on it.
    c.newObject(p.lockClass).putstatic(m, lock).getstatic(m, lock).op(op::monitorenter);
    // Main gets through both starts in about 14 instructions, well inside its first slice. The
    // busy thread therefore has no turn before the priority-10 thread is ready as well.
    p.newThread(c, busyClass, 7).invokestatic(m, p.start);
    p.newThread(c, highClass, 10).invokestatic(m, p.start);
    // Spin for several slices while holding the monitor.
    c.iconst(0).store(1).mark("spin").op(op::iinc).u8(1).u8(1).load(1).ldc(p.image.addInt(400)).branchTo(op::if_icmplt, "spin")
        .getstatic(m, busyRan).putstatic(m, seenByMain).getstatic(m, lock).op(op::monitorexit).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    // Main copied busyRan while it still held the monitor, so 0 means the busy thread had not run
    // up to then. The next two checks show that both threads did run later.
    EXPECT_EQ(h.staticInt(p.image, seenByMain), 0);
    EXPECT_EQ(h.staticInt(p.image, highGot), 1);
    EXPECT_EQ(h.staticInt(p.image, busyRan), 1);
}

// Two waiters; the one of priority 8 holds the monitor twice. notify wakes
// it first; each re-enters with its old depth (no assertion on exit).
TEST(Monitors, NotifyWakesTheHighestPriorityWaiterFirst) {
    ThreadProgram p;
    const int m = p.mainClass;
    int lock = p.image.addStatic(kReference);
    int waiting = p.image.addStatic(kInt);
    int order = p.image.addStatic(kInt);
    // Emits a thread that enters the monitor `depth` times, announces itself, waits, and then
    // appends its id to `order` as a decimal digit.
    auto waiter = [&](int id, int depth) {
        Code run;
        for (int i = 0; i < depth; ++i) run.getstatic(m, lock).op(op::monitorenter);
        // The count is raised while the monitor is held, and only wait gives the monitor up. Once
        // main has seen the count and entered the monitor itself, this thread is already waiting
        // and cannot miss the notify.
        run.getstatic(m, waiting).iconst(1).op(op::iadd).putstatic(m, waiting)
            .getstatic(m, lock).invokestatic(m, p.wait)
            .getstatic(m, order).iconst(10).op(op::imul).iconst(id).op(op::iadd).putstatic(m, order);
        // There is one exit for each enter. If wait restored only a single level, the second exit
        // of the depth-2 thread would come from a thread that no longer owns the monitor.
        for (int i = 0; i < depth; ++i) run.getstatic(m, lock).op(op::monitorexit);
        run.op(op::return_);
        return p.addThread(run);
    };
    int w1 = waiter(1, 1);
    int w2 = waiter(2, 2);
    Code c;
    c.newObject(p.lockClass).putstatic(m, lock);
    // The low-priority waiter is started first, so waking in order of start would give a different
    // result from waking by priority.
    p.newThread(c, w1, 3).invokestatic(m, p.start);
    p.newThread(c, w2, 8).invokestatic(m, p.start);
    c.mark("w");
    // Main must sleep here and not spin: its priority is 5, and the priority-3 waiter would
    // otherwise not get the processor to reach its wait.
    p.sleepMs(c, 1);
    c.getstatic(m, waiting).iconst(2).branchTo(op::if_icmplt, "w");
    for (int round = 0; round < 2; ++round) {
        // Both rounds go into the same Code, so each needs a label of its own.
        std::string again = "again" + std::to_string(round);
        c.getstatic(m, lock).op(op::monitorenter).getstatic(m, lock).invokestatic(m, p.notify)
            .getstatic(m, lock).op(op::monitorexit).mark(again);
        p.sleepMs(c, 1);
        // After one wake-up `order` is a single digit, at least 1; after two it has two digits, at
        // least 10. Main thus sends the second notify only when the first waiter has recorded
        // itself.
        c.getstatic(m, order).iconst(round == 0 ? 1 : 10).branchTo(op::if_icmplt, again);
    }
    c.op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    // The message is evaluated only when the check fails, and then `lines` has a first element.
    EXPECT_TRUE(lines.empty()) << lines.front();
    // Waiter 2 gives 0 * 10 + 2 = 2, then waiter 1 gives 2 * 10 + 1 = 21. The opposite order would
    // give 12.
    EXPECT_EQ(h.staticInt(p.image, order), 21);
}

TEST(Monitors, WaitAndNotifyWithoutTheMonitorThrow) {
    ThreadProgram p;
    const int m = p.mainClass;
    int result = p.image.addStatic(kInt);
    Code c;
    // Each call is followed by a return outside its protected range, so a call that does not throw
    // ends main with `result` still 0. Only two exceptions in a row lead through h1 and h2 to the
    // 15. A handler starts with the exception on the stack and pops it.
    c.mark("a").newObject(p.lockClass).invokestatic(m, p.wait).mark("aEnd").op(op::return_)
        .mark("h1").op(op::pop).mark("b").newObject(p.lockClass).invokestatic(m, p.notifyAll).mark("bEnd").op(op::return_)
        .mark("h2").op(op::pop).iconst(15).putstatic(m, result)
        .op(op::aconst_null).op(op::monitorexit).op(op::return_);  // monitorexit on null does nothing
    p.addMain(c, 1, 4,
              {{c.at("a"), c.at("aEnd"), c.at("h1"), kIllegalMonitorStateException},
               {c.at("b"), c.at("bEnd"), c.at("h2"), kIllegalMonitorStateException}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(h.staticInt(p.image, result), 15);
}

TEST(Waiting, ATimedWaitReturnsAfterItsDeadlineWithoutNotify) {
    ThreadProgram p;
    const int m = p.mainClass;
    int elapsed = p.image.addStatic(kInt);
    Code c;
    // The time is a long with its low word on top: store(2) keeps the low word and the pop drops
    // the high one. The second reading is treated the same way, as the low words are enough for a
    // short difference.
    c.newObject(p.lockClass).store(1).load(1).op(op::monitorenter)
        .invokestatic(m, p.time).store(2).op(op::pop)
        .load(1).iconst(0).iconst(5).invokestatic(m, p.waitTimeout)
        .invokestatic(m, p.time).load(2).op(op::isub).putstatic(m, elapsed).op(op::pop)
        .load(1).op(op::monitorexit).op(op::return_);
    p.addMain(c, 3);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image, 50'000'000));
    EXPECT_TRUE(lines.empty());
    // `elapsed` stays 0 if the wait throws or does not return, so this also checks that main got
    // past it. The wide upper limit leaves room for a slow host.
    EXPECT_GE(h.staticInt(p.image, elapsed), 5);
    EXPECT_LT(h.staticInt(p.image, elapsed), 5000);
}

TEST(Interrupts, ASleepingThreadWakesWithTheInterruptedException) {
    ThreadProgram p;
    const int m = p.mainClass;
    int result = p.image.addStatic(kInt);
    Code run;
    run.mark("try");
    // Far longer than the test should take: only the interrupt can bring the thread to its
    // handler, which writes 13. A sleep that simply returned would write 1.
    p.sleepMs(run, 30000);
    run.mark("end").iconst(1).putstatic(m, result).op(op::return_)
        .mark("h").op(op::pop).iconst(13).putstatic(m, result).op(op::return_);
    int sleeper = p.addThread(run, 2, {{run.at("try"), run.at("end"), run.at("h"), kInterruptedException}});
    Code c;
    // start consumes one reference; the copy in local 1 is for the interrupt later.
    p.newThread(c, sleeper, 5).op(op::dup).store(1).invokestatic(m, p.start);
    // Gives the sleeper time to enter its sleep before main interrupts it.
    p.sleepMs(c, 1);
    c.load(1).invokestatic(m, p.interrupt).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image, 50'000'000));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(h.staticInt(p.image, result), 13);
}

// A thread whose send waits for the infrared link is not woken by an
// interrupt, as a blocked write on a JVM is not: both packets go out, and
// the flag is still set afterwards. Run in simulated time, so that waiting
// for the link takes no real time.
TEST(Interrupts, AThreadWaitingForTheInfraredLinkSendsOnAndKeepsTheFlag) {
    ThreadProgram p;
    const int m = p.mainClass;
    const int addressOf = p.native(kNativeGetDataAddress, 1);
    const int send = p.native(kNativeCallRomSend, 5);
    const int interrupted = p.native(kNativeInterrupted, 0);
    int result = p.image.addStatic(kInt);
    int sentAt = p.image.addStatic(kInt);
    Code run;
    auto sendPacket = [&] {
        // The last two of the five arguments are the data address of the array, kept in local 1,
        // and its length of 16 bytes.
        run.iconst(0x343E).iconst(0x1775).iconst(0).load(1).iconst(16).invokestatic(m, send);
    };
    run.mark("try").iconst(16).newarray(kByte).invokestatic(m, addressOf).store(1);
    sendPacket();
    sendPacket();  // waits about 74 ms for the first
    run.invokestatic(m, p.time).putstatic(m, sentAt).op(op::pop);
    // Encodes the outcome in one number: 11 when the flag is still set, 1 when it was lost, and 13
    // from the handler if a send was broken off by the exception.
    run.invokestatic(m, interrupted).iconst(10).op(op::imul).iconst(1).op(op::iadd).putstatic(m, result)
        .mark("end").op(op::return_)
        .mark("h").op(op::pop).iconst(13).putstatic(m, result).op(op::return_);
    int sender = p.addThread(run, 2, {{run.at("try"), run.at("end"), run.at("h"), kInterruptedException}});
    Code c;
    p.newThread(c, sender, 5).op(op::dup).store(1).invokestatic(m, p.start);
    // At about 10 ms the sender is well inside the wait of its second send, which lasts until
    // about 74 ms.
    p.sleepMs(c, 10);
    c.load(1).invokestatic(m, p.interrupt).op(op::return_);
    p.addMain(c, 2);

    EngineHarness h;
    ASSERT_EQ(h.load(p.image), EmulatorState::ProgramLoaded);
    ASSERT_TRUE(h.engine.startStepped());
    // Advances the simulated clock in steps of 10 ms until the program ends, and gives up at 1000
    // ms if it does not.
    std::uint32_t ms = 0;
    while (ms < 1000 && h.engine.advance(ms, ms + 10, 1000).running) ms += 10;
    EXPECT_EQ(h.staticInt(p.image, result), 11);
    // A send cut short by the interrupt would give about 10 ms. The upper limit shows that the
    // second send returns without waiting for its own packet, which would take until about 148 ms.
    EXPECT_GE(h.staticInt(p.image, sentAt), 74);
    EXPECT_LT(h.staticInt(p.image, sentAt), 90);
}

TEST(Daemons, AProgramWithOnlyDaemonThreadsLeftEnds) {
    ThreadProgram p;
    const int m = p.mainClass;
    Code run;
    run.mark("loop").branchTo(op::goto_, "loop");
    int daemon = p.addThread(run);
    Code c;
    // The thread is made a daemon before it starts. Main then returns within its first slice,
    // before the endless loop of higher priority can keep the processor from it.
    p.newThread(c, daemon, 6).op(op::dup).iconst(1).invokestatic(m, p.setDaemon).invokestatic(m, p.start).op(op::return_);
    p.addMain(c);
    EngineHarness h;
    auto lines = h.run(p.image);
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    // About seven slices: the loop has no end of its own, so a small count shows that the engine
    // stopped it.
    EXPECT_LT(h.machine().executed(), 1000u);
}

// The program's only thread, busy and alone in the queues, makes itself a
// daemon: the next time slice end finds no non-daemon thread and ends it.
TEST(Daemons, TheOnlyThreadThatBecomesADaemonEndsTheProgram) {
    ThreadProgram p;
    const int m = p.mainClass;
    const int current = p.native(kNativeCurrentThread, 0);
    Code c;
    c.invokestatic(m, current).iconst(1).invokestatic(m, p.setDaemon).mark("loop").branchTo(op::goto_, "loop");
    p.addMain(c);
    EngineHarness h;
    auto lines = h.run(p.image, 1'000'000);
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    // The first slice ends after 140 instructions, so the limit allows about two slices, far below
    // the budget of a million.
    EXPECT_LT(h.machine().executed(), 300u);
}

TEST(ThreadStart, StartingTwiceThrowsAndKeepsTheIdAndBadPrioritiesAreRefused) {
    ThreadProgram p;
    const int m = p.mainClass;
    int id = p.image.addStatic(kInt);
    int result = p.image.addStatic(kInt);
    Code run;
    run.op(op::return_);
    int worker = p.addThread(run);
    Code c;
    // The worker's priority of 4 is below main's, so it is still waiting for its first turn when
    // main starts it again. The first start lies outside the protected range; only the second may
    // throw.
    p.newThread(c, worker, 4).op(op::dup).store(1).invokestatic(m, p.start)
        .mark("a").load(1).invokestatic(m, p.start).mark("aEnd").op(op::return_)
        .mark("h1").op(op::pop).load(1).getfield(kByte, threadrec::kThreadId).putstatic(m, id)
        .mark("b").load(1).iconst(11).invokestatic(m, p.setPriority).mark("bEnd").op(op::return_)
        .mark("h2").op(op::pop).iconst(12).putstatic(m, result).op(op::return_);
    p.addMain(c, 2, 4,
              {{c.at("a"), c.at("aEnd"), c.at("h1"), kIllegalStateException},
               {c.at("b"), c.at("bEnd"), c.at("h2"), kIllegalArgumentException}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty());
    // The id is read after the refused start, so a second id given out by that call would show
    // here.
    EXPECT_EQ(h.staticInt(p.image, id), 2);
    EXPECT_EQ(h.staticInt(p.image, result), 12);
}

// join waits until the thread has ended (its body runs far longer than one
// time slice), join with a timeout at most that long (a negative one is
// refused), and isAlive tells a started thread that has not ended from a new
// or an ended one.
TEST(Join, WaitsForTheThreadsEndOrTheTimeout) {
    ThreadProgram p;
    const int m = p.mainClass;
    const int join = p.native(kNativeJoin, 1);
    const int joinTimeout = p.native(kNativeJoinTimeout, 3);
    const int isAlive = p.native(kNativeIsAlive, 1);
    int counter = p.image.addStatic(kInt);
    int seen = p.image.addStatic(kInt);
    int aliveBefore = p.image.addStatic(kInt);
    int aliveDuring = p.image.addStatic(kInt);
    int aliveAfter = p.image.addStatic(kInt);
    int timedOut = p.image.addStatic(kInt);
    int refused = p.image.addStatic(kInt);
    Code run;  // 2000 rounds of counter++, then a long sleep if the counter was preset
    // At 8 instructions a round this takes about 16000, or more than 110 slices, so a join that
    // returned early would leave `seen` below 2000.
    run.iconst(0).store(1).mark("loop").getstatic(m, counter).iconst(1).op(op::iadd).putstatic(m, counter)
        .op(op::iinc).u8(1).u8(1).load(1).ldc(p.image.addInt(2000)).branchTo(op::if_icmplt, "loop").op(op::return_);
    int worker = p.addThread(run);
    Code nap;
    p.sleepMs(nap, 300);
    nap.op(op::return_);
    int sleeper = p.addThread(nap);
    Code c;
    p.newThread(c, worker, 5).store(1);
    c.load(1).invokestatic(m, isAlive).putstatic(m, aliveBefore);
    c.load(1).invokestatic(m, join);  // never started: back at once
    c.load(1).invokestatic(m, p.start);
    c.load(1).invokestatic(m, isAlive).putstatic(m, aliveDuring);
    c.load(1).invokestatic(m, join);
    c.getstatic(m, counter).putstatic(m, seen);
    c.load(1).invokestatic(m, isAlive).putstatic(m, aliveAfter);
    c.load(1).invokestatic(m, join);  // ended: back at once
    p.newThread(c, sleeper, 5).store(2);
    c.load(2).invokestatic(m, p.start);
    // Waits 20 ms for a thread that sleeps for 300, so the timeout comes first and isAlive still
    // gives 1.
    c.load(2).iconst(0).iconst(20).invokestatic(m, joinTimeout);
    c.load(2).invokestatic(m, isAlive).putstatic(m, timedOut);
    const std::size_t negativeFrom = c.size();
    // As a long, -5 has the high word -1 and the low word -5.
    c.load(2).iconst(-1).iconst(-5).invokestatic(m, joinTimeout);  // join(-5)
    const std::size_t negativeTo = c.size();
    // Reached only if the negative timeout is accepted; `refused` then stays 0.
    c.op(op::return_);
    const std::size_t handler = c.size();
    c.op(op::pop).iconst(1).putstatic(m, refused);
    // Waits for the sleeper's end without a limit, after the refused call.
    c.load(2).invokestatic(m, join).op(op::return_);
    // The protected range runs from negativeFrom up to, but not including, negativeTo, so it
    // covers just the call with the negative timeout.
    p.addMain(c, 4, 16,
              {{std::uint16_t(negativeFrom), std::uint16_t(negativeTo), std::uint16_t(handler),
                std::uint8_t(kIllegalArgumentException)}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(h.staticInt(p.image, seen), 2000);
    EXPECT_EQ(h.staticInt(p.image, aliveBefore), 0);
    EXPECT_EQ(h.staticInt(p.image, aliveDuring), 1);
    EXPECT_EQ(h.staticInt(p.image, aliveAfter), 0);
    EXPECT_EQ(h.staticInt(p.image, timedOut), 1);
    EXPECT_EQ(h.staticInt(p.image, refused), 1) << "join with a negative timeout throws";
}

}  // namespace
}  // namespace vandu::testing
