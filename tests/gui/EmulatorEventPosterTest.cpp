#include "gui/EmulatorEventPoster.h"
#include "rcx/Emulator.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// The Emulator's events reach a wx event handler as queued events, posted
// from other threads and handled on this one, with no window and no display.
namespace vandu {
namespace {

// Counts the events it handles, by kind, and notes the thread it ran on.
class CountingHandler : public wxEvtHandler {
public:
    CountingHandler() {
        Bind(EVT_EMULATOR_LOG, [this](wxCommandEvent& event) { note(EmulatorEvent::Log, event); });
        Bind(EVT_EMULATOR_STATE, [this](wxCommandEvent& event) { note(EmulatorEvent::State, event); });
        Bind(EVT_EMULATOR_DISPLAY, [this](wxCommandEvent& event) { note(EmulatorEvent::Display, event); });
    }
    int count(EmulatorEvent kind) const { return counts[static_cast<std::size_t>(kind)]; }

    std::array<int, 3> counts{};
    bool allOnHandlerThread = true;
    bool anyPropagates = false;

private:
    void note(EmulatorEvent kind, wxCommandEvent& event) {
        ++counts[static_cast<std::size_t>(kind)];
        allOnHandlerThread = allOnHandlerThread && std::this_thread::get_id() == handlerThread;
        anyPropagates = anyPropagates || event.ShouldPropagate();
    }
    std::thread::id handlerThread = std::this_thread::get_id();
};

// Handles every event queued so far, then lets the application go idle, as
// one turn of the event loop does. A console application object runs the
// queue here: there is no window system.
void handlePendingEvents() {
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    wxAppConsole::GetInstance()->ProcessIdle();
}

struct Expected {
    int log, state, display;
};

struct NotifyCase {
    const char* name;
    int subscriptionKind;
    int notification;  // 0 state, 1 log, 2 display
    Expected waiting;  // events of each kind that wait after any number of notifies
};

void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name; }

class EmulatorEventPosterTest : public ::testing::TestWithParam<NotifyCase> {};

// Engine threads notify many times while nobody handles: one event of each
// kind the table gives waits, however many posts there were. Once handled,
// the next notify queues one again. Events are handled on this thread and do
// not travel to parents.
TEST_P(EmulatorEventPosterTest, PostsWhileOneWaitsMergeIntoIt) {
    const NotifyCase& c = GetParam();
    Emulator emulator;
    CountingHandler handler;
    EmulatorEventPoster poster(handler);
    emulator.subscribe(&poster, c.subscriptionKind);

    constexpr int threads = 3;
    constexpr int notifiesPerThread = 2000;
    std::vector<std::thread> engines;
    for (int t = 0; t < threads; ++t)
        engines.emplace_back([&] {
            for (int i = 0; i < notifiesPerThread; ++i) emulator.notify(c.notification);
        });
    for (std::thread& engine : engines) engine.join();
    handlePendingEvents();
    EXPECT_EQ(handler.count(EmulatorEvent::Log), c.waiting.log);
    EXPECT_EQ(handler.count(EmulatorEvent::State), c.waiting.state);
    EXPECT_EQ(handler.count(EmulatorEvent::Display), c.waiting.display);

    // Nothing waits now; the next notify queues again.
    handlePendingEvents();
    EXPECT_EQ(handler.count(EmulatorEvent::Log), c.waiting.log);
    emulator.notify(c.notification);
    handlePendingEvents();
    emulator.unsubscribe(&poster);
    EXPECT_EQ(handler.count(EmulatorEvent::Log), 2 * c.waiting.log);
    EXPECT_EQ(handler.count(EmulatorEvent::State), 2 * c.waiting.state);
    EXPECT_EQ(handler.count(EmulatorEvent::Display), 2 * c.waiting.display);
    EXPECT_TRUE(handler.allOnHandlerThread);
    EXPECT_FALSE(handler.anyPropagates);
}

INSTANTIATE_TEST_SUITE_P(
    SubscriptionKinds, EmulatorEventPosterTest,
    ::testing::Values(NotifyCase{"PanelOnStateChange", kSubscribeAll, 0, {0, 1, 1}},
                      NotifyCase{"PanelOnLogLine", kSubscribeAll, 1, {1, 1, 1}},
                      NotifyCase{"PanelOnDisplayRefresh", kSubscribeAll, 2, {0, 1, 1}},
                      NotifyCase{"DisplayViewOnStateChange", kDisplayEventKind, 0, {0, 1, 0}},
                      NotifyCase{"DisplayViewOnLogLine", kDisplayEventKind, 1, {0, 0, 0}},
                      NotifyCase{"DisplayViewOnDisplayRefresh", kDisplayEventKind, 2, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<NotifyCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Takes every log line on each log event, as the robot panel does.
class LogTaker : public wxEvtHandler {
public:
    explicit LogTaker(Emulator& emulator) : emulator_(emulator) {
        Bind(EVT_EMULATOR_LOG, [this](wxCommandEvent&) {
            ++events;
            for (const std::string& line : emulator_.takeLogLines()) lines.push_back(line);
        });
    }
    int events = 0;
    std::vector<std::string> lines;

private:
    Emulator& emulator_;
};

// An engine logs without pause while this thread handles what arrives: the
// merged events lose no line, each line arrives once and in order, and each
// turn of the event loop handles one log event at most (so the loop gets
// back to the user's input however fast the program logs).
TEST(EmulatorEventPosterMerging, EveryLineLoggedDuringTheFloodIsTaken) {
    Emulator emulator;
    LogTaker taker(emulator);
    EmulatorEventPoster poster(taker);
    emulator.subscribe(&poster, kSubscribeLog);
    // Fewer than the Emulator keeps, so that none can be dropped.
    constexpr int lines = static_cast<int>(LogBuffer::kCapacity) - 1;
    std::atomic<bool> done{false};
    std::thread engine([&] {
        for (int i = 0; i < lines; ++i) emulator.log(0, std::to_string(i));
        done = true;
    });
    int turns = 0;
    while (!done.load()) {
        handlePendingEvents();
        ++turns;
        std::this_thread::yield();
    }
    engine.join();
    handlePendingEvents();
    handlePendingEvents();
    turns += 2;
    emulator.unsubscribe(&poster);
    EXPECT_LE(taker.events, turns);

    std::vector<std::string> expected;
    for (int i = 0; i < lines; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(taker.lines, expected);
    EXPECT_GE(taker.events, 1);
}

// An engine thread keeps notifying while handlers come and go. After its
// owner unsubscribes, no new event reaches a handler; a handler destroyed
// with events still queued takes them with it (the sanitizers watch that no
// freed handler is touched).
TEST(EmulatorEventPosterLifetime, NothingArrivesAfterUnsubscribeAndQueuedEventsDieWithTheHandler) {
    Emulator emulator;
    CountingHandler witness;
    EmulatorEventPoster witnessPoster(witness);
    emulator.subscribe(&witnessPoster, kDisplayEventKind);
    std::atomic<bool> stop{false};
    // The queue is handled only while the engine holds still: a handler that
    // keeps receiving would keep the application's queue busy for ever.
    std::atomic<bool> holdStill{false};
    std::atomic<bool> stillNow{false};
    std::thread engine([&] {
        while (!stop.load()) {
            if (holdStill.load()) {
                stillNow = true;
                while (holdStill.load() && !stop.load()) std::this_thread::yield();
                stillNow = false;
                continue;
            }
            emulator.notify(2);
        }
    });
    const auto handleWhileStill = [&] {
        holdStill = true;
        while (!stillNow.load()) std::this_thread::yield();
        handlePendingEvents();
        holdStill = false;
        while (stillNow.load()) std::this_thread::yield();
    };
    for (int round = 0; round < 40; ++round) {
        auto handler = std::make_unique<CountingHandler>();
        EmulatorEventPoster poster(*handler);
        emulator.subscribe(&poster, kDisplayEventKind);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        emulator.unsubscribe(&poster);
        if (round % 2 == 0) {
            handleWhileStill();
            const int arrived = handler->count(EmulatorEvent::Display);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            handleWhileStill();
            EXPECT_EQ(handler->count(EmulatorEvent::Display), arrived) << "round " << round;
        }
        handler.reset();
    }
    stop = true;
    engine.join();
    emulator.unsubscribe(&witnessPoster);

    handlePendingEvents();
    // The engine really posted all along.
    EXPECT_GT(witness.count(EmulatorEvent::Display), 0);
    EXPECT_EQ(witness.count(EmulatorEvent::Log), 0);
}

}  // namespace
}  // namespace vandu

// wxWidgets' base library without a display: the application object that
// queued events need.
class WxBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { initializer_ = std::make_unique<wxInitializer>(); }
    void TearDown() override { initializer_.reset(); }

private:
    std::unique_ptr<wxInitializer> initializer_;
};

const auto* const wxBase = ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);
