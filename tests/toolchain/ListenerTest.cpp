// Sensor listeners (the poller) and timers of the class library, run in a
// real Emulator whose sensor readings change while the program runs.

#include "rcx/Emulator.h"
#include "tests/toolchain/JavaWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vandu::test {
namespace {

// Collects the emulator's log until a line appears or the time runs out.
class LogWatcher {
public:
    explicit LogWatcher(Emulator& emulator) : emulator_(emulator) {}

    bool waitFor(const std::string& line, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (std::string& l : emulator_.takeLogLines()) lines_.push_back(std::move(l));
            if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string all() const {
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }

private:
    Emulator& emulator_;
    std::vector<std::string> lines_;
};

TEST(ListenerTest, SensorListenersHearChangesAndTimersTick) {
    JavaWorkspace ws;
    ws.copyProgram("SensorWatch.java");
    ProcessResult r = ws.compile({"SensorWatch.java"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = ws.link("SensorWatch");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Emulator emulator;
    ASSERT_EQ(emulator.load(ws.path("SensorWatch.emu")), EmulatorState::ProgramLoaded);
    emulator.start();
    LogWatcher log(emulator);
    ASSERT_TRUE(log.waitFor("listening")) << log.all();
    emulator.setSensorValue(1, 5);
    ASSERT_TRUE(log.waitFor("sensor 1 changed 0 -> 5")) << log.all();
    emulator.setSensorValue(1, 9);
    ASSERT_TRUE(log.waitFor("sensor 1 changed 5 -> 9")) << log.all();
    EXPECT_TRUE(log.waitFor("timer ticked 3 times")) << log.all();
    EXPECT_TRUE(log.waitFor("Engine finished.")) << log.all();
}

}  // namespace
}  // namespace vandu::test
