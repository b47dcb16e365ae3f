// Several robots running at once while a render-like thread hands in sensor
// readings and reads motor modes, and a GUI-like thread reads state, display
// and log lines and starts, pauses, resumes, stops and reloads programs.
// Meant for ThreadSanitizer: every exchange crosses threads.
#include "rcx/Emulator.h"
#include "tests/emulator/RecordingListener.h"
#include "tests/emulator/TestPrograms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vandu {
namespace {

using namespace std::chrono_literals;
using testing::ConsoleCapture;
using testing::ImageFolder;
using testing::RecordingListener;
namespace programs = testing::programs;

// Two tests drive live emulators from several threads and check only lower bounds on what was
// seen, because the interleaving differs from run to run. In the first, one thread feeds sensors
// and polls motors while another cycles each robot through six control actions, and the totals are
// compared after both threads are joined and the robots destroyed. In the second, a thread sleeps
// on an idle emulator until enough infrared bytes from two running ones have arrived.
TEST(EmulatorThreads, RobotsRenderAndGuiThreadsShareTheEmulators) {
    ConsoleCapture console;
    ImageFolder folder;
    const std::string busy = folder.write("busy.emu", programs::busyRobot());
    const std::string sleeping = folder.write("sleep.emu", programs::sleepsForever());
    constexpr int kRobots = 3;

    // Declared before the robots so that it is destroyed after them, even when an ASSERT returns
    // early: each robot is given a raw pointer to its listener.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    std::vector<std::unique_ptr<Emulator>> robots;
    for (int i = 0; i < kRobots; ++i) {
        listeners.push_back(std::make_unique<RecordingListener>());
        robots.push_back(std::make_unique<Emulator>());
        robots.back()->subscribe(listeners.back().get(), kSubscribeAll);
        ASSERT_EQ(robots.back()->load(busy), EmulatorState::ProgramLoaded);
    }
    for (auto& robot : robots) robot->start();

    std::atomic<bool> done{false};
    std::atomic<int> motorsSeen{0};
    std::thread render([&] {
        int frame = 0;
        while (!done) {
            for (auto& robot : robots) {
                robot->setSensorValue(0, frame % 7);
                robot->setSensorValue(1, frame);
                if (robot->motorValue(0) != 0) ++motorsSeen;
                robot->motorValue(2);
            }
            ++frame;
            std::this_thread::sleep_for(2ms);
        }
    });

    // Plain counters are enough here: the GUI thread alone writes them while it runs, and this
    // thread touches them only after joining it.
    std::size_t logLines = 0;
    int displayed = 0;
    std::thread gui([&] {
        for (int round = 0; round < 60; ++round) {
            for (int i = 0; i < kRobots; ++i) {
                Emulator& robot = *robots[i];
                logLines += robot.takeLogLines().size();
                if (robot.copyDisplay().number != DisplayState::kNoNumber) ++displayed;
                const EmulatorState state = robot.state();
                // Adding i puts the robots in different actions within one round: in round 0 robot
                // 0 starts, robot 1 pauses and robot 2 resumes.
                switch ((round + i) % 6) {
                case 0: robot.start(); break;
                case 1: robot.pause(); break;
                case 2: robot.resume(); break;
                case 3:
                    if (state == EmulatorState::ProgramRunning) robot.stop();
                    break;
                // Robot 0 gets here in rounds 4, 10, 16 and so on, alternating between the two
                // programs; robot 1 gets here in odd rounds and so always reloads the busy one.
                case 4: robot.load(round % 4 == 0 ? sleeping : busy); break;
                default: robot.start(); break;
                }
            }
            std::this_thread::sleep_for(5ms);
        }
    });
    gui.join();
    // Let every robot run to the end of the churn, then leave them running:
    // destruction must stop them.
    for (auto& robot : robots) {
        // The last round, 59, pauses robot 2 ((59 + 2) % 6 is 1), so resuming comes before
        // starting.
        robot->resume();
        robot->start();
    }
    std::this_thread::sleep_for(50ms);
    done = true;
    // The render thread iterates over the robots, so it must be joined before they are cleared.
    render.join();
    for (auto& robot : robots) logLines += robot->takeLogLines().size();
    robots.clear();

    EXPECT_GT(logLines, 0u);
    EXPECT_GT(displayed, 0);
    EXPECT_GT(motorsSeen.load(), 0);
    for (auto& listener : listeners) {
        EXPECT_GT(listener->count(EmulatorEvent::Log), 0);
        EXPECT_GT(listener->count(EmulatorEvent::State), 0);
        EXPECT_GT(listener->count(EmulatorEvent::Display), 0);
    }
}

TEST(EmulatorThreads, InfraredFromRunningRobotsReachesAWaitingReceiver) {
    ConsoleCapture console;
    ImageFolder folder;
    const std::string busy = folder.write("busy.emu", programs::busyRobot());
    Emulator listener;  // never runs a program: its queue only fills
    Emulator first;
    Emulator second;
    ASSERT_EQ(first.load(busy), EmulatorState::ProgramLoaded);
    ASSERT_EQ(second.load(busy), EmulatorState::ProgramLoaded);
    first.start();
    second.start();

    std::thread waiter([&] {
        // At most 100 waits of 100 ms, about 10 seconds, so absent bytes fail the check below
        // instead of hanging the test. The count is read again after each wait because waking does
        // not prove that four bytes are there.
        for (int i = 0; i < 100 && listener.irAvailable() < 4; ++i)
            listener.waitForActivity(100ms);
    });
    waiter.join();
    EXPECT_GE(listener.irAvailable(), 4);
    first.stop();
    second.stop();
}

}  // namespace
}  // namespace vandu
