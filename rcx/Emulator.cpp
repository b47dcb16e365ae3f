#include "rcx/Emulator.h"

#include "rcx/Console.h"
#include "rcx/Engine.h"
#include "rcx/InfraredClock.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <utility>

namespace vandu {
namespace {

// Every live Emulator, so that infrared bytes sent by one robot reach all the
// others. Created on first use, hence before and destroyed after any Emulator.
struct EmulatorRegistry {
    std::mutex mutex;
    std::vector<Emulator*> emulators;
};

EmulatorRegistry& registry() {
    static EmulatorRegistry instance;
    return instance;
}

constexpr int kPortCount = 3;
constexpr int kMotorCount = 3;
// Received infrared bytes older than this many whole seconds are dropped.
constexpr std::int64_t kInfraredLifetime = 3;
constexpr int kEmptyInfrared = 0xFF;

// Display codes besides the segment indices 0..23.
constexpr int kSignedNumber = 24;
constexpr int kUnsignedNumber = 25;
constexpr int kProgramNumber = 26;
constexpr int kClearSegments = 28;
constexpr int kRefresh = 29;
constexpr int kAllSegments = 30;

// Drops the bytes that have been waiting longer than their lifetime.
void dropOldInfrared(std::deque<std::pair<std::uint8_t, std::int64_t>>& queue, std::int64_t now) {
    while (!queue.empty() && queue.front().second + kInfraredLifetime < now) queue.pop_front();
}

int toProgramNumber(double value) {
    if (!std::isfinite(value)) return DisplayState::kNoProgramNumber;
    const double clamped = std::clamp(value, -2147483648.0, 2147483647.0);
    return static_cast<int>(clamped);
}

}  // namespace

// Locks and what they guard. Each group has its own mutex; the stop flag, the
// three sensor readings and the infrared count mirror are atomics in the
// header because the engine reads them before every instruction.
//
// Nesting: lifecycle -> engine; lifecycle -> sensor -> motor -> display ->
// infrared (clearing); log -> listener; display -> listener; registry ->
// receiver's infrared -> sender's own infrared. The console and activity
// mutexes are leaves. reset() clears each group under its lock and releases
// them all before it loads the program again, because loading logs and
// notifies (log and listener locks): holding the group locks across it would
// make reset re-enter the log lock on the same thread. Reset, load and start
// are instead serialised by the lifecycle lock, which nothing holds while it
// waits for an engine thread.
struct Emulator::Impl {
    std::mutex lifecycleMutex;
    std::string programPath;  // written by load (GUI thread) under lifecycleMutex
    std::atomic<bool> closing{false};

    // The current engine and the engines it replaced. An engine is released
    // only once its worker thread has ended (or never ran), and never by its
    // own thread; shared ownership lets callers use an engine outside the lock.
    mutable std::mutex engineMutex;
    std::shared_ptr<Engine> engine;
    std::vector<std::shared_ptr<Engine>> retired;

    std::mutex sensorMutex;  // serialises writers of the sensor readings

    mutable std::mutex motorMutex;
    std::uint16_t motorValues[kMotorCount] = {};
    std::uint8_t motorPowers[kMotorCount] = {Emulator::kFullMotorPower, Emulator::kFullMotorPower,
                                             Emulator::kFullMotorPower};

    std::mutex logMutex;
    LogBuffer logLines;

    mutable std::mutex displayMutex;
    DisplayState display;

    std::mutex listenerMutex;
    std::vector<std::pair<EmulatorListener*, int>> listeners;

    std::mutex infraredMutex;
    std::deque<std::pair<std::uint8_t, std::int64_t>> infraredQueue;  // (byte, seconds)
    bool infraredSent = false;

    // Lockstep: instructions to the simulated millisecond (0: not in
    // lockstep), and the infrared bytes sent since the last delivery.
    std::atomic<int> lockstepRate{0};
    std::vector<std::uint8_t> infraredOutbox;  // under infraredMutex
    std::string uncaught;                      // under logMutex
    std::string uncaughtReport;                // under logMutex

    std::mutex activityMutex;
    std::condition_variable activityChanged;
    std::uint64_t activityCount = 0;
    std::uint64_t activitySeen = 0;

    std::shared_ptr<Engine> currentEngine() const {
        std::lock_guard<std::mutex> lock(engineMutex);
        return engine;
    }

    void signalActivity() {
        {
            std::lock_guard<std::mutex> lock(activityMutex);
            ++activityCount;
        }
        activityChanged.notify_all();
    }

    // Takes the retired engines out of the list: all of them when waitAll is
    // set, otherwise only those whose thread has ended or never started. The
    // caller joins and drops them outside the engine lock.
    std::vector<std::shared_ptr<Engine>> takeRetired(bool waitAll) {
        std::vector<std::shared_ptr<Engine>> taken;
        std::lock_guard<std::mutex> lock(engineMutex);
        auto keep = std::stable_partition(retired.begin(), retired.end(), [&](const auto& e) {
            return !(waitAll || !e->launched() || e->threadEnded());
        });
        std::move(keep, retired.end(), std::back_inserter(taken));
        retired.erase(keep, retired.end());
        return taken;
    }
};

namespace {

// Ends the threads of engines taken out of an Emulator; a paused one is let go
// first so that it can see the stop request or finish.
void finishEngines(std::vector<std::shared_ptr<Engine>>& engines) {
    for (auto& e : engines) {
        if (e->launched()) {
            if (e->state() == EmulatorState::ProgramPaused) e->resume();
            e->join();
        }
    }
    engines.clear();
}

}  // namespace

Emulator::Emulator() : impl_(std::make_unique<Impl>()) {
    impl_->engine = std::make_shared<Engine>(*this);
    clearRcxState();
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().emulators.push_back(this);
}

Emulator::~Emulator() {
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto& list = registry().emulators;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    impl_->closing = true;
    stopRequested_.store(1, std::memory_order_release);
    impl_->signalActivity();

    // A running engine resets this Emulator when it ends, retiring itself and
    // creating a fresh engine; so the current one is joined first, then
    // everything that is left.
    std::vector<std::shared_ptr<Engine>> running{impl_->currentEngine()};
    finishEngines(running);
    auto rest = impl_->takeRetired(true);
    finishEngines(rest);
    std::shared_ptr<Engine> last;
    {
        std::lock_guard<std::mutex> lock(impl_->engineMutex);
        last.swap(impl_->engine);
    }
}

void Emulator::clearRcxState() {
    stopRequested_.store(0, std::memory_order_release);
    std::lock_guard<std::mutex> sensorLock(impl_->sensorMutex);
    std::lock_guard<std::mutex> motorLock(impl_->motorMutex);
    std::lock_guard<std::mutex> displayLock(impl_->displayMutex);
    for (auto& value : sensorValues_) value.store(0, std::memory_order_relaxed);
    std::fill(std::begin(impl_->motorValues), std::end(impl_->motorValues), 0);
    std::fill(std::begin(impl_->motorPowers), std::end(impl_->motorPowers), kFullMotorPower);
    DisplayState& display = impl_->display;
    std::fill(display.segments.begin(), display.segments.end() - 1, 0);  // not 23
    display.number = DisplayState::kNoNumber;
    display.decimals = 0;
    display.programNumber = DisplayState::kNoProgramNumber;
    std::lock_guard<std::mutex> infraredLock(impl_->infraredMutex);
    impl_->infraredQueue.clear();
    impl_->infraredSent = false;
    irQueued_.store(0, std::memory_order_relaxed);
}

// --- GUI side ----------------------------------------------------------------

void Emulator::pressButtons(unsigned buttons) {
    buttons &= kAllButtons;
    if (buttons == 0) return;
    buttonsHeld_.fetch_or(buttons, std::memory_order_acq_rel);
    buttonsPressed_.fetch_or(buttons, std::memory_order_acq_rel);
    impl_->signalActivity();
}

void Emulator::releaseButtons(unsigned buttons) {
    buttonsHeld_.fetch_and(~(buttons & kAllButtons), std::memory_order_acq_rel);
    impl_->signalActivity();
}

void Emulator::subscribe(EmulatorListener* handler, int kind) {
    std::lock_guard<std::mutex> lock(impl_->listenerMutex);
    impl_->listeners.emplace_back(handler, kind);
}

void Emulator::unsubscribe(EmulatorListener* handler) {
    std::lock_guard<std::mutex> lock(impl_->listenerMutex);
    auto& listeners = impl_->listeners;
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [&](const auto& pair) { return pair.first == handler; });
    if (found != listeners.end()) listeners.erase(found);
}

EmulatorState Emulator::load(const std::string& path) {
    std::lock_guard<std::mutex> lifecycle(impl_->lifecycleMutex);
    // A running program keeps its image; the new path is read at the next reset.
    impl_->programPath = path;
    const EmulatorState result = impl_->currentEngine()->open(path);
    notify(0);
    return result;
}

int Emulator::start() {
    // The engine of the previous run may still be finishing (it resets this
    // Emulator a second time on its way out). Let it end first, so that its
    // last reset cannot replace the engine launched here.
    auto finishing = impl_->takeRetired(true);
    finishEngines(finishing);

    std::lock_guard<std::mutex> lifecycle(impl_->lifecycleMutex);
    auto engine = impl_->currentEngine();
    if (engine->state() == EmulatorState::ProgramLoaded) {
        // A stop is meant for the run it was asked of: one that came after
        // that run had ended (and reset the flag) must not end this one.
        stopRequested_.store(0, std::memory_order_release);
        {
            std::lock_guard<std::mutex> lock(impl_->logMutex);
            impl_->uncaught.clear();
            impl_->uncaughtReport.clear();
        }
        if (inLockstep()) {
            engine->startStepped();
        } else if (engine->launch()) {
            consoleWrite("[DEBUG]: emulator_start(): thread launched... \n");
        }
    }
    return 3;
}

EmulatorState Emulator::stop() {
    stopRequested_.store(1, std::memory_order_release);
    impl_->signalActivity();
    // A program in lockstep would see the request only in its next slice,
    // and none may come (the simulation's run has ended): it ends now.
    if (inLockstep()) impl_->currentEngine()->endStepped();
    return state();
}

int Emulator::pause() {
    // Only a running program can be held: pausing an engine that never ran
    // would leave it claiming to run after resume.
    auto engine = impl_->currentEngine();
    if (engine->state() == EmulatorState::ProgramRunning) {
        engine->pause();
        // Wakes a program whose threads all wait, so that it reaches the
        // gate now; then waits until it is held there, so that a native
        // still under way (a motor command) is done before the caller goes on.
        impl_->signalActivity();
        engine->waitUntilHeld();
        notify(0);
    }
    return 4;
}

int Emulator::resume() {
    auto engine = impl_->currentEngine();
    if (engine->state() == EmulatorState::ProgramPaused) engine->resume();
    return 3;
}

EmulatorState Emulator::state() const {
    std::lock_guard<std::mutex> lock(impl_->engineMutex);
    return impl_->engine->state();
}

const std::string& Emulator::programPath() const {
    return impl_->programPath;
}

LogBuffer Emulator::takeLog() {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    return impl_->logLines.take();
}

std::vector<std::string> Emulator::takeLogLines() {
    const LogBuffer taken = takeLog();
    std::vector<std::string> lines;
    lines.reserve(taken.lines().size());
    for (const LogLine& line : taken.lines()) lines.push_back(line.text);
    return lines;
}

DisplayState Emulator::copyDisplay() const {
    std::lock_guard<std::mutex> lock(impl_->displayMutex);
    return impl_->display;
}

// --- render thread side --------------------------------------------------------

EmulatorState Emulator::setSensorValue(int port, int value) {
    if (port >= 0 && port < kPortCount) {
        const auto reading = static_cast<std::uint16_t>(value);
        std::lock_guard<std::mutex> lock(impl_->sensorMutex);
        if (reading != sensorValues_[port].load(std::memory_order_relaxed)) {
            consoleWrite("\n-->Emulator Sensor activity: " + std::to_string(port) +
                         " value changed: " + std::to_string(reading) + "\n \n");
            sensorValues_[port].store(reading, std::memory_order_relaxed);
            impl_->signalActivity();
        }
    }
    return state();
}

int Emulator::motorValue(int index) const {
    if (index < 0 || index >= kMotorCount) return 0;
    std::lock_guard<std::mutex> lock(impl_->motorMutex);
    return impl_->motorValues[index];
}

int Emulator::motorPower(int index) const {
    if (index < 0 || index >= kMotorCount) return kFullMotorPower;
    std::lock_guard<std::mutex> lock(impl_->motorMutex);
    return impl_->motorPowers[index];
}

// --- engine side -----------------------------------------------------------------

void Emulator::notify(int kind) {
    std::lock_guard<std::mutex> lock(impl_->listenerMutex);
    for (const auto& [handler, s] : impl_->listeners) {
        if (s == kSubscribeLog && kind == 1) {
            handler->post(EmulatorEvent::Log);
            continue;
        }
        if (s == kSubscribeAll && kind == 1) {
            handler->post(EmulatorEvent::Log);
            handler->post(EmulatorEvent::State);
        } else {
            if (s == kSubscribeState || kind == 0) handler->post(EmulatorEvent::State);
            if (s == kSubscribeAll || kind == 0) handler->post(EmulatorEvent::State);
        }
        if (s == kSubscribeDisplay || kind == 2) handler->post(EmulatorEvent::Display);
        if (s == kSubscribeAll || kind == 2) handler->post(EmulatorEvent::Display);
    }
}

void Emulator::reset() {
    {
        std::lock_guard<std::mutex> lifecycle(impl_->lifecycleMutex);
        auto fresh = std::make_shared<Engine>(*this);
        // The fresh engine is loaded before it becomes current, so nobody sees
        // the state dip to Stopped between two runs of the same program.
        // While the Emulator is being destroyed nothing will run again.
        const bool reload = !impl_->programPath.empty() && !impl_->closing;
        if (reload) fresh->open(impl_->programPath);
        {
            std::lock_guard<std::mutex> lock(impl_->engineMutex);
            // The old engine may be the caller's own, still on its way out.
            impl_->retired.push_back(std::move(impl_->engine));
            impl_->engine = fresh;
        }
        clearRcxState();
        if (reload) notify(0);
    }
    auto ended = impl_->takeRetired(false);
    finishEngines(ended);
}

void Emulator::log(int /*level*/, const std::string& text, LogKind kind) {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    LogLine line{kind, text};
    // Inside a slice the clock still reads the step's start.
    if (inLockstep()) line.simulatedMs = simulatedMs();
    impl_->logLines.add(std::move(line));
    notify(1);
}

void Emulator::displaySegment(int code, double value) {
    std::lock_guard<std::mutex> lock(impl_->displayMutex);
    DisplayState& display = impl_->display;
    if (code >= 0 && code < DisplayState::kSegmentCount) {
        display.segments[static_cast<std::size_t>(code)] = value == 0 ? 1 : 0;
        return;
    }
    switch (code) {
    case kSignedNumber:
        display.numberSigned = 1;
        display.number = value;
        display.decimals = 0;
        break;
    case kUnsignedNumber:
        display.numberSigned = 0;
        display.number = value;
        display.decimals = 0;
        break;
    case kProgramNumber: display.programNumber = toProgramNumber(value); break;
    case kClearSegments: display.segments.fill(0); break;
    case kRefresh: notify(2); break;
    case kAllSegments: display.segments.fill(1); break;
    default: break;
    }
}

void Emulator::displayNumber(bool isSigned, double value, int decimals) {
    std::lock_guard<std::mutex> lock(impl_->displayMutex);
    DisplayState& display = impl_->display;
    display.numberSigned = isSigned ? 1 : 0;
    display.number = value;
    display.decimals = static_cast<std::uint8_t>(std::clamp(decimals, 0, 3));
}

EmulatorState Emulator::setMotorValue(int index, int value) {
    storeMotor(index, value, nullptr);
    return state();
}

EmulatorState Emulator::setMotorValue(int index, int value, int power) {
    const int level = std::clamp(power, 0, kFullMotorPower);
    storeMotor(index, value, &level);
    return state();
}

void Emulator::storeMotor(int index, int value, const int* power) {
    consoleWrite("Emulator: Motor " + std::to_string(index) + " value changed: " +
                 std::to_string(value) + "\n");
    if (index >= 0 && index < kMotorCount) {
        std::lock_guard<std::mutex> lock(impl_->motorMutex);
        impl_->motorValues[index] = static_cast<std::uint16_t>(value);
        if (power) impl_->motorPowers[index] = static_cast<std::uint8_t>(*power);
    } else {
        consoleWrite("Emulator: Unknown Motor Index: " + std::to_string(index) +
                     " ignoring value: " + std::to_string(value) + "\n");
    }
}

// --- lockstep ------------------------------------------------------------------

void Emulator::runInLockstep(int instructionsPerMs) {
    impl_->lockstepRate.store(std::max(instructionsPerMs, 0));
    simulatedMs_.store(0, std::memory_order_relaxed);
}

bool Emulator::inLockstep() const { return impl_->lockstepRate.load() > 0; }

Engine::Slice Emulator::advanceTo(std::uint32_t toMs) {
    const std::uint32_t fromMs = simulatedMs();
    Engine::Slice slice;
    // Held here: a program that ends resets this Emulator, which retires
    // the engine while it is still on its way out of advance.
    const std::shared_ptr<Engine> engine = impl_->currentEngine();
    if (inLockstep() && engine->state() == EmulatorState::ProgramRunning)
        slice = engine->advance(fromMs, toMs, std::uint64_t(impl_->lockstepRate.load()));
    simulatedMs_.store(toMs, std::memory_order_relaxed);
    return slice;
}

void Emulator::deliverInfrared() {
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard<std::mutex> lock(impl_->infraredMutex);
        bytes.swap(impl_->infraredOutbox);
    }
    if (!bytes.empty()) broadcast(bytes);
}

std::string Emulator::uncaughtException() const {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    return impl_->uncaught;
}

std::string Emulator::uncaughtReport() const {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    return impl_->uncaughtReport;
}

void Emulator::noteUncaughtException(const std::string& className, const std::string& report) {
    std::lock_guard<std::mutex> lock(impl_->logMutex);
    impl_->uncaught = className;
    impl_->uncaughtReport = report;
}

std::int64_t Emulator::infraredSeconds() const {
    if (inLockstep()) return std::int64_t(simulatedMs() / 1000);
    return infraredNow();
}

int Emulator::irAvailable() {
    std::lock_guard<std::mutex> lock(impl_->infraredMutex);
    auto& queue = impl_->infraredQueue;
    if (!queue.empty()) dropOldInfrared(queue, infraredSeconds());
    const int count = static_cast<int>(queue.size());
    irQueued_.store(count, std::memory_order_relaxed);
    return count;
}

int Emulator::irReadByte() {
    std::lock_guard<std::mutex> lock(impl_->infraredMutex);
    auto& queue = impl_->infraredQueue;
    if (queue.empty()) return kEmptyInfrared;
    const int byte = queue.front().first;
    queue.pop_front();
    irQueued_.store(static_cast<int>(queue.size()), std::memory_order_relaxed);
    return byte;
}

void Emulator::irSend(const std::vector<std::uint8_t>& bytes) {
    if (inLockstep()) {
        // Delivered at the end of the step, so that what the others receive
        // does not depend on which engine ran first.
        std::lock_guard<std::mutex> lock(impl_->infraredMutex);
        impl_->infraredOutbox.insert(impl_->infraredOutbox.end(), bytes.begin(), bytes.end());
        impl_->infraredSent = true;
        return;
    }
    broadcast(bytes);
}

void Emulator::broadcast(const std::vector<std::uint8_t>& bytes) {
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        for (Emulator* receiver : registry().emulators)
            if (receiver != this) receiver->receiveBytes(bytes);
    }
    std::lock_guard<std::mutex> lock(impl_->infraredMutex);
    impl_->infraredSent = true;
}

void Emulator::receiveBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    {
        std::lock_guard<std::mutex> lock(impl_->infraredMutex);
        // A program that never reads must not make the queue grow: old bytes
        // go at every arrival too, and a full queue loses its oldest.
        auto& queue = impl_->infraredQueue;
        const std::int64_t now = infraredSeconds();
        dropOldInfrared(queue, now);
        const std::size_t kept = std::min(bytes.size(), Emulator::kInfraredCapacity);
        for (auto byte = bytes.end() - std::ptrdiff_t(kept); byte != bytes.end(); ++byte) {
            if (queue.size() == Emulator::kInfraredCapacity) queue.pop_front();
            queue.emplace_back(*byte, now);
        }
        irQueued_.store(static_cast<int>(queue.size()), std::memory_order_relaxed);
    }
    impl_->signalActivity();
}

void Emulator::waitForActivity(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(impl_->activityMutex);
    impl_->activityChanged.wait_for(lock, timeout,
                                    [&] { return impl_->activityCount != impl_->activitySeen; });
    impl_->activitySeen = impl_->activityCount;
}

}  // namespace vandu
