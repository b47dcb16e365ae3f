// Sensor readings, motor modes and infrared bytes exchanged through the
// Emulator, with the console lines they write.
#include "rcx/Emulator.h"
#include "rcx/InfraredClock.h"
#include "tests/emulator/RecordingListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace vandu {
namespace {

using testing::ConsoleCapture;

// Feeds sensor readings, motor modes and infrared bytes into Emulators and reads them back,
// together with the console text each call writes. console.take empties the capture, so each
// expectation covers only the calls since the previous take. The infrared tests install a clock
// they can set by hand, which lets bytes age without waiting. The last test covers
// waitForActivity, which sensor changes, received bytes and a stop all end early.
TEST(EmulatorSensors, StoresSixteenBitReadingsAndReportsOnlyChanges) {
    ConsoleCapture console;
    Emulator emulator;
    EXPECT_EQ(emulator.setSensorValue(0, 700), EmulatorState::Stopped);
    EXPECT_EQ(console.take(), "\n-->Emulator Sensor activity: 0 value changed: 700\n \n");
    EXPECT_EQ(emulator.sensorValue(0), 700);

    emulator.setSensorValue(0, 700);
    EXPECT_EQ(console.take(), "");

    // 0x12345 loses its top digit and becomes 0x2345, which is 9029; the console line shows the
    // reduced value and not the argument.
    emulator.setSensorValue(2, 0x12345);  // only the low 16 bits are a reading
    EXPECT_EQ(emulator.sensorValue(2), 0x2345);
    EXPECT_EQ(console.take(), "\n-->Emulator Sensor activity: 2 value changed: 9029\n \n");

    // Indices outside 0 to 2 are ignored without a console line and read back as 0.
    emulator.setSensorValue(3, 9);
    emulator.setSensorValue(-1, 9);
    EXPECT_EQ(console.take(), "");
    EXPECT_EQ(emulator.sensorValue(3), 0);
    EXPECT_EQ(emulator.sensorValue(-1), 0);
    EXPECT_EQ(emulator.sensorValue(1), 0);
}

// Unlike sensors, motors write a line on every call, even when the mode stays the same. The line
// comes before the index is checked, so motor 3 is reported as changed and then as unknown, while
// the three stored modes stay as they were.
TEST(EmulatorMotors, StoresModesForOutputsZeroToTwoOnly) {
    ConsoleCapture console;
    Emulator emulator;
    emulator.setMotorValue(0, 1);
    emulator.setMotorValue(2, 2);
    emulator.setMotorValue(2, 2);
    EXPECT_EQ(console.take(),
              "Emulator: Motor 0 value changed: 1\n"
              "Emulator: Motor 2 value changed: 2\n"
              "Emulator: Motor 2 value changed: 2\n");
    EXPECT_EQ(emulator.motorValue(0), 1);
    EXPECT_EQ(emulator.motorValue(1), 0);
    EXPECT_EQ(emulator.motorValue(2), 2);

    EXPECT_EQ(emulator.setMotorValue(3, 1), EmulatorState::Stopped);
    EXPECT_EQ(console.take(),
              "Emulator: Motor 3 value changed: 1\n"
              "Emulator: Unknown Motor Index: 3 ignoring value: 1\n");
    EXPECT_EQ(emulator.motorValue(0), 1);
    EXPECT_EQ(emulator.motorValue(1), 0);
    EXPECT_EQ(emulator.motorValue(2), 2);
    EXPECT_EQ(emulator.motorValue(3), 0);
    EXPECT_EQ(emulator.motorValue(-1), 0);
}

TEST(EmulatorMotors, KeepEachOutputsPowerLevelUntilAReset) {
    ConsoleCapture console;
    Emulator emulator;
    for (int output = -1; output <= 3; ++output) {
        EXPECT_EQ(emulator.motorPower(output), Emulator::kFullMotorPower) << output;
    }
    emulator.setMotorValue(0, 1, 2);
    emulator.setMotorValue(2, 2, 9);   // beyond the brick's levels: the top one
    emulator.setMotorValue(1, 1, -4);  // below: the lowest
    EXPECT_EQ(console.take(),
              "Emulator: Motor 0 value changed: 1\n"
              "Emulator: Motor 2 value changed: 2\n"
              "Emulator: Motor 1 value changed: 1\n");
    EXPECT_EQ(emulator.motorPower(0), 2);
    EXPECT_EQ(emulator.motorPower(1), 0);
    EXPECT_EQ(emulator.motorPower(2), 7);
    // A mode alone (the robot's stop and pause) keeps the level.
    emulator.setMotorValue(0, 0);
    EXPECT_EQ(emulator.motorValue(0), 0);
    EXPECT_EQ(emulator.motorPower(0), 2);
    emulator.setMotorValue(3, 1, 1);
    EXPECT_EQ(emulator.motorPower(0), 2);
    EXPECT_EQ(emulator.motorPower(3), Emulator::kFullMotorPower);
    emulator.reset();
    for (int output = 0; output < 3; ++output) {
        EXPECT_EQ(emulator.motorValue(output), 0) << output;
        EXPECT_EQ(emulator.motorPower(output), Emulator::kFullMotorPower) << output;
    }
}

// A settable infrared clock for the duration of a test.
class InfraredTest : public ::testing::Test {
protected:
    InfraredTest() {
        // The clock is shared by the whole process and this function holds a pointer to the
        // fixture. The destructor has to take it out again, or later tests would read now_ of a
        // fixture that is gone.
        setInfraredClock([this] { return now_.load(); });
    }
    ~InfraredTest() override { setInfraredClock({}); }
    std::atomic<std::int64_t> now_{1000};
};

TEST_F(InfraredTest, SentBytesReachEveryOtherRobotButNotTheSender) {
    Emulator sender;
    Emulator first;
    Emulator second;
    // Bytes go to every other live Emulator, each with a queue of its own, so the first receiver's
    // reads take nothing from the second. An empty queue reads as 0xFF.
    sender.irSend({7, 8, 9});

    EXPECT_EQ(sender.irAvailable(), 0);
    EXPECT_EQ(sender.irReadByte(), 0xFF);
    for (Emulator* receiver : {&first, &second}) {
        EXPECT_EQ(receiver->irQueuedHint(), 3);
        EXPECT_EQ(receiver->irAvailable(), 3);
        EXPECT_EQ(receiver->irReadByte(), 7);
        EXPECT_EQ(receiver->irReadByte(), 8);
        EXPECT_EQ(receiver->irQueuedHint(), 1);
        EXPECT_EQ(receiver->irReadByte(), 9);
        EXPECT_EQ(receiver->irReadByte(), 0xFF);
        EXPECT_EQ(receiver->irQueuedHint(), 0);
    }
}

// An Emulator must leave the set of receivers when it is destroyed, otherwise this send would
// reach freed memory.
TEST_F(InfraredTest, DestroyedRobotsReceiveNothingAndSendingStillWorks) {
    Emulator sender;
    auto gone = std::make_unique<Emulator>();
    Emulator receiver;
    gone.reset();
    sender.irSend({1});
    EXPECT_EQ(receiver.irAvailable(), 1);
}

// A byte is dropped once its age exceeds three seconds. Bytes 1 and 2 are sent at 1000 and survive
// at 1003 but not at 1004, when byte 3 from 1002 is only two seconds old.
TEST_F(InfraredTest, BytesOlderThanThreeSecondsAreDropped) {
    Emulator sender;
    Emulator receiver;
    sender.irSend({1, 2});
    now_ = 1002;
    sender.irSend({3});

    now_ = 1003;  // the first two are exactly three seconds old: still there
    EXPECT_EQ(receiver.irAvailable(), 3);
    now_ = 1004;
    EXPECT_EQ(receiver.irAvailable(), 1);
    EXPECT_EQ(receiver.irReadByte(), 3);

    sender.irSend({4});
    now_ = 1010;
    // Byte 4 was sent at 1004 and is six seconds old now. The hint has to be read first, because
    // irAvailable is the call that throws old bytes away, after which the hint is 0 too.
    EXPECT_EQ(receiver.irQueuedHint(), 1);  // the hint does not age bytes
    EXPECT_EQ(receiver.irAvailable(), 0);
    EXPECT_EQ(receiver.irQueuedHint(), 0);
    EXPECT_EQ(receiver.irReadByte(), 0xFF);
}

// A robot that is sent more than it reads keeps only the newest bytes, in
// order, however many arrive and however they are packed into sends.
struct FloodCase {
    const char* name;
    std::size_t sends;
    std::size_t bytesPerSend;
};

std::ostream& operator<<(std::ostream& out, const FloodCase& c) { return out << c.name; }

class InfraredFlood : public InfraredTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(InfraredFlood, AReceiverThatNeverReadsHoldsTheNewestBytesUpToItsBound) {
    const FloodCase& flood = GetParam();
    Emulator sender;
    Emulator receiver;
    std::uint8_t next = 0;
    for (std::size_t i = 0; i < flood.sends; ++i) {
        std::vector<std::uint8_t> packet(flood.bytesPerSend);
        for (std::uint8_t& byte : packet) byte = next++;
        sender.irSend(packet);
        EXPECT_LE(std::size_t(receiver.irQueuedHint()), Emulator::kInfraredCapacity);
    }
    const std::size_t total = flood.sends * flood.bytesPerSend;
    const std::size_t kept = std::min(total, Emulator::kInfraredCapacity);
    ASSERT_EQ(std::size_t(receiver.irAvailable()), kept);
    // The oldest went first: what is left are the last `kept` bytes sent.
    for (std::size_t i = total - kept; i < total; ++i) ASSERT_EQ(receiver.irReadByte(), int(i & 0xFF)) << i;
    EXPECT_EQ(receiver.irReadByte(), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Sends, InfraredFlood, ::testing::Values(
    FloodCase{"below_the_bound", 3, 16},
    FloodCase{"exactly_the_bound", Emulator::kInfraredCapacity / 16, 16},
    FloodCase{"many_packets", 100000, 16},
    FloodCase{"single_bytes", 20000, 1},
    FloodCase{"one_send_larger_than_the_bound", 1, 3 * Emulator::kInfraredCapacity + 5}),
    [](const ::testing::TestParamInfo<FloodCase>& flood) { return std::string(flood.param.name); });

TEST_F(InfraredTest, BytesOlderThanThreeSecondsGoWhenNewBytesArrive) {
    Emulator sender;
    Emulator receiver;
    sender.irSend({1, 2});
    now_ = 1002;
    sender.irSend({3});
    now_ = 1003;  // 1 and 2 are exactly three seconds old: they stay
    sender.irSend({4});
    EXPECT_EQ(receiver.irQueuedHint(), 4);
    now_ = 1004;  // now they are older; nobody asked for data in between
    sender.irSend({5});
    EXPECT_EQ(receiver.irQueuedHint(), 3);
    now_ = 1100;
    sender.irSend({6});
    EXPECT_EQ(receiver.irQueuedHint(), 1);
    EXPECT_EQ(receiver.irReadByte(), 6);
    EXPECT_EQ(receiver.irReadByte(), 0xFF);
}

TEST(EmulatorActivity, WakesForSensorChangesInfraredAndStop) {
    Emulator emulator;
    // Nothing happened yet: the wait runs into its timeout.
    const auto before = std::chrono::steady_clock::now();
    emulator.waitForActivity(std::chrono::milliseconds(30));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));

    // An event since the previous call makes the next wait return at once,
    // however long its timeout.
    emulator.setSensorValue(1, 5);
    // A wake-up that got lost would show as a test that hangs for an hour. Each wait also uses up
    // the event before it, so the next one needs a new event.
    emulator.waitForActivity(std::chrono::hours(1));
    emulator.receiveBytes({1});
    emulator.waitForActivity(std::chrono::hours(1));

    // The delay gives the wait below time to block first. If the stop comes earlier the wait still
    // returns, since an event before the call counts as well.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        emulator.stop();
    });
    emulator.waitForActivity(std::chrono::hours(1));
    stopper.join();
    EXPECT_TRUE(emulator.stopRequested());
}

}  // namespace
}  // namespace vandu
