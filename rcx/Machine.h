#pragma once

#include "Heap.h"
#include "ImageFormat.h"
#include "PauseGate.h"
#include "ProgramImage.h"
#include "SensorPort.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vandu {

class DebugMap;
class Emulator;

// One run of a program: the interpreter's registers, the heap, the program's
// threads and monitors, the pre-built exceptions and the sensor poller. The
// Engine makes a fresh Machine for every run. Its operations are spread over
// files named after their concern (the bytecode loop, calls, operands,
// scheduler, objects, exceptions, natives, poller).
//
// Nothing read from the image or the heap is trusted further than its check:
// a program that forges references or corrupts its own heap meets a guard
// assertion (image::GuardCode) that ends the run, never memory outside the
// image buffer and the heap region.
class Machine {
public:
    static constexpr int kTimeSlice = 140;
    // The calls an uncaught exception's report names at most.
    static constexpr std::size_t kMaxReportedCalls = 64;
    // How the report names each caller: "    called from Robot.main (Robot.java:12)".
    static constexpr const char* kCalledFrom = "    called from ";
    static constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();
    // The brick's infrared link: 2400 baud, each byte a start bit, eight data
    // bits, an odd parity bit and a stop bit. A send keeps the link busy for
    // the time its bytes take, in whole milliseconds rounded up.
    static constexpr std::uint64_t kLinkBaud = 2400;
    static constexpr std::uint64_t kLinkBitsPerByte = 11;
    static constexpr std::uint32_t linkMs(std::uint32_t bytes) {
        return std::uint32_t((std::uint64_t(bytes) * kLinkBitsPerByte * 1000 + kLinkBaud - 1) / kLinkBaud);
    }

    Machine(Emulator& owner, ProgramImage& image, PauseGate& pauseGate);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs the program from its start: boot(), then interprets until the
    // program ends, a stop is requested, or `budget` instructions (and idle
    // scheduler rounds) have passed. Returns 0, or -1 when the boot thread
    // could not be started.
    int run(std::uint64_t budget = kUnbounded);

    // boot() makes a fresh start: no poller, the ports as at power-up, the
    // image's static state and class flags reset, a fresh heap with the
    // pre-built exceptions and the boot thread, which it starts; the program
    // then stands before its first instruction. Lockstep with a simulation:
    // boot(), then each advance() runs the program from simulated
    // millisecond `fromMs` to `toMs`, `perMs` instructions (and idle
    // scheduler rounds) to the millisecond. The program's clock reads the
    // simulated time: the start of the slice plus the instructions used so
    // far. When all its threads sleep or wait, the clock jumps to the nearest
    // deadline inside the slice, or the slice ends. advance() returns true
    // while the program goes on, false once it has ended.
    bool boot();
    bool advance(std::uint32_t fromMs, std::uint32_t toMs, std::uint64_t perMs);
    // Names and source lines of the image's classes and methods, for the
    // uncaught-exception report; none by default. Must outlive the run.
    void setDebugMap(const DebugMap* map) { debugMap_ = map; }

    // Read-only views for tests and tools.
    const Heap& heap() const { return heap_; }
    std::uint32_t bootThread() const { return bootThread_; }
    std::uint32_t prebuilt(int classIndex) const { return prebuilt_[classIndex & 15]; }
    std::uint64_t executed() const { return executed_; }

private:
    // --- the bytecode loop, its requests and its stack -----------------------
    void interpret();
    bool serviceRequests();
    void scheduleRequest(int code);
    void assertion(bool condition, int code);
    void guard(int code);
    bool push(std::uint32_t value);
    std::uint32_t pop();

    // --- calls, returns, class initialization, frames and stacks -------------
    bool dispatchMethod(std::uint32_t method, std::uint32_t returnAddress);
    void dispatchVirtual(int argWords, int signature, std::uint32_t returnAddress);
    void dispatchSpecial(int classIndex, int methodIndex, std::uint32_t retryAddress, std::uint32_t returnAddress);
    void returnFromMethod(int words);
    bool initializeClass(int classIndex, std::uint32_t retryAddress);
    bool growFrames();
    bool growStack(std::uint32_t method);
    void loadStackBounds();
    bool restoreFromTopFrame();
    void saveToTopFrame();

    // --- instructions whose operands name something in the image -------------
    void executeConstant(int index, std::uint32_t opPc);
    void executeStatic(bool put, int classIndex, int field, std::uint32_t opPc);
    void executeField(bool put, int type, int offset, std::uint32_t opPc);
    void executeMultiArray(int type, int total, int given, std::uint32_t opPc);

    // --- threads, monitors, waiting and sleeping -----------------------------
    bool startThread(std::uint32_t thread);
    bool switchThread();
    void chooseStarted(std::uint32_t thread);
    bool tryMonitorReentry(std::uint32_t thread, std::uint32_t& chosen);
    void enterMonitor(std::uint32_t thread, std::uint32_t object);
    void exitMonitor(std::uint32_t thread, std::uint32_t object);
    // True when the current thread holds the monitor of `object`; otherwise
    // throws (null, not the owner) or guards (no block) and returns false.
    bool currentThreadOwns(std::uint32_t object);
    void waitOnMonitor(std::uint32_t object, std::uint32_t timeout);
    // The current thread waits until `thread` has ended, at most `timeout`
    // ms when that is not 0; at once back when it never started or ended.
    void joinThread(std::uint32_t thread, std::uint32_t timeout);
    void notifyWaiters(std::uint32_t object, bool all, bool checkOwner);
    void sleep(std::uint32_t ms);
    // The infrared link: busy while the bytes of the last send are still on
    // their way out. A send while it is busy puts the calling thread to
    // sleep until it is free and then makes the call again.
    bool linkBusy() const;
    void occupyLink(std::uint32_t bytes);
    void awaitLink(int argWords);
    void setPriority(std::uint32_t thread, std::int32_t priority);
    void queueInsert(std::uint32_t thread);
    void queueRemove(std::uint32_t thread);
    bool onlyThreadGoesOn() const;
    std::uint32_t nextInQueue(std::uint32_t thread);
    void retireDeadThreads();
    // Marks the thread dead; the next switch takes it out of its queue.
    void markThreadDead(std::uint32_t thread);
    bool validThread(std::uint32_t thread) const;
    bool validBlock(std::uint32_t ref) const { return heap_.isObject(ref) || heap_.isArray(ref); }
    std::uint32_t findThreadById(int id);
    void indexThreads();
    // The interpreter's common road: how many instructions may run before
    // the scheduler must look again, and the bookkeeping of those that ran.
    std::uint64_t fastRoadGrant() const;
    void chargeFastRoad(std::uint64_t instructions);
    void charge(std::uint64_t work) { budget_ = budget_ > work ? budget_ - work : 0; }
    std::uint32_t clock() const;
    void idleWait();
    void beginInterpreting();

    // --- objects, arrays and strings -----------------------------------------
    std::uint32_t newObject(int classIndex);
    std::uint32_t makeArray(int type, std::int32_t length);
    std::uint32_t newArray(int type, std::int32_t length);
    std::uint32_t reallocateArray(std::uint32_t array, int length);
    std::uint32_t newMultiArray(int type, int total, int given, const std::int32_t* lengths, bool& failed);
    std::uint32_t newString(int constant);
    // The string object of a string constant, made on first use and shared
    // with every constant of the same text; null when out of memory.
    std::uint32_t literalString(int constant);
    void freeBlock(std::uint32_t block, int words);
    void freeArray(std::uint32_t array);

    // --- throwing and the uncaught-exception report --------------------------
    void throwException(std::uint32_t exception);
    void throwPrebuilt(int classIndex) { throwException(prebuilt_[classIndex]); }
    void reportUncaught(std::uint32_t exception, std::uint32_t thread, std::uint32_t innermost, std::uint32_t root,
                        std::uint32_t position);
    // The uncaught exception and the calls it left, innermost first, in
    // words from the debug map; none without a map.
    std::vector<std::string> describeCalls(int exceptionClass) const;
    bool instanceOf(std::uint32_t ref, int target) const;
    // Class index and index in its class's method table of a method record.
    bool locateMethod(std::uint32_t method, int& classIndex, int& methodIndex) const;

    // --- native methods ------------------------------------------------------
    void runNative(int signature, const std::uint32_t* args, int count);
    void infraredReceive(const std::uint32_t* args);
    void infraredSend(const std::uint32_t* args);
    // The ROM routines that answer (the keys, the battery) write their
    // answer to program data.
    void storeRomResults(const std::uint32_t* args);
    bool stringText(std::uint32_t string, std::string& text);
    void logChars(std::uint32_t chars, std::int32_t count);
    bool dataRange(std::uint32_t address, std::uint32_t length);

    // --- the sensor poller ---------------------------------------------------
    void pollerCheck();
    // Hands each port the sensor's current reading (the port converts it
    // and counts, whatever the program reads).
    void sampleSensors();

    // Thread record fields (native order, right after the object header).
    std::uint8_t field8(std::uint32_t thread, int offset) const { return heap_.load8(thread + std::uint32_t(offset)); }
    void setField8(std::uint32_t thread, int offset, std::uint32_t v) {
        heap_.store8(thread + std::uint32_t(offset), std::uint8_t(v));
    }
    std::uint32_t field32(std::uint32_t thread, int offset) const { return heap_.load32(thread + std::uint32_t(offset)); }
    void setField32(std::uint32_t thread, int offset, std::uint32_t v) { heap_.store32(thread + std::uint32_t(offset), v); }
    std::uint32_t frameAddress(std::uint32_t thread, int index) const;

    Emulator& owner_;
    ProgramImage& image_;
    const DebugMap* debugMap_ = nullptr;
    PauseGate& pauseGate_;
    Heap heap_;

    // Registers: pc is an image offset, the others heap offsets.
    std::uint32_t pc_ = 0;
    std::uint32_t stackTop_ = 0;
    std::uint32_t localsBase_ = 0;
    std::uint32_t stackLow_ = 0;   // first element of the current stack array
    std::uint32_t stackHigh_ = 0;  // one past its last element
    std::uint32_t currentThread_ = 0;
    bool requestPending_ = false;
    int requestCode_ = 0;
    int sliceCounter_ = kTimeSlice;
    std::uint64_t budget_ = kUnbounded;
    std::uint64_t granted_ = 0;  // instructions the interpreter's fast road may run

    bool bounded_ = false;
    std::uint64_t executed_ = 0;
    bool halted_ = false;
    // Lockstep: the slice being run (simulated milliseconds), its whole
    // budget, and whether the last interpretation ended for want of budget.
    bool stepped_ = false;
    std::uint32_t sliceFromMs_ = 0;
    std::uint32_t sliceToMs_ = 0;
    std::uint64_t perMs_ = 1;
    std::uint64_t sliceBudget_ = 0;
    bool outOfBudget_ = false;

    // Threads.
    std::uint32_t priorityQueues_[10] = {};
    int queuedThreads_ = 0;  // threads in all the queues together
    std::uint32_t bootThread_ = 0;
    int threadCounter_ = 0;
    int programNumber_ = 0;
    std::uint32_t nearestDeadline_ = 0;
    std::uint32_t threadsById_[256] = {};  // built by each scheduler run that searches
    bool threadsIndexed_ = false;
    // A thread died since dead threads were last taken out of the queues.
    bool deadThreadsPending_ = false;
    bool haveDeadline_ = false;

    std::uint32_t prebuilt_[16] = {};
    // The string objects of the string constants used so far, by constant
    // index (ldc names the first 256 constants).
    static constexpr int kLiteralSlots = 256;
    std::uint32_t literals_[kLiteralSlots] = {};

    // The exception being thrown, and the methods it left with their
    // positions, innermost first.
    std::uint32_t innermostMethod_ = 0;
    std::uint32_t rootMethod_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unwound_;

    // Infrared link: free again at this moment of the program's clock.
    std::uint32_t linkFreeAt_ = 0;
    bool linkUsed_ = false;

    // The input ports with their type, mode and count, for this run.
    SensorPort ports_[3];
    // Sensor poller; it compares the ports' values.
    std::uint32_t poller_ = 0;
    std::int32_t lastSensor_[3] = {};
    int lastButtons_ = 0;
    int pollerCountdown_ = 1;
    int pollerPeriod_ = 1;
};

}  // namespace vandu
