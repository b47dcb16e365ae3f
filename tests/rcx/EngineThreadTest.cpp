// The Engine on its own worker thread: launch, pause and resume, stop, the
// end of a run, and the poller waking a program when a sensor changes.

#include "rcx/Console.h"
#include "rcx/Emulator.h"
#include "rcx/Engine.h"
#include "rcx/ProgramImage.h"
#include "tests/rcx/Program.h"
#include "tests/emulator/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace vandu::testing {
namespace {

using namespace image;
using namespace std::chrono_literals;

// Collects console output written on any thread.
class ConsoleCapture {
public:
    // The sink runs on whichever thread writes, so text_ is only touched under mutex_. The lambda
    // holds this, so each test declares its capture before the Engine: the worker is then gone
    // before the capture is.
    ConsoleCapture() {
        setConsoleSink([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += text;
        });
    }
    // Replaces the lambda while mutex_ and text_ still exist.
    ~ConsoleCapture() { setConsoleSink(nullptr); }
    std::string text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

bool contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A jump to itself: the program has no end of its own, so a test has to stop it.
ImageBuilder spinning() {
    Program p;
    Code c;
    c.mark("loop").branchTo(op::goto_, "loop");
    p.addMain(c);
    return p.image;
}

ImageBuilder sleepingLong() {
    Program p;
    int sleep = p.native(kNativeSleep, 2);
    Code c;
    // The sleep takes a value of two words, high word first: 0, then 60000.
    c.iconst(0).ldc(p.image.addInt(60000)).invokestatic(p.mainClass, sleep).op(op::return_);
    p.addMain(c);
    return p.image;
}

TEST(EngineThread, LaunchRunsTheProgramOnceThenResetsTheOwner) {
    ConsoleCapture console;
    Program p;
    int rom = p.native(kNativeCallRom, 4);
    Code c;
    c.ldc(p.image.addInt(0x1ABA)).iconst(0).iconst(0).iconst(0).invokestatic(p.mainClass, rom).op(op::return_);
    p.addMain(c);
    Emulator emulator;
    Engine engine(emulator);
    ASSERT_EQ(engine.openImage(p.image.build(), "t.emu"), EmulatorState::ProgramLoaded);
    EXPECT_FALSE(engine.launched());
    EXPECT_TRUE(engine.launch());
    // The program is so short that its worker may be done by now, so launch() has to refuse even
    // after the run has ended.
    EXPECT_FALSE(engine.launch());
    ASSERT_TRUE(waitUntil([&] { return engine.threadEnded(); }));
    // After the join the worker can add no more lines, so the last line is final.
    engine.join();
    auto lines = emulator.takeLogLines();
    EXPECT_TRUE(contains(lines, "Engine starting."));
    EXPECT_TRUE(contains(lines, "Init Buttons"));
    EXPECT_EQ(lines.back(), "Engine finished.");
    // The state does not change back when the run ends; callers have to ask threadEnded().
    EXPECT_EQ(engine.state(), EmulatorState::ProgramRunning);
    EXPECT_NE(console.text().find("[DEBUG]: emulator_start(): start \n"), std::string::npos);
    EXPECT_NE(console.text().find("[DEBUG]: emulator_start(): thread launched... "), std::string::npos);
}

TEST(EngineThread, AnEngineWithoutAProgramEndsAtOnce) {
    ConsoleCapture console;
    Emulator emulator;
    Engine engine(emulator);
    // The worker is started even so, but it ends without the log line that opens a run.
    EXPECT_TRUE(engine.launch());
    ASSERT_TRUE(waitUntil([&] { return engine.threadEnded(); }));
    EXPECT_FALSE(contains(emulator.takeLogLines(), "Engine starting."));
}

TEST(EngineThread, PauseHoldsTheProgramAndAStopTakesEffectAfterResume) {
    ConsoleCapture console;
    Emulator emulator;
    Engine engine(emulator);
    ASSERT_EQ(engine.openImage(spinning().build(), "spin.emu"), EmulatorState::ProgramLoaded);
    engine.launch();
    // The worker sets this state some time after launch() returns, so the pause has to wait for
    // it.
    ASSERT_TRUE(waitUntil([&] { return engine.state() == EmulatorState::ProgramRunning; }));
    EXPECT_EQ(engine.pause(), EmulatorState::ProgramPaused);
    emulator.stop();
    // Leaves the worker time to end wrongly: the stop is already requested, but a paused program
    // must not act on it yet.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(engine.threadEnded());
    EXPECT_EQ(engine.state(), EmulatorState::ProgramPaused);
    engine.resume();
    ASSERT_TRUE(waitUntil([&] { return engine.threadEnded(); }));
    EXPECT_TRUE(contains(emulator.takeLogLines(), "Received Stop-Signal will terminate...."));
}

TEST(EngineThread, AStopReachesAProgramWhoseThreadsAllSleep) {
    ConsoleCapture console;
    Emulator emulator;
    Engine engine(emulator);
    ASSERT_EQ(engine.openImage(sleepingLong().build(), "sleep.emu"), EmulatorState::ProgramLoaded);
    engine.launch();
    // This line does not prove that the sleep has begun, so the stop may come before or during it;
    // both must end the run.
    ASSERT_TRUE(waitUntil([&] { return contains(emulator.takeLogLines(), "Engine starting."); }));
    emulator.stop();
    EXPECT_TRUE(waitUntil([&] { return engine.threadEnded(); }, 5s));
}

TEST(EngineThread, DestroyingAPausedEngineAfterAStopReturns) {
    ConsoleCapture console;
    Emulator emulator;
    auto engine = std::make_unique<Engine>(emulator);
    ASSERT_EQ(engine->openImage(spinning().build(), "spin.emu"), EmulatorState::ProgramLoaded);
    engine->launch();
    ASSERT_TRUE(waitUntil([&] { return engine->state() == EmulatorState::ProgramRunning; }));
    engine->pause();
    emulator.stop();
    engine.reset();  // joins the worker, which first has to get past the pause
    // Getting here is the check: a worker stuck in the pause would hang the reset above.
    SUCCEED();
}

// The program registers a poller, then waits on it until its change mask is
// set; the test keeps changing sensor 1 until the program has ended.
TEST(EngineThread, ThePollerWakesTheWaitersWhenASensorChanges) {
    ConsoleCapture console;
    Program p;
    const int m = p.mainClass;
    int setPoller = p.native(kNativeSetPoller, 1);
    int wait = p.native(kNativeWait, 1);
    int mask = p.image.addStatic(kInt);
    // Three words are 6 bytes, so the short at offset 4, read below as the change mask, is the
    // last word.
    int pollerClass = p.image.addClass(3);
    Code c;
    // wait may only be called with the monitor held. The loop reads the mask again after each
    // wake-up, since waking alone does not prove that a sensor changed.
    c.newObject(pollerClass).store(1).load(1).invokestatic(m, setPoller).load(1).op(op::monitorenter)
        .mark("loop").load(1).getfield(kShort, 4).branchTo(op::ifne, "done")
        .load(1).invokestatic(m, wait).branchTo(op::goto_, "loop")
        .mark("done").load(1).getfield(kShort, 4).putstatic(m, mask).load(1).op(op::monitorexit).op(op::return_);
    p.addMain(c, 2, 4);
    Emulator emulator;
    Engine engine(emulator);
    ASSERT_EQ(engine.openImage(p.image.build(), "poll.emu"), EmulatorState::ProgramLoaded);
    engine.launch();
    int value = 0;
    EXPECT_TRUE(waitUntil([&] {
        // The first changes may come before the poller is registered, so the value goes on
        // changing; the increment makes each write differ from the last.
        emulator.setSensorValue(1, ++value);
        return engine.threadEnded();
    }));
    // The static is read from the engine's own memory, so the worker must have finished with it
    // first.
    engine.join();
    const ProgramImage& image = engine.image();
    // Sensor 1 sets bit 1 of the mask: 1 << 1 = 0x2.
    EXPECT_EQ(image.be32(image.staticState() + std::size_t(p.image.staticOffset(mask))), 0x2);
    EXPECT_NE(console.text().find("Poller: poller->changed = 0x2\n"), std::string::npos);
}

}  // namespace
}  // namespace vandu::testing
