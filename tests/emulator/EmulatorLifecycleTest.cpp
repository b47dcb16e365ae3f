// Loading, starting, pausing, resuming and stopping real program images, and
// what a run leaves behind.
#include "rcx/Emulator.h"
#include "tests/emulator/RecordingListener.h"
#include "tests/emulator/TestPrograms.h"
#include "tests/emulator/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;
using testing::ConsoleCapture;
using testing::ImageFolder;
using testing::RecordingListener;
namespace programs = testing::programs;

// Runs real program images on the engine thread and checks the state, log and console text at each
// step from load to the end of the run. Tests write an image into a temporary folder, load it,
// start it, and then poll with waitUntil, because the engine works beside the test. The fixture
// gathers the log lines from each poll in one list, and runEnded searches that list for the
// engine's last message. Tests that run a program more than once must clear the list before the
// next start, or the old message would end the wait at once.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class EmulatorLifecycle : public ::testing::Test {
protected:
    // Collects the log lines taken so far.
    const std::vector<std::string>& takeLines() {
        // takeLogLines empties the Emulator's log, so the lines are appended here. Otherwise a
        // line picked up by an earlier poll would be missing when a test asks for it after the
        // run.
        for (auto& line : emulator->takeLogLines()) lines.push_back(std::move(line));
        return lines;
    }
    bool logged(const std::string& line) { return contains(takeLines(), line); }
    // The run has ended once the engine said so and the state is back.
    bool runEnded() {
        // Both parts are needed. ProgramLoaded alone is also the state before a start, and the
        // message alone may be seen before the state has gone back.
        return logged("Engine finished.") && emulator->state() == EmulatorState::ProgramLoaded;
    }

    ConsoleCapture console;
    ImageFolder folder;
    // Declared before the emulator: an ending engine thread may still post to it.
    RecordingListener listener;
    std::unique_ptr<Emulator> emulator = std::make_unique<Emulator>();
    std::vector<std::string> lines;
};

// start returns 3 even when there is nothing to run, so the return value cannot serve as a sign of
// success. These checks go by the state and the missing launch message instead. A failed load
// still stores the path it was given.
TEST_F(EmulatorLifecycle, StartWithoutALoadedProgramDoesNothing) {
    EXPECT_EQ(emulator->start(), 3);
    EXPECT_EQ(emulator->state(), EmulatorState::Stopped);

    const std::string broken = folder.writeBytes("broken.emu", "not an image at all");
    EXPECT_EQ(emulator->load(broken), EmulatorState::LoadFailed);
    EXPECT_EQ(emulator->programPath(), broken);
    EXPECT_FALSE(takeLines().empty());
    EXPECT_EQ(emulator->start(), 3);
    // Gives a wrongly started engine thread time to change the state or write its launch line
    // before the checks.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(emulator->state(), EmulatorState::LoadFailed);
    EXPECT_EQ(console.take().find("thread launched"), std::string::npos);
}

// A failed load is not final: the same Emulator takes the valid image again afterwards.
TEST_F(EmulatorLifecycle, LoadReportsTheStateAndNotifies) {
    emulator->subscribe(&listener, kSubscribeState);
    const std::string image = folder.write("ends.emu", programs::endsAtOnce());
    EXPECT_EQ(emulator->load(image), EmulatorState::ProgramLoaded);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
    EXPECT_GE(listener.count(EmulatorEvent::State), 2);
    EXPECT_EQ(emulator->load(folder.path() + "/missing.emu"), EmulatorState::LoadFailed);
    EXPECT_EQ(emulator->load(image), EmulatorState::ProgramLoaded);
}

TEST_F(EmulatorLifecycle, AProgramThatEndsLeavesALoadedEngineWithMotorsOff) {
    emulator->subscribe(&listener, kSubscribeLog);
    ASSERT_EQ(emulator->load(folder.write("motor.emu", programs::setsMotorAndEnds())),
              EmulatorState::ProgramLoaded);
    // Drops the events and text that loading caused, so the counts and searches below speak only
    // for the run.
    listener.clear();
    console.take();

    EXPECT_EQ(emulator->start(), 3);
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));

    const std::string consoleText = console.take();
    EXPECT_NE(consoleText.find("[DEBUG]: emulator_start(): thread launched... "), std::string::npos);
    EXPECT_NE(consoleText.find("Emulator: Motor 0 value changed: 1\n"), std::string::npos);
    EXPECT_TRUE(logged("0 > Set Motor 0 Forward "));
    // The console line above proves that the program did switch the motor on; the 0 here therefore
    // comes from the reset at the end of the run.
    EXPECT_EQ(emulator->motorValue(0), 0);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
    EXPECT_GE(listener.count(EmulatorEvent::State), 2);
    EXPECT_GE(listener.count(EmulatorEvent::Log), 1);

    // The fresh engine runs the program again.
    lines.clear();
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
    EXPECT_TRUE(logged("0 > Set Motor 0 Forward "));
}

// Repeats very short runs, where a start follows closely on the end of the run before, to catch a
// run that is skipped or never reported as ended.
TEST_F(EmulatorLifecycle, ManyShortRunsInARowEachStartAndEnd) {
    ASSERT_EQ(emulator->load(folder.write("log.emu", programs::logsAndEnds())),
              EmulatorState::ProgramLoaded);
    for (int run = 0; run < 25; ++run) {
        lines.clear();
        emulator->start();
        ASSERT_TRUE(waitUntil([&] { return runEnded(); })) << "run " << run;
        EXPECT_TRUE(logged("Init Buttons"));
    }
}

TEST_F(EmulatorLifecycle, LoadWhileRunningKeepsTheProgramAndTakesThePathNextTime) {
    const std::string spinning = folder.write("spin.emu", programs::spinsForever());
    const std::string other = folder.write("other.emu", programs::endsAtOnce());
    ASSERT_EQ(emulator->load(spinning), EmulatorState::ProgramLoaded);
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return emulator->state() == EmulatorState::ProgramRunning; }));

    // While a program runs, load only records the path and answers with the unchanged state. The
    // new image is read by the reset that ends the run.
    EXPECT_EQ(emulator->load(other), EmulatorState::ProgramRunning);
    EXPECT_EQ(emulator->programPath(), other);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramRunning);

    EXPECT_EQ(emulator->pause(), 4);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramPaused);
    // Loading also works this way while paused, and the last path given wins: spinning replaces
    // other and is then replaced again, so other is the image expected in the log.
    EXPECT_EQ(emulator->load(spinning), EmulatorState::ProgramPaused);
    EXPECT_EQ(emulator->load(other), EmulatorState::ProgramPaused);
    EXPECT_EQ(emulator->resume(), 3);

    // stop only asks for the end and returns the state at that moment, which is still
    // ProgramRunning. The end itself has to be waited for.
    EXPECT_EQ(emulator->stop(), EmulatorState::ProgramRunning);
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
    // The reset at the end of the run loaded the newer image.
    EXPECT_TRUE(logged("Reading binary: " + other));
    EXPECT_FALSE(emulator->stopRequested());
}

// A held program cannot act on a stop, so the request stays pending: the state is still
// ProgramPaused after 50 ms, and the run ends only once resume lets the program go on.
TEST_F(EmulatorLifecycle, AStopWhilePausedTakesEffectAfterResume) {
    emulator->subscribe(&listener, kSubscribeState);
    ASSERT_EQ(emulator->load(folder.write("sleep.emu", programs::sleepsForever())),
              EmulatorState::ProgramLoaded);
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return emulator->state() == EmulatorState::ProgramRunning; }));

    listener.clear();
    EXPECT_EQ(emulator->pause(), 4);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramPaused);
    EXPECT_GE(listener.count(EmulatorEvent::State), 2);

    EXPECT_EQ(emulator->stop(), EmulatorState::ProgramPaused);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramPaused);

    EXPECT_EQ(emulator->resume(), 3);
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
}

TEST_F(EmulatorLifecycle, ALoadRightAfterStartFindsTheProgramRunning) {
    const std::string spinning = folder.write("spin.emu", programs::spinsForever());
    const std::string other = folder.write("other.emu", programs::endsAtOnce());
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Must be loaded anew in each round, because the reset at the end of the previous run
        // switched to the other image.
        ASSERT_EQ(emulator->load(spinning), EmulatorState::ProgramLoaded);
        lines.clear();
        emulator->start();
        // Read without waiting: start has to set this state before it returns. If the engine
        // thread set it later, the load below could find a program that does not seem to run and
        // replace its image.
        EXPECT_EQ(emulator->state(), EmulatorState::ProgramRunning);
        // The image under the starting program stays; the path waits for
        // the next reset.
        EXPECT_EQ(emulator->load(other), EmulatorState::ProgramRunning);
        EXPECT_FALSE(logged("Reading binary: " + other));
        emulator->stop();
        ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
        EXPECT_TRUE(logged("Received Stop-Signal will terminate...."));
    }
}

TEST_F(EmulatorLifecycle, PauseReturnsOnlyOnceTheProgramIsHeld) {
    ASSERT_EQ(emulator->load(folder.write("drive.emu", programs::drivesForever())),
              EmulatorState::ProgramLoaded);
    emulator->start();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Waits until the resumed program has switched the motor on again, so each round pauses a
        // program that is really driving.
        ASSERT_TRUE(waitUntil([&] { return emulator->motorValue(0) == 1; }));
        EXPECT_EQ(emulator->pause(), 4);
        // As a robot's pause does: its motors stop, and no motor command of
        // the program that was under way may turn them on again.
        emulator->setMotorValue(0, 0);
        // Throws away the lines from before the pause. The program has written "Motor 0 value
        // changed: 1" many times by then, and the search below would find those.
        console.take();
        // Leaves a motor command that slipped past the pause time to show up in the value or the
        // console.
        std::this_thread::sleep_for(2ms);
        EXPECT_EQ(emulator->motorValue(0), 0);
        EXPECT_EQ(console.take().find("Emulator: Motor 0 value changed: 1"), std::string::npos);
        EXPECT_EQ(emulator->resume(), 3);
    }
    emulator->stop();
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
}

// A stop with no program running must not stay pending. If it did, the second run would end with
// the stop message, perhaps before it logs "Init Buttons".
TEST_F(EmulatorLifecycle, AStopThatComesAfterTheProgramEndedLeavesTheNextRunAlone) {
    ASSERT_EQ(emulator->load(folder.write("log.emu", programs::logsAndEnds())),
              EmulatorState::ProgramLoaded);
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
    // Meant for the run that has just ended by itself.
    emulator->stop();
    lines.clear();
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
    EXPECT_TRUE(logged("Init Buttons"));
    EXPECT_FALSE(logged("Received Stop-Signal will terminate...."));
}

// The return values 4 and 3 are the same as for a running program, so only the state shows that
// nothing happened.
TEST_F(EmulatorLifecycle, PauseAndResumeOfAProgramThatDoesNotRunChangeNothing) {
    ASSERT_EQ(emulator->load(folder.write("ends.emu", programs::endsAtOnce())),
              EmulatorState::ProgramLoaded);
    EXPECT_EQ(emulator->pause(), 4);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
    EXPECT_EQ(emulator->resume(), 3);
    EXPECT_EQ(emulator->state(), EmulatorState::ProgramLoaded);
}

TEST_F(EmulatorLifecycle, DestructionEndsRunningAndPausedPrograms) {
    const std::string spinning = folder.write("spin.emu", programs::spinsForever());
    const std::string sleeping = folder.write("sleep.emu", programs::sleepsForever());
    // Covers four combinations: a busy program and a sleeping one, each running and paused. The
    // paused ones matter most, since destruction must also release a program that is being held,
    // without a resume from outside.
    for (bool pause : {false, true}) {
        for (const std::string& image : {spinning, sleeping}) {
            // A local Emulator is used instead of the fixture's, so that the destructor runs at a
            // chosen point inside the test.
            auto robot = std::make_unique<Emulator>();
            ASSERT_EQ(robot->load(image), EmulatorState::ProgramLoaded);
            robot->start();
            ASSERT_TRUE(
                waitUntil([&] { return robot->state() == EmulatorState::ProgramRunning; }));
            if (pause) robot->pause();
            robot.reset();  // must return: the engine sees the stop and ends
        }
    }
}

TEST_F(EmulatorLifecycle, SensorReadingsReachTheProgram) {
    ASSERT_EQ(emulator->load(folder.write("sensor.emu", programs::readsSensorAndEnds(1))),
              EmulatorState::ProgramLoaded);
    // Set after loading and before the start, which shows that starting a program does not clear
    // the readings.
    emulator->setSensorValue(1, 321);
    emulator->start();
    ASSERT_TRUE(waitUntil([&] { return runEnded(); }));
    EXPECT_TRUE(logged("Read Sensor 1 Type=Raw Value=321"));
    EXPECT_EQ(emulator->sensorValue(1), 0);  // cleared by the reset at the end
}

}  // namespace
}  // namespace vandu
