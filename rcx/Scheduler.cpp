// The program's threads on the engine's one host thread: priority queues,
// starting, the scheduler, monitors, wait and notify, sleep and priorities.

#include "Emulator.h"
#include "Machine.h"

#include <algorithm>
#include <chrono>

namespace vandu {

using namespace image;

namespace {
// More links than a queue can hold (thread ids are 1..255): a longer walk
// means the links were corrupted.
constexpr int kMaxQueueWalk = 512;

bool before(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) < 0; }

// Marks, in the waiting-on field, a thread that sleeps until the infrared
// link is free. No heap block lies at an odd offset, so no monitor is meant.
constexpr std::uint32_t kWaitsForLink = 1;
}  // namespace

std::uint32_t Machine::clock() const {
    if (stepped_) {
        // The slice's start plus the time its used budget stands for.
        const std::uint64_t used = sliceBudget_ - std::min(budget_, sliceBudget_);
        return sliceFromMs_ + std::uint32_t(used / perMs_);
    }
    using namespace std::chrono;
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Machine::validThread(std::uint32_t thread) const {
    return heap_.objectBytesAt(thread) >= 2u * std::uint32_t(threadrec::kMinInstanceWords);
}

std::uint32_t Machine::nextInQueue(std::uint32_t thread) {
    std::uint32_t next = field32(thread, threadrec::kNext);
    if (!validThread(next)) {
        guard(kGuardThread);
        return 0;
    }
    return next;
}

void Machine::queueInsert(std::uint32_t thread) {
    int p = field8(thread, threadrec::kPriority);
    if (p < 1 || p > 10) {
        guard(kGuardThread);
        return;
    }
    std::uint32_t& last = priorityQueues_[p - 1];
    if (last == 0) {
        setField32(thread, threadrec::kNext, thread);
    } else {
        setField32(thread, threadrec::kNext, field32(last, threadrec::kNext));
        setField32(last, threadrec::kNext, thread);
    }
    last = thread;
    ++queuedThreads_;
}

void Machine::queueRemove(std::uint32_t thread) {
    int p = field8(thread, threadrec::kPriority);
    if (p < 1 || p > 10 || priorityQueues_[p - 1] == 0) {
        guard(kGuardThread);
        return;
    }
    std::uint32_t& last = priorityQueues_[p - 1];
    std::uint32_t prev = last;
    for (int steps = 0; field32(prev, threadrec::kNext) != thread; ++steps) {
        prev = nextInQueue(prev);
        if (prev == 0 || steps > kMaxQueueWalk) {
            guard(kGuardThread);
            return;
        }
    }
    if (prev == thread) {
        last = 0;
    } else {
        setField32(prev, threadrec::kNext, field32(thread, threadrec::kNext));
        last = prev;
    }
    --queuedThreads_;
}

// True when the thread that ran is the program's only thread and may go on:
// the scheduler's scan would look at it alone, choose it again, and change
// nothing. Most switches of most programs (one busy thread at the end of its
// time slice) are this one.
bool Machine::onlyThreadGoesOn() const {
    const std::uint32_t t = currentThread_;
    if (queuedThreads_ != 1 || t == 0 || deadThreadsPending_ || !validThread(t)) return false;
    if (field8(t, threadrec::kState) != kThreadRunnable || field8(t, threadrec::kDaemon) != 0 ||
        field8(t, threadrec::kInterruptState) == 2) {
        return false;
    }
    const int p = field8(t, threadrec::kPriority);
    return p >= 1 && p <= 10 && priorityQueues_[p - 1] == t && field32(t, threadrec::kNext) == t;
}

// One pass over the queues so that the owner searches of a scheduler run
// find threads by id at once (the queues keep their members during a run).
void Machine::indexThreads() {
    for (std::uint32_t& t : threadsById_) t = 0;
    for (int p = 9; p >= 0 && !halted_; --p) {
        const std::uint32_t last = priorityQueues_[p];
        if (last == 0) continue;
        std::uint32_t t = last;
        for (int steps = 0; steps < kMaxQueueWalk; ++steps) {
            t = nextInQueue(t);
            if (t == 0) return;
            threadsById_[field8(t, threadrec::kThreadId)] = t;
            if (t == last) break;
        }
    }
}

std::uint32_t Machine::findThreadById(int id) {
    // Built on the first search of a scheduler run: most runs search none.
    if (!threadsIndexed_) {
        indexThreads();
        threadsIndexed_ = true;
    }
    return id > 0 && id < 256 ? threadsById_[id] : 0;
}

bool Machine::startThread(std::uint32_t thread) {
    if (!validThread(thread)) {
        guard(kGuardThread);
        return false;
    }
    if (currentThread_ == 0) setField8(thread, threadrec::kPriority, 5);
    if (field8(thread, threadrec::kState) != kThreadNew) {
        throwPrebuilt(kIllegalStateException);
        return false;
    }
    int priority = field8(thread, threadrec::kPriority);
    if (priority < 1 || priority > 10) {
        throwPrebuilt(kIllegalArgumentException);
        return false;
    }
    // Ids are one byte and 0 marks a free monitor: there is no 256th thread.
    if (threadCounter_ >= 255) {
        throwPrebuilt(kOutOfMemoryError);
        return false;
    }
    std::uint32_t frames = newArray(kFrame, 4);
    if (frames == 0) return false;
    std::uint32_t stack = newArray(kInt, 10);
    if (stack == 0) {
        freeArray(frames);
        return false;
    }
    setField32(thread, threadrec::kFrameArray, frames);
    setField32(thread, threadrec::kStackArray, stack);
    setField8(thread, threadrec::kThreadId, std::uint32_t(++threadCounter_));
    setField8(thread, threadrec::kFrameCount, 0);
    setField8(thread, threadrec::kState, kThreadStarted);
    if (currentThread_ == 0) currentThread_ = thread;
    queueInsert(thread);
    return true;
}

// Enters the first method of a thread the scheduler picked for the first
// time. A thread with nothing to run (its body is missing or native) is dead
// afterwards.
void Machine::chooseStarted(std::uint32_t t) {
    currentThread_ = t;
    std::uint32_t stack = field32(t, threadrec::kStackArray);
    std::uint32_t frames = field32(t, threadrec::kFrameArray);
    if (!heap_.isArray(stack) || Heap::arrayType(heap_.header(stack)) != kInt || !heap_.isArray(frames) ||
        Heap::arrayType(heap_.header(frames)) != kFrame) {
        guard(kGuardThread);
        return;
    }
    loadStackBounds();
    stackTop_ = stackLow_;
    setField8(t, threadrec::kState, kThreadRunnable);
    if (t == bootThread_) {
        heap_.store32(stackTop_, 0);
        int entry = image_.entryClass();
        if (dispatchMethod(image_.findMethod(entry, kSigMain), 0)) initializeClass(entry, pc_);
    } else {
        heap_.store32(stackTop_, t);
        std::uint32_t run = image_.findVirtual(heap_.classOf(t), kSigRun);
        if (run == 0) {
            throwPrebuilt(kNoSuchMethodError);
        } else if (dispatchMethod(run, 0) && (image_.methodFlags(run) & methodrec::kFlagSynchronized)) {
            heap_.store32(frameAddress(t, field8(t, threadrec::kFrameCount) - 1) + 4, t);
            enterMonitor(t, t);
        }
    }
    saveToTopFrame();
    if (field8(t, threadrec::kFrameCount) == 0) markThreadDead(t);
}

void Machine::markThreadDead(std::uint32_t thread) {
    setField8(thread, threadrec::kState, kThreadDead);
    deadThreadsPending_ = true;
    // Threads that join it wait on it: its end wakes them, as a JVM
    // notifies all waiters of a thread object when the thread ends.
    notifyWaiters(thread, true, false);
}

void Machine::joinThread(std::uint32_t thread, std::uint32_t timeout) {
    const std::uint32_t t = currentThread_;
    const int state = field8(thread, threadrec::kState);
    if (t == 0 || thread == t || state == kThreadNew || state == kThreadDead) return;
    // Waiting on the thread object without holding its monitor: the saved
    // depth 0 marks a joiner, which goes on without taking the monitor.
    setField8(t, threadrec::kState, kThreadWaiting);
    setField32(t, threadrec::kWaitingOn, thread);
    setField8(t, threadrec::kSavedMonitorCount, 0);
    setField32(t, threadrec::kDeadline, timeout == 0 ? 0 : clock() + timeout);
    scheduleRequest(1);
}

void Machine::retireDeadThreads() {
    for (int p = 0; p < 10 && !halted_; ++p) {
        bool removed = true;
        while (removed && priorityQueues_[p] != 0 && !halted_) {
            removed = false;
            std::uint32_t last = priorityQueues_[p];
            std::uint32_t t = last;
            for (int steps = 0; steps < kMaxQueueWalk; ++steps) {
                t = nextInQueue(t);
                if (t == 0) return;
                if (field8(t, threadrec::kState) == kThreadDead) {
                    std::uint32_t stack = field32(t, threadrec::kStackArray);
                    std::uint32_t frames = field32(t, threadrec::kFrameArray);
                    if (heap_.isArray(stack)) freeArray(stack);
                    if (heap_.isArray(frames)) freeArray(frames);
                    setField32(t, threadrec::kStackArray, 0);
                    setField32(t, threadrec::kFrameArray, 0);
                    queueRemove(t);
                    removed = true;
                    break;
                }
                if (t == last) break;
            }
        }
    }
}

bool Machine::tryMonitorReentry(std::uint32_t t, std::uint32_t& chosen) {
    std::uint32_t object = field32(t, threadrec::kWaitingOn);
    if (!validBlock(object)) {
        guard(kGuardThread);
        return false;
    }
    int owner = heap_.load8(object + 3);
    if (field8(t, threadrec::kSavedMonitorCount) == 0) {
        // A joiner holds no monitor to get back.
        setField8(t, threadrec::kState, kThreadRunnable);
        setField32(t, threadrec::kWaitingOn, 0);
        return true;
    }
    if (owner == 0) {
        heap_.store8(object + 3, field8(t, threadrec::kThreadId));
        heap_.store8(object + 2, field8(t, threadrec::kSavedMonitorCount));
        setField8(t, threadrec::kState, kThreadRunnable);
        setField32(t, threadrec::kWaitingOn, 0);
        return true;
    }
    if (chosen != 0) return false;
    // Let the owner run in t's place, following a chain of blocked owners;
    // a chain that comes back to a thread already seen is a deadlock.
    bool seen[256] = {};
    seen[field8(t, threadrec::kThreadId)] = true;
    std::uint32_t o = findThreadById(owner);
    while (o != 0) {
        charge(1);
        int id = field8(o, threadrec::kThreadId);
        if (seen[id]) break;
        seen[id] = true;
        int state = field8(o, threadrec::kState);
        if (state == kThreadRunnable) {
            chosen = o;
            break;
        }
        if (state != kThreadMonitorBlocked) break;
        std::uint32_t next = field32(o, threadrec::kWaitingOn);
        if (!validBlock(next)) {
            guard(kGuardThread);
            break;
        }
        int nextOwner = heap_.load8(next + 3);
        if (nextOwner == 0) break;
        o = findThreadById(nextOwner);
    }
    return false;
}

bool Machine::switchThread() {
    if (!halted_ && onlyThreadGoesOn()) {
        saveToTopFrame();
        threadsIndexed_ = false;
        haveDeadline_ = false;
        charge(1);  // the one thread the scan would have looked at
        return true;
    }
    const std::uint32_t previous = currentThread_;
    if (currentThread_ != 0 && field8(currentThread_, threadrec::kState) != kThreadDead &&
        field8(currentThread_, threadrec::kFrameCount) > 0) {
        saveToTopFrame();
    }
    // Dead threads leave their queues and give back their arrays; normally
    // only the thread that was running can have died.
    if (deadThreadsPending_) {
        deadThreadsPending_ = false;
        retireDeadThreads();
    }
    currentThread_ = 0;
    threadsIndexed_ = false;
    if (halted_) return false;

    bool foundNonDaemon = false;
    bool startedOne = false;  // a start loads the registers with the new thread's frame
    std::uint32_t chosen = 0;
    // The clock is read only when a deadline is looked at: most switches
    // (one busy thread) need none.
    std::uint32_t nowMs = 0;
    bool haveNow = false;
    auto now = [&] {
        if (!haveNow) {
            nowMs = clock();
            haveNow = true;
        }
        return nowMs;
    };
    haveDeadline_ = false;
    auto noteDeadline = [this](std::uint32_t deadline) {
        if (!haveDeadline_ || before(deadline, nearestDeadline_)) nearestDeadline_ = deadline;
        haveDeadline_ = true;
    };

    for (int p = 9; p >= 0 && !halted_; --p) {
        const std::uint32_t last = priorityQueues_[p];
        if (last == 0) continue;
        std::uint32_t t = nextInQueue(last);
        for (int steps = 0; t != 0 && !halted_; ++steps) {
            charge(1);  // bounded runs count the scheduler's work too
            if (steps > kMaxQueueWalk) {
                guard(kGuardThread);
                break;
            }
            int state = field8(t, threadrec::kState);
            int interrupt = field8(t, threadrec::kInterruptState);
            std::uint32_t deadline = field32(t, threadrec::kDeadline);
            switch (state) {
            case kThreadStarted:
                if (chosen == 0) {
                    startedOne = true;
                    chooseStarted(t);
                    currentThread_ = 0;
                    if (field8(t, threadrec::kState) != kThreadDead) {
                        chosen = t;
                    }
                }
                break;
            case kThreadWaiting:
                if (deadline == 0 || before(now(), deadline)) {
                    if (interrupt == 0) {
                        if (deadline != 0) noteDeadline(deadline);
                        break;
                    }
                    setField8(t, threadrec::kInterruptState, 2);
                }
                tryMonitorReentry(t, chosen);
                break;
            case kThreadMonitorBlocked:
                tryMonitorReentry(t, chosen);
                break;
            case kThreadSleeping: {
                // Waiting for the infrared link, as a blocked write on a JVM,
                // is deaf to interrupts: the flag stays set for later.
                const bool interrupted = interrupt != 0 && field32(t, threadrec::kWaitingOn) != kWaitsForLink;
                if (interrupted || !before(now(), deadline)) {
                    setField8(t, threadrec::kState, kThreadRunnable);
                    setField32(t, threadrec::kDeadline, 0);
                    setField32(t, threadrec::kWaitingOn, 0);
                    if (interrupted) setField8(t, threadrec::kInterruptState, 2);
                } else {
                    noteDeadline(deadline);
                }
                break;
            }
            default:
                break;
            }
            if (chosen == 0 && field8(t, threadrec::kState) == kThreadRunnable) {
                chosen = t;
                priorityQueues_[p] = t;
            }
            if (field8(t, threadrec::kDaemon) == 0 && field8(t, threadrec::kState) != kThreadDead) {
                foundNonDaemon = true;
            }
            if (t == last) break;
            t = nextInQueue(t);
        }
    }
    if (halted_) return false;
    if (!foundNonDaemon) {
        scheduleRequest(2);
        currentThread_ = 0;
        return false;
    }
    if (chosen == 0) return true;
    currentThread_ = chosen;
    // The thread that ran goes on: its registers are those just saved.
    if ((chosen != previous || startedOne) && !restoreFromTopFrame()) return false;
    if (field8(chosen, threadrec::kInterruptState) == 2) throwPrebuilt(kInterruptedException);
    return true;
}

void Machine::idleWait() {
    if (stepped_) {
        // Nobody runs before the nearest deadline: the slice's time passes
        // at once up to it, or to the slice's end when it lies beyond.
        if (haveDeadline_ && before(nearestDeadline_, sliceToMs_)) {
            // A deadline already passed leaves the budget alone: the round
            // charged for this wait is what moves the clock on.
            if (before(clock(), nearestDeadline_)) {
                const std::uint64_t target = std::uint64_t(nearestDeadline_ - sliceFromMs_) * perMs_;
                const std::uint64_t left = sliceBudget_ - target;
                if (budget_ > left) budget_ = left;
            }
        } else {
            budget_ = 0;
        }
        return;
    }
    if (bounded_) return;  // bounded runs (tests, fuzzing) never sleep
    auto timeout = std::chrono::milliseconds(50);
    if (haveDeadline_) {
        std::int32_t left = std::int32_t(nearestDeadline_ - clock());
        if (left <= 0) return;
        timeout = std::min(timeout, std::chrono::milliseconds(left));
    }
    owner_.waitForActivity(timeout);
}

void Machine::enterMonitor(std::uint32_t thread, std::uint32_t object) {
    if (object == 0) {
        throwPrebuilt(kNullPointerException);
        return;
    }
    int count = heap_.load8(object + 2);
    int owner = heap_.load8(object + 3);
    int id = field8(thread, threadrec::kThreadId);
    if (count != 0 && owner != id) {
        setField8(thread, threadrec::kState, kThreadMonitorBlocked);
        setField32(thread, threadrec::kWaitingOn, object);
        setField8(thread, threadrec::kSavedMonitorCount, 1);
        scheduleRequest(1);
        return;
    }
    heap_.store8(object + 2, std::uint8_t(count + 1));
    heap_.store8(object + 3, std::uint8_t(id));
}

void Machine::exitMonitor(std::uint32_t thread, std::uint32_t object) {
    if (object == 0) return;
    int count = heap_.load8(object + 2);
    assertion(heap_.load8(object + 3) == field8(thread, threadrec::kThreadId), 27);
    assertion(count != 0, 28);
    if (count == 0) return;  // a count of 0 must not wrap to a held monitor
    heap_.store8(object + 2, std::uint8_t(count - 1));
    if (count == 1) heap_.store8(object + 3, 0);
}

bool Machine::currentThreadOwns(std::uint32_t object) {
    if (object == 0) {
        throwPrebuilt(kNullPointerException);
        return false;
    }
    if (!validBlock(object)) {
        guard(kGuardReference);
        return false;
    }
    if (heap_.load8(object + 2) == 0 || heap_.load8(object + 3) != field8(currentThread_, threadrec::kThreadId)) {
        throwPrebuilt(kIllegalMonitorStateException);
        return false;
    }
    return true;
}

void Machine::waitOnMonitor(std::uint32_t object, std::uint32_t timeout) {
    if (!currentThreadOwns(object)) return;
    const std::uint32_t t = currentThread_;
    const int count = heap_.load8(object + 2);
    setField8(t, threadrec::kState, kThreadWaiting);
    setField32(t, threadrec::kWaitingOn, object);
    setField8(t, threadrec::kSavedMonitorCount, std::uint32_t(count));
    setField32(t, threadrec::kDeadline, timeout == 0 ? 0 : clock() + timeout);
    heap_.store8(object + 2, 0);
    heap_.store8(object + 3, 0);
    scheduleRequest(1);
}

void Machine::notifyWaiters(std::uint32_t object, bool all, bool checkOwner) {
    if (checkOwner && !currentThreadOwns(object)) return;
    for (int p = 9; p >= 0; --p) {
        const std::uint32_t last = priorityQueues_[p];
        if (last == 0) continue;
        std::uint32_t t = last;
        for (int steps = 0; steps < kMaxQueueWalk; ++steps) {
            t = nextInQueue(t);
            if (t == 0) return;
            if (field8(t, threadrec::kState) == kThreadWaiting && field32(t, threadrec::kWaitingOn) == object) {
                if (field8(t, threadrec::kInterruptState) != 0) setField8(t, threadrec::kInterruptState, 2);
                setField8(t, threadrec::kState, kThreadMonitorBlocked);
                if (!all) return;
            }
            if (t == last) break;
        }
    }
}

void Machine::sleep(std::uint32_t ms) {
    if (currentThread_ == 0) {
        assertion(false, 23);
        return;
    }
    assertion(field8(currentThread_, threadrec::kState) != kThreadMonitorBlocked, 29);
    setField8(currentThread_, threadrec::kState, kThreadSleeping);
    setField32(currentThread_, threadrec::kDeadline, clock() + ms);
    scheduleRequest(1);
}

bool Machine::linkBusy() const { return linkUsed_ && before(clock(), linkFreeAt_); }

void Machine::occupyLink(std::uint32_t bytes) {
    linkFreeAt_ = clock() + linkMs(bytes);
    linkUsed_ = true;
}

void Machine::awaitLink(int argWords) {
    if (currentThread_ == 0) {
        assertion(false, 23);
        return;
    }
    // The call is made again once the thread wakes: its arguments are still
    // in place above the stack top, and every invoke is three bytes long.
    stackTop_ += 4u * std::uint32_t(argWords);
    pc_ -= 3;
    setField8(currentThread_, threadrec::kState, kThreadSleeping);
    setField32(currentThread_, threadrec::kDeadline, linkFreeAt_);
    setField32(currentThread_, threadrec::kWaitingOn, kWaitsForLink);
    scheduleRequest(1);
}

void Machine::setPriority(std::uint32_t thread, std::int32_t priority) {
    if (priority < 1 || priority > 10) {
        throwPrebuilt(kIllegalArgumentException);
        return;
    }
    if (field8(thread, threadrec::kPriority) == priority) return;
    int state = field8(thread, threadrec::kState);
    if (state == kThreadNew || state == kThreadDead) {  // in no queue
        setField8(thread, threadrec::kPriority, std::uint32_t(priority));
        return;
    }
    queueRemove(thread);
    if (halted_) return;
    setField8(thread, threadrec::kPriority, std::uint32_t(priority));
    queueInsert(thread);
}

}  // namespace vandu
