#pragma once

#include "DisplayState.h"
#include "Engine.h"
#include "EmulatorListener.h"
#include "EmulatorState.h"
#include "LogBuffer.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vandu {

// The RCX's four keys as bits: the three the program reads together (as the
// class library's Button ids) and the On-Off key, read on its own.
enum RcxButton : unsigned {
    kButtonRun = 0x01,
    kButtonView = 0x02,
    kButtonPrgm = 0x04,
    kButtonOnOff = 0x08,
};
constexpr unsigned kAllButtons = 0x0F;

// The bridge between one robot's emulated RCX and the rest of VANDU. It holds
// the RCX state that three threads exchange: the GUI thread (load, start,
// stop, pause, log and display), the render thread (sensor readings in,
// motor modes out, once per frame) and the robot's engine thread, which runs
// the program. All live Emulators know each other so that infrared bytes sent
// by one robot reach every other robot.
class Emulator {
public:
    // A receiver keeps at most this many infrared bytes, as the brick's small
    // receive buffer does: a robot that is sent more than it reads loses the
    // oldest.
    static constexpr std::size_t kInfraredCapacity = 512;

    Emulator();
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // --- GUI side ---------------------------------------------------------
    void subscribe(EmulatorListener* handler, int kind);
    void unsubscribe(EmulatorListener* handler);
    EmulatorState load(const std::string& path);
    int start();              // always 3
    EmulatorState stop();
    int pause();              // always 4
    int resume();             // always 3
    EmulatorState state() const;
    const std::string& programPath() const;
    // The lines logged since the last take, newest LogBuffer::kCapacity at
    // most, with the number of older ones dropped meanwhile.
    LogBuffer takeLog();
    // The texts of takeLog's lines, in order.
    std::vector<std::string> takeLogLines();
    DisplayState copyDisplay() const;
    // The brick's keys, as the user holds them (bits of RcxButton). A press
    // is also remembered until the program has read the key, so that a click
    // shorter than the program's polling still reaches it.
    void pressButtons(unsigned buttons);
    void releaseButtons(unsigned buttons);

    // --- lockstep with a simulation (the owner's choice) --------------------
    // By default a started program runs on an engine thread of its own and
    // reads the host's clock (the window). After runInLockstep a started
    // program runs only inside advanceTo, on the caller's thread, and reads
    // simulated time; the bytes it sends over infrared wait in an outbox
    // until deliverInfrared. Choose before start; it holds for every later
    // run of this Emulator. The simulated clock starts again at 0; a rate of
    // 0 (or less) goes back to the engine thread and the host's clock.
    // In lockstep a stop ends the program at once (no later slice need come
    // for it), and a pause holds it between two slices.
    void runInLockstep(int instructionsPerMs);
    bool inLockstep() const;
    // Runs the program from the simulated time reached so far to toMs (at
    // most instructionsPerMs instructions to the millisecond, less while all
    // its threads sleep or wait) and makes toMs the time reached.
    Engine::Slice advanceTo(std::uint32_t toMs);
    std::uint32_t simulatedMs() const { return simulatedMs_.load(std::memory_order_relaxed); }
    // Hands the outbox's bytes to every other Emulator, as irSend does
    // outside lockstep.
    void deliverInfrared();
    // The class of the last exception a program of this Emulator did not
    // catch since its last start (empty when none).
    std::string uncaughtException() const;
    // The uncaught exception's place and the calls that led there, one per
    // line, innermost first, as the debug map names them; empty without a
    // map or an exception. Both are cleared by the next start.
    std::string uncaughtReport() const;
    void noteUncaughtException(const std::string& className, const std::string& report = std::string());

    // --- render thread side ------------------------------------------------
    EmulatorState setSensorValue(int port, int value);
    int motorValue(int index) const;
    // The power level 0..7 that the program gave with its last motor command
    // for the output; kFullMotorPower after a reset.
    int motorPower(int index) const;
    static constexpr int kFullMotorPower = 7;

    // --- engine side (called by the Engine on its own thread) --------------
    void notify(int kind);    // 0 state change, 1 log line, 2 display refresh
    void reset();
    void log(int level, const std::string& text, LogKind kind = LogKind::Trace);
    void displaySegment(int code, double value);
    // The main number with its decimal point `decimals` digits from the
    // right (0..3), as signed or unsigned.
    void displayNumber(bool isSigned, double value, int decimals);
    // Sets an output's mode and keeps its power level.
    EmulatorState setMotorValue(int index, int value);
    // Sets an output's mode and its power level (brought into 0..7), as the
    // program's motor call gives them.
    EmulatorState setMotorValue(int index, int value, int power);
    int irAvailable();
    int irReadByte();
    void irSend(const std::vector<std::uint8_t>& bytes);
    void receiveBytes(const std::vector<std::uint8_t>& bytes);

    // Cheap, lock-free reads made before every interpreted instruction.
    bool stopRequested() const { return stopRequested_.load(std::memory_order_acquire) != 0; }
    std::uint16_t sensorValue(int port) const {
        return port >= 0 && port < 3 ? sensorValues_[port].load(std::memory_order_relaxed) : 0;
    }
    // Number of infrared bytes queued, without dropping old ones; the engine
    // calls irAvailable() only when this is not zero.
    int irQueuedHint() const { return irQueued_.load(std::memory_order_relaxed); }
    // The keys held or pressed since the program last read them; the poller
    // looks without taking the presses.
    unsigned buttonsDown() const {
        return (buttonsHeld_.load(std::memory_order_acquire) | buttonsPressed_.load(std::memory_order_acquire)) &
               kAllButtons;
    }
    // The program reads the keys of `which`: those held or pressed since its
    // last read. Their remembered presses are used up.
    unsigned readButtons(unsigned which) {
        const unsigned pressed = buttonsPressed_.fetch_and(~which, std::memory_order_acq_rel);
        return (buttonsHeld_.load(std::memory_order_acquire) | pressed) & which & kAllButtons;
    }

    // Lets an engine whose program threads all sleep or wait pause without
    // burning a core: returns when a sensor reading changes, infrared bytes
    // arrive, a key is pressed or released, a stop is requested, or the
    // timeout passes, whichever is first.
    // Returns at once if such an event happened since the previous call.
    void waitForActivity(std::chrono::milliseconds timeout);

private:
    std::atomic<int> stopRequested_{0};
    std::atomic<std::uint16_t> sensorValues_[3]{};
    std::atomic<int> irQueued_{0};
    std::atomic<std::uint32_t> simulatedMs_{0};
    // Keys: written by the GUI thread (or a tool), read by the engine thread.
    std::atomic<unsigned> buttonsHeld_{0};
    std::atomic<unsigned> buttonsPressed_{0};
    // The rest of the state (engine, locks, listeners, display, log, motor
    // modes, infrared queue) lives below.
    struct Impl;
    std::unique_ptr<Impl> impl_;

    // Stop flag, sensor readings, motor modes, display and infrared queue
    // back to their power-on values (construction and reset).
    void clearRcxState();
    // Mode of an output, and its power level when power is given.
    void storeMotor(int index, int value, const int* power);
    // Seconds that stamp and age received infrared bytes.
    std::int64_t infraredSeconds() const;
    void broadcast(const std::vector<std::uint8_t>& bytes);
};

}  // namespace vandu
