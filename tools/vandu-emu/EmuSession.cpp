#include "tools/vandu-emu/EmuSession.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace vandu::emu {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPoll{20};
// How long the robots must stay quiet after their programs ended before the
// session ends: an engine resets its robot once more on its way out.
constexpr std::chrono::milliseconds kSettle{100};
// How long a --press holds its key.
constexpr double kPressSeconds = 0.1;

struct KeyChange {
    double seconds;
    unsigned button;
    bool down;
};

// The presses and releases of the command line in time order.
std::vector<KeyChange> keyChanges(const std::vector<KeyPress>& presses) {
    std::vector<KeyChange> changes;
    for (const KeyPress& press : presses) {
        changes.push_back({press.seconds, press.button, true});
        changes.push_back({press.seconds + kPressSeconds, press.button, false});
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const KeyChange& a, const KeyChange& b) { return a.seconds < b.seconds; });
    return changes;
}
// Lines waiting for a slow reader; more are dropped, not stored.
constexpr std::size_t kMaxPendingOutput = 4u << 20;
// How long the output may take to drain once the programs have ended.
constexpr std::chrono::seconds kDrainGrace{2};
}  // namespace

void EmuSession::Wakeup::post(EmulatorEvent event) {
    if (event == EmulatorEvent::State) ++stateEvents_;
    session_.signal();
}

EmuSession::EmuSession(const EmuOptions& options)
    : options_(options), output_(STDOUT_FILENO, kMaxPendingOutput) {
    const bool prefixed = options.images.size() > 1;
    for (std::size_t i = 0; i < options.images.size(); ++i) {
        Robot robot;
        if (prefixed) robot.prefix = "[" + std::to_string(i) + "] ";
        robot.wakeup = std::make_unique<Wakeup>(*this);
        robot.emulator = std::make_unique<Emulator>();
        robot.emulator->subscribe(robot.wakeup.get(), kSubscribeLog);
        robots_.push_back(std::move(robot));
    }
}

EmuSession::~EmuSession() {
    // Emulators first (each waits for its engine threads), then the listeners.
    for (Robot& robot : robots_) robot.emulator.reset();
}

void EmuSession::signal() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        ++events_;
    }
    wake_.notify_all();
}

bool EmuSession::waitForEvent(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    const bool woken = wake_.wait_for(lock, timeout, [&] { return events_ != eventsSeen_; });
    eventsSeen_ = events_;
    return woken;
}

// The engine thread announces the start of a run with a state event, so a
// robot whose state is no longer running after such an event has ended.
bool EmuSession::ended(const Robot& robot) const {
    if (robot.wakeup->stateEvents() == robot.stateEventsAtStart) return false;
    const EmulatorState state = robot.emulator->state();
    return state != EmulatorState::ProgramRunning && state != EmulatorState::ProgramPaused;
}

bool EmuSession::allEnded() const {
    for (const Robot& robot : robots_)
        if (!ended(robot)) return false;
    return true;
}

void EmuSession::printLogLines(Robot& robot, std::FILE* out) {
    for (const std::string& line : robot.emulator->takeLogLines()) {
        const std::string text = robot.prefix + line + "\n";
        std::fwrite(text.data(), 1, text.size(), out);
    }
    std::fflush(out);
}

void EmuSession::printAllLogLines() {
    for (Robot& robot : robots_)
        for (const std::string& line : robot.emulator->takeLogLines()) output_.add(robot.prefix + line + "\n");
    output_.writeReady();
}

int EmuSession::run() {
    bool loaded = true;
    for (std::size_t i = 0; i < robots_.size(); ++i)
        if (robots_[i].emulator->load(options_.images[i]) != EmulatorState::ProgramLoaded)
            loaded = false;
    if (!loaded) {
        for (Robot& robot : robots_)
            if (robot.emulator->state() != EmulatorState::ProgramLoaded)
                printLogLines(robot, stderr);
        return 2;
    }

    for (Robot& robot : robots_)
        for (const auto& [port, value] : options_.sensors)
            robot.emulator->setSensorValue(port, value);
    for (Robot& robot : robots_) {
        robot.stateEventsAtStart = robot.wakeup->stateEvents();
        robot.emulator->start();
    }

    const auto started = Clock::now();
    const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options_.seconds));
    const std::vector<KeyChange> changes = keyChanges(options_.presses);
    std::size_t nextChange = 0;
    bool stopped = false;
    while (true) {
        waitForEvent(kPoll);
        const double now = std::chrono::duration<double>(Clock::now() - started).count();
        for (; nextChange < changes.size() && changes[nextChange].seconds <= now; ++nextChange) {
            for (Robot& robot : robots_) {
                if (changes[nextChange].down)
                    robot.emulator->pressButtons(changes[nextChange].button);
                else
                    robot.emulator->releaseButtons(changes[nextChange].button);
            }
        }
        printAllLogLines();
        if (allEnded()) break;
        if (!stopped && Clock::now() >= deadline) {
            for (Robot& robot : robots_) robot.emulator->stop();
            stopped = true;
        }
    }
    while (waitForEvent(kSettle)) printAllLogLines();
    printAllLogLines();
    output_.drain(Clock::now() + kDrainGrace);
    return stopped ? 3 : 0;
}

}  // namespace vandu::emu
