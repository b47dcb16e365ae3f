// Programs run in lockstep with a simulation: on the caller's thread, in
// slices of simulated time, against a clock that reads simulated time.
#include "rcx/Emulator.h"
#include "tests/emulator/TestPrograms.h"
#include "tests/emulator/RecordingListener.h"
#include "tests/emulator/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace vandu {
namespace {

using testing::ConsoleCapture;
using testing::ImageFolder;
namespace programs = testing::programs;

constexpr std::uint32_t kStepMs = 10;

struct Totals {
    std::uint64_t instructions = 0;
    std::uint64_t largestSlice = 0;
    bool running = true;
};

class EmulatorLockstep : public ::testing::Test {
protected:
    std::unique_ptr<Emulator> startInLockstep(const testing::ImageBuilder& image, int rate) {
        auto emulator = std::make_unique<Emulator>();
        emulator->runInLockstep(rate);
        EXPECT_EQ(emulator->load(folder.write("program.emu", image)), EmulatorState::ProgramLoaded);
        emulator->start();
        EXPECT_EQ(emulator->state(), EmulatorState::ProgramRunning);
        return emulator;
    }

    // Advances in steps of kStepMs up to toMs.
    static Totals advance(Emulator& emulator, std::uint32_t toMs) {
        Totals totals;
        while (emulator.simulatedMs() < toMs) {
            const Engine::Slice slice = emulator.advanceTo(emulator.simulatedMs() + kStepMs);
            totals.instructions += slice.instructions;
            totals.largestSlice = std::max(totals.largestSlice, slice.instructions);
            totals.running = slice.running;
        }
        return totals;
    }

    ConsoleCapture console;
    ImageFolder folder;
};

TEST_F(EmulatorLockstep, ABusyLoopRunsItsBudgetPerStepAndNoMore) {
    for (int rate : {50, 400}) {
        auto emulator = startInLockstep(programs::spinsForever(), rate);
        const Totals totals = advance(*emulator, 1000);
        const std::uint64_t budget = std::uint64_t(rate) * 1000;
        EXPECT_TRUE(totals.running) << rate;
        EXPECT_EQ(emulator->simulatedMs(), 1000u);
        EXPECT_LE(totals.largestSlice, std::uint64_t(rate) * kStepMs) << rate;
        // Almost all of the budget goes into instructions (the rest into the
        // scheduler's rounds).
        EXPECT_GE(totals.instructions, budget * 9 / 10) << rate;
        EXPECT_LE(totals.instructions, budget) << rate;
        emulator->stop();
        emulator->advanceTo(emulator->simulatedMs() + kStepMs);
        EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded) << rate;
    }
}

TEST_F(EmulatorLockstep, ASleepingProgramCostsNearlyNothingAndItsTimeIsSimulated) {
    // It sleeps 5 ms at a time: the same number of wake-ups per simulated
    // second whatever the rate, each a handful of instructions.
    std::uint64_t counts[2] = {};
    const int rates[2] = {100, 2000};
    for (int i = 0; i < 2; ++i) {
        auto emulator = startInLockstep(programs::sleepsForever(), rates[i]);
        advance(*emulator, 100);  // past the start-up
        const Totals totals = advance(*emulator, 1100);
        EXPECT_TRUE(totals.running);
        counts[i] = totals.instructions;
        EXPECT_LT(totals.instructions, std::uint64_t(rates[i]) * 1000 / 20) << rates[i];
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_GT(counts[0], 0u);
}

TEST_F(EmulatorLockstep, AProgramThatEndsLeavesALoadedEngine) {
    auto emulator = startInLockstep(programs::endsAtOnce(), 100);
    const Engine::Slice slice = emulator->advanceTo(kStepMs);
    EXPECT_FALSE(slice.running);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
    const auto lines = emulator->takeLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Engine finished."), lines.end());
    // Nothing runs any more, and it can start again.
    EXPECT_EQ(emulator->advanceTo(2 * kStepMs).instructions, 0u);
    emulator->start();
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramRunning);
}

TEST_F(EmulatorLockstep, InfraredBytesWaitForTheDeliveryAtTheStepsEnd) {
    auto receiver = std::make_unique<Emulator>();
    receiver->runInLockstep(100);
    auto sender = startInLockstep(programs::busyRobot(), 100);
    sender->advanceTo(kStepMs);
    EXPECT_EQ(receiver->irAvailable(), 0);
    sender->deliverInfrared();
    EXPECT_GT(receiver->irAvailable(), 0);
    // Stamped with simulated seconds: gone once they are over 3 s old.
    receiver->advanceTo(5000);
    EXPECT_EQ(receiver->irAvailable(), 0);
}

// The infrared link carries 2400 baud, 11 bits to the byte: a send keeps
// it busy for the bytes' time, and a send meanwhile waits for it, however
// fast the brick runs.
TEST_F(EmulatorLockstep, SendingTakesTheLinksTimeAndASendWhileSendingWaits) {
    struct Case {
        int bytes;
        int pauseMs;
        int sendsInASecond;
        int outputAfterSend;   // 2: isSending said yes right after the send
        int outputAfterPause;  // 1: the link was free again after the pause
    };
    const Case cases[] = {
        {16, 0, 14, 2, 2},   // 74 ms a packet: at 0, 74, ..., 962
        {1, 0, 200, 2, 2},   // 5 ms a byte
        {100, 0, 3, 2, 2},   // 459 ms: at 0, 459, 918
        {16, 100, 10, 2, 1}, // the pause outlasts the packet: nobody waits
    };
    for (const Case& c : cases) {
        auto receiver = std::make_unique<Emulator>();
        auto sender = startInLockstep(programs::sendsPackets(c.bytes, c.pauseMs), 100000);
        advance(*sender, 1000);
        const auto lines = sender->takeLogLines();
        const std::string sent = "will send  " + std::to_string(c.bytes) + " bytes (";
        const auto sends = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, sent.size(), sent) == 0;
        });
        EXPECT_EQ(sends, c.sendsInASecond) << c.bytes << " bytes, pause " << c.pauseMs;
        EXPECT_EQ(sender->motorValue(0), c.outputAfterSend) << c.bytes << " bytes, pause " << c.pauseMs;
        EXPECT_EQ(sender->motorValue(2), c.outputAfterPause) << c.bytes << " bytes, pause " << c.pauseMs;
        sender->deliverInfrared();
        EXPECT_EQ(receiver->irAvailable(), std::min<int>(int(sends) * c.bytes, int(Emulator::kInfraredCapacity)));
    }
}

TEST_F(EmulatorLockstep, TwoRunsOfTheSameProgramAndReadingsAgreeStepForStep) {
    std::vector<std::uint64_t> slices[2];
    std::vector<int> motors[2];
    for (int run = 0; run < 2; ++run) {
        auto emulator = startInLockstep(programs::busyRobot(), 100);
        for (std::uint32_t t = kStepMs; t <= 500; t += kStepMs) {
            emulator->setSensorValue(0, int(t / 70));
            slices[run].push_back(emulator->advanceTo(t).instructions);
            motors[run].push_back(emulator->motorValue(0));
        }
    }
    EXPECT_EQ(slices[0], slices[1]);
    EXPECT_EQ(motors[0], motors[1]);
    EXPECT_NE(std::count(motors[0].begin(), motors[0].end(), 1), 0);
    EXPECT_NE(std::count(motors[0].begin(), motors[0].end(), 2), 0);
}

// The window's robot pages pause, resume and stop programs from the GUI
// thread while the simulation's step runs them on another.
TEST_F(EmulatorLockstep, APauseHoldsTheProgramBetweenSlicesWithoutHoldingTheStep) {
    auto emulator = startInLockstep(programs::drivesForever(), 100);
    std::atomic<bool> quit{false};
    std::atomic<std::uint32_t> reached{0};
    std::thread step([&] {
        for (std::uint32_t t = kStepMs; !quit.load(); t += kStepMs) {
            emulator->advanceTo(t);
            reached.store(t);
        }
    });
    ASSERT_TRUE(testing::waitUntil([&] { return emulator->motorValue(0) == 1; }));
    emulator->pause();
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramPaused);
    // Held, the program sets no motor: what the pause left stays.
    emulator->setMotorValue(0, 0);
    const std::uint32_t pausedAt = reached.load();
    const bool stepsGoOn = testing::waitUntil([&] { return reached.load() >= pausedAt + 20 * kStepMs; });
    if (!stepsGoOn) emulator->resume();  // lets the step go, so that the test can end
    EXPECT_TRUE(stepsGoOn) << "the step waits for the paused program";
    EXPECT_EQ(emulator->motorValue(0), 0);
    emulator->resume();
    EXPECT_TRUE(testing::waitUntil([&] { return emulator->motorValue(0) == 1; }));
    emulator->stop();
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
    quit.store(true);
    step.join();
}

TEST_F(EmulatorLockstep, AStopEndsTheProgramAtOnceRunningOrPaused) {
    for (const bool paused : {false, true}) {
        auto emulator = startInLockstep(programs::spinsForever(), 100);
        emulator->advanceTo(kStepMs);
        if (paused) emulator->pause();
        emulator->takeLogLines();
        // No slice follows: the run of the simulation is over.
        emulator->stop();
        EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded) << paused;
        const std::vector<std::string> lines = emulator->takeLogLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Received Stop-Signal will terminate...."), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Engine finished."), lines.end()) << paused;
        emulator->start();
        EXPECT_EQ(emulator->state(), EmulatorState::ProgramRunning) << paused;
        EXPECT_GT(emulator->advanceTo(2 * kStepMs).instructions, 0u) << paused;
    }
}

TEST_F(EmulatorLockstep, LogLinesCarryTheSimulatedTimeOfTheirStep) {
    auto emulator = startInLockstep(programs::sleepsThenLogs(245), 100);
    advance(*emulator, 300);
    const LogBuffer log = emulator->takeLog();
    const auto said = std::find_if(log.lines().begin(), log.lines().end(),
                                   [](const LogLine& line) { return line.text == "Init Buttons"; });
    ASSERT_NE(said, log.lines().end());
    // Woken in the step from 240 to 250 ms.
    EXPECT_EQ(said->simulatedMs, std::optional<std::uint32_t>(240));
    for (const LogLine& line : log.lines()) EXPECT_TRUE(line.simulatedMs.has_value()) << line.text;
}

TEST_F(EmulatorLockstep, LockstepStartsItsClockAgainAndRateZeroGoesBackToTheHostClock) {
    auto emulator = startInLockstep(programs::endsAtOnce(), 100);
    advance(*emulator, 500);
    EXPECT_EQ(emulator->simulatedMs(), 500u);
    emulator->runInLockstep(100);
    EXPECT_EQ(emulator->simulatedMs(), 0u);
    EXPECT_TRUE(emulator->inLockstep());

    emulator->runInLockstep(0);
    EXPECT_FALSE(emulator->inLockstep());
    emulator->takeLog();
    // On its own thread again: it ends with no step to run it.
    emulator->start();
    EXPECT_TRUE(testing::waitUntil([&] { return emulator->state() == EmulatorState::ProgramLoaded; }));
    const LogBuffer log = emulator->takeLog();
    ASSERT_FALSE(log.lines().empty());
    for (const LogLine& line : log.lines()) EXPECT_FALSE(line.simulatedMs.has_value()) << line.text;
}

}  // namespace
}  // namespace vandu
