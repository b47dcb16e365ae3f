// Sensor listeners (the poller), timers and the buttons of the class
// library, run in a real Emulator whose sensor readings change and whose
// keys are pressed while the program runs.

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

    // Each round drains the emulator's new log lines into lines_, searches everything collected so
    // far, and sleeps 10 ms if the line is not there. Because lines_ keeps its old entries, a line
    // that arrived during an earlier wait is found at once. A true result therefore says that the
    // line has appeared, not that it appeared after the previous one.
    bool waitFor(const std::string& line, std::chrono::seconds timeout = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (std::string& l : emulator_.takeLogLines()) lines_.push_back(std::move(l));
            // The whole line must be equal; a line that merely contains the text does not count.
            if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return true;
            // The deadline is tested after the search, so even a timeout of zero drains the log
            // and looks once.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Joins only what earlier waitFor calls collected and does not drain the emulator itself, so a
    // failure message shows exactly the lines that were searched.
    std::string all() const {
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }

private:
    // Held by reference, so the emulator must outlive the watcher; the tests declare it first.
    Emulator& emulator_;
    // Grows with each drain and is never cleared. A second wait for the same text would match the
    // first occurrence.
    std::vector<std::string> lines_;
};

TEST(ListenerTest, SensorListenersHearChangesAndTimersTick) {
    JavaWorkspace ws;
    ws.copyProgram("SensorWatch.java");
    ProcessResult r = ws.compile({"SensorWatch.java"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The link step works on the compiled class, and the emulator then loads the .emu file from
    // the workspace. Each step needs the one before, hence ASSERT, which ends the test at the
    // first failure.
    r = ws.link("SensorWatch");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Emulator emulator;
    ASSERT_EQ(emulator.load(ws.path("SensorWatch.emu")), EmulatorState::ProgramLoaded);
    emulator.start();
    LogWatcher log(emulator);
    // The reading may change only once the program says it is listening; an earlier change could
    // become the starting value, and 0 -> 5 would never be reported.
    ASSERT_TRUE(log.waitFor("listening")) << log.all();
    emulator.setSensorValue(1, 5);
    // Waiting here before the next change keeps the two apart. Set back to back, 5 and 9 could be
    // seen by the poller as a single step from 0 to 9.
    ASSERT_TRUE(log.waitFor("sensor 1 changed 0 -> 5")) << log.all();
    emulator.setSensorValue(1, 9);
    ASSERT_TRUE(log.waitFor("sensor 1 changed 5 -> 9")) << log.all();
    EXPECT_TRUE(log.waitFor("timer ticked 3 times")) << log.all();
    EXPECT_TRUE(log.waitFor("Engine finished.")) << log.all();
}

// A rotation sensor's listener hears the counts of the angle mode, not the
// readings, and a rebased count goes on from the new value.
const char* const kAngleWatch = R"(import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorConstants;
import josx.platform.rcx.SensorListener;

public class AngleWatch {
    static final Object lock = new Object();
    static int heard;

    public static void main(String[] args) throws InterruptedException {
        Sensor counter = Sensor.S2;
        counter.setTypeAndMode(SensorConstants.SENSOR_TYPE_ROT, SensorConstants.SENSOR_MODE_ANGLE);
        counter.addSensorListener(new SensorListener() {
            public void stateChanged(Sensor source, int oldValue, int newValue) {
                System.out.println("angle " + oldValue + " -> " + newValue);
                synchronized (lock) {
                    heard++;
                    lock.notifyAll();
                }
            }
        });
        System.out.println("counting from " + counter.readValue());
        synchronized (lock) {
            while (heard < 2) {
                lock.wait();
            }
        }
        counter.setPreviousValue(100);
        System.out.println("rebased to " + counter.readValue());
        synchronized (lock) {
            while (heard < 3) {
                lock.wait();
            }
        }
    }
})";

// The emulator is given raw readings, while the program prints counts relative to a base. Index 1
// here is Sensor.S2 in the Java source. With the base at reading 40, 43 gives 3 and 35 gives -5;
// after the count is set to 100 at reading 35, 37 gives 102.
TEST(ListenerTest, ListenersHearTheValuesOfTheSensorsMode) {
    JavaWorkspace ws;
    ws.write("AngleWatch.java", kAngleWatch);
    ASSERT_EQ(ws.compile({"AngleWatch.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("AngleWatch").exitCode, 0);

    Emulator emulator;
    emulator.setSensorValue(1, 40);  // the wheel has turned before the program starts
    ASSERT_EQ(emulator.load(ws.path("AngleWatch.emu")), EmulatorState::ProgramLoaded);
    emulator.start();
    LogWatcher log(emulator);
    ASSERT_TRUE(log.waitFor("counting from 0")) << log.all();
    emulator.setSensorValue(1, 43);
    ASSERT_TRUE(log.waitFor("angle 0 -> 3")) << log.all();
    emulator.setSensorValue(1, 35);
    ASSERT_TRUE(log.waitFor("angle 3 -> -5")) << log.all();
    // The program rebases only after its listener has been called twice. The wheel must not move
    // before this line appears, or the step of 2 would be counted from -5 and give -3 instead of
    // 102.
    ASSERT_TRUE(log.waitFor("rebased to 100")) << log.all();
    emulator.setSensorValue(1, 37);
    EXPECT_TRUE(log.waitFor("angle 100 -> 102")) << log.all();
    EXPECT_TRUE(log.waitFor("Engine finished.")) << log.all();
}

// Waits for Run by reading the buttons, for View through a poller, and for
// the On-Off key; each press is a click shorter than the program's polling.
const char* const kButtonWait = R"(import josx.platform.rcx.Button;
import josx.platform.rcx.Poller;

public class ButtonWait {
    public static void main(String[] args) throws InterruptedException {
        System.out.println("waiting for run");
        Button.RUN.waitForPressAndRelease();
        System.out.println("run pressed");
        Poller poller = new Poller();
        System.out.println("waiting for view");
        int changed = poller.poll(Poller.ALL_BUTTONS, 0);
        System.out.println("buttons changed " + changed + " view " + Button.VIEW.isPressed()
                           + " run " + Button.RUN.isPressed());
        System.out.println("waiting for on-off");
        while (!Button.isOnOffPressed()) {
            Thread.sleep(20);
        }
        System.out.println("on-off pressed");
    }
})";

TEST(ButtonTest, ProgramWaitingForAButtonGetsTheClick) {
    JavaWorkspace ws;
    ws.write("ButtonWait.java", kButtonWait);
    ProcessResult r = ws.compile({"ButtonWait.java"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = ws.link("ButtonWait");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Emulator emulator;
    // A key clicked before the program starts is no press for it.
    emulator.pressButtons(kButtonRun);
    emulator.releaseButtons(kButtonRun);
    ASSERT_EQ(emulator.load(ws.path("ButtonWait.emu")), EmulatorState::ProgramLoaded);
    emulator.start();
    LogWatcher log(emulator);
    ASSERT_TRUE(log.waitFor("waiting for run")) << log.all();
    // Leaves the program time to react wrongly to the early click, since a check made at once
    // could pass merely because nothing had been printed yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The zero timeout makes this a single look at the log rather than a 20-second wait for a line
    // that should not come.
    EXPECT_FALSE(log.waitFor("run pressed", std::chrono::seconds(0))) << log.all();

    struct Click {
        unsigned key;
        const char* waitingLine;
        const char* doneLine;
    };
    // The rows follow the order in which ButtonWait asks for its keys. The view row expects "view
    // true" although the key is already released by then: the click must still be visible to the
    // program after poll returns.
    const Click clicks[] = {
        {kButtonRun, "waiting for run", "run pressed"},
        {kButtonView, "waiting for view", "buttons changed 16 view true run false"},
        {kButtonOnOff, "waiting for on-off", "on-off pressed"},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.doneLine);
        // Each key is clicked only after the program has announced that step. For the first row
        // the line was collected above, so this returns immediately.
        ASSERT_TRUE(log.waitFor(click.waitingLine)) << log.all();
        emulator.pressButtons(click.key);
        // Release follows press with no pause, so the click cannot be noticed by sampling the
        // key's momentary state.
        emulator.releaseButtons(click.key);
        EXPECT_TRUE(log.waitFor(click.doneLine)) << log.all();
    }
    EXPECT_TRUE(log.waitFor("Engine finished.")) << log.all();
}

// Runs the same program through the emulator's command line, with the clicks scheduled by --press
// arguments. The order of the output is checked, not the moment at which each line appears.
TEST(ButtonTest, VanduEmuPressesKeysAtTheGivenTimes) {
    JavaWorkspace ws;
    ws.write("ButtonWait.java", kButtonWait);
    ASSERT_EQ(ws.compile({"ButtonWait.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("ButtonWait").exitCode, 0);
    ProcessResult r =
        ws.emulate({"--press", "run@0.3", "--press", "view@0.8", "--press", "onoff@1.3", "ButtonWait.emu"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> lines = programLines(r.out);
    const std::vector<std::string> expected = {"waiting for run",  "run pressed", "waiting for view",
                                               "buttons changed 16 view true run false", "waiting for on-off",
                                               "on-off pressed"};
    // Keeps only the lines that occur in expected, so other output does not matter. Order and
    // repetition still do: a second "run pressed" would make said longer than expected and fail
    // the comparison.
    std::vector<std::string> said;
    for (const std::string& line : lines) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) said.push_back(line);
    }
    EXPECT_EQ(said, expected) << r.out;

    // Without presses the program waits until the time runs out.
    r = ws.emulate({"--seconds", "0.5", "ButtonWait.emu"});
    // A run cut off by --seconds ends with code 3, unlike the 0 of the finished run above.
    EXPECT_EQ(r.exitCode, 3);
    const std::vector<std::string> waiting = programLines(r.out);
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), "run pressed"), waiting.end());
}

}  // namespace
}  // namespace vandu::test
