// Native operations: their own log texts, what they push, and their effects
// on the Emulator. The ROM call texts themselves belong to describeRomCall.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

#include <array>

namespace vandu::testing {
namespace {

using namespace image;

// Runs tiny bytecode programs that call native methods, then compares the log lines, the words
// pushed and the state left in the emulator. A test declares a native by id and argument count,
// pushes its arguments, calls it with invokestatic and stores results in static fields, since
// these can still be read through staticInt() after the run. Sensor readings and infrared bytes
// are put into the harness's emulator before the run starts. Motor state needs other ways of
// looking, because the end of a run resets it.
struct NativeCase {
    const char* name;
    std::uint16_t id;
    // Pushed in this order, so the last one is on top of the stack when the native is called.
    // Their number is also the argument count the native is declared with.
    std::vector<std::int32_t> args;
    std::vector<std::string> lines;
    int pushes = 0;           // words the native pushes
    // Compared only when pushes is above zero; for the other cases the field is ignored.
    std::int32_t top = 0;     // the top one, if any
};

std::ostream& operator<<(std::ostream& out, const NativeCase& c) { return out << c.name; }

class NativeTest : public ::testing::TestWithParam<NativeCase> {};

TEST_P(NativeTest, LogsAndPushes) {
    const NativeCase& n = GetParam();
    Program p;
    int result = p.image.addStatic(kInt);
    int native = p.native(n.id, std::uint8_t(n.args.size()));
    Code c;
    // Arguments go through the constant table, which takes any 32-bit value, such as the address
    // 0x11234.
    for (std::int32_t a : n.args) c.ldc(p.image.addInt(a));
    c.invokestatic(p.mainClass, native);
    // putstatic takes the top word and the loop below pops the rest. With two pushed words, as for
    // total memory, the top one is stored and one pop follows; with a single word the loop does
    // not run.
    if (n.pushes > 0) c.putstatic(p.mainClass, result);
    for (int i = 1; i < n.pushes; ++i) c.op(op::pop);
    c.op(op::return_);
    p.addMain(c);
    EngineHarness h;
    // Gives port 1 the reading 1 that the read-sensor cases expect. Port 0 is left alone, which is
    // why its raw value counts as zero there.
    h.emulator.setSensorValue(1, 1);
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(lines, n.lines);
    if (n.pushes > 0) {
        EXPECT_EQ(h.staticInt(p.image, result), n.top);
    }
}

// Some expected texts show how arguments are cut: writing 0x1AB to 0x11234 is logged as AB at
// 0x1234, one byte and a 16-bit address. Sensor mode 0x85 splits into Percent, 0x80, and slope 5.
// A data address is the reference plus 4, so 100 gives 104. In the two null-thread cases the
// bytecode offset 5 lies just behind the call, after a two-byte ldc and a three-byte invokestatic.
INSTANTIATE_TEST_SUITE_P(Texts, NativeTest, ::testing::Values(
    NativeCase{"rom_call_logs_the_description", kNativeCallRom, {0x1ABA, 0, 0, 0}, {"Init Buttons"}},
    NativeCase{"motor_rom_call", kNativeCallRomMotor, {0x1A4E, 0x2000, 1, 7}, {"0 > Set Motor 0 Forward "}},
    NativeCase{"rom_call_29_other_routine", kNativeCallRomReceive, {0x1ABA, 0, 0, 0, 0}, {"Init Buttons"}},
    NativeCase{"read_status_byte", kNativeReadMemoryByte, {0xEF93}, {" Data Sent"}, 1, 0x4F},
    NativeCase{"read_other_byte", kNativeReadMemoryByte, {0xEF94}, {}, 1, 0},
    NativeCase{"write_byte", kNativeWriteMemoryByte, {0x11234, 0x1AB}, {"> write byte [AB] at 0x1234 (no effect)"}},
    NativeCase{"set_memory_bit", kNativeSetMemoryBit, {0x1234, 3}, {"& Attempt to set memory bit 3 at 1234 (no effect)"}},
    NativeCase{"data_address", kNativeGetDataAddress, {100}, {}, 1, 104},
    NativeCase{"reset_rcx", kNativeResetRcx, {}, {"& Call to resetRcx"}},
    NativeCase{"read_sensor_boolean", kNativeReadSensor, {1, 2}, {"Read Sensor 1 Type=Boolean Value=True"}, 1, 1},
    NativeCase{"read_sensor_raw", kNativeReadSensor, {1, 0}, {"Read Sensor 1 Type=Raw Value=1"}, 1, 1},
    // A raw-type port's boolean follows the brick's threshold: a raw 0 is low, so true.
    NativeCase{"read_sensor_boolean_of_raw_zero", kNativeReadSensor, {0, 2}, {"Read Sensor 0 Type=Boolean Value=True"}, 1, 1},
    NativeCase{"set_sensor_mode", kNativeSetSensor, {0, 0x85, 0}, {"Set Sensor 0 mode=Percent, slope=5"}},
    NativeCase{"set_sensor_invalid_mode", kNativeSetSensor, {1, 0x10, 0}, {"Set Sensor 1 mode=Invalid (0x10)"}},
    NativeCase{"set_sensor_type", kNativeSetSensor, {2, 3, 1}, {"Set Sensor 2 type=Light"}},
    NativeCase{"set_sensor_canonical", kNativeSetSensor, {0, 42, 2}, {"Set Sensor 0 canonical value=42"}},
    NativeCase{"set_sensor_boolean", kNativeSetSensor, {0, 1, 3}, {"Set Sensor 0 boolean value True"}},
    NativeCase{"int_to_reference", kNativeIntToReference, {-5}, {}, 1, -5},
    NativeCase{"write_serial", kNativeWriteSerial, {3, -4}, {"Write Serial: 3 -4"}},
    NativeCase{"serial_unknown", kNativeSerialUnknown, {}, {"?????"}, 1, 0},
    NativeCase{"is_sending", kNativeIsSending, {}, {"IsSending?"}, 1, 0},
    NativeCase{"is_send_error", kNativeIsSendError, {}, {"Is SendError?"}, 1, 0},
    NativeCase{"region_address", kNativeGetRegionAddress, {}, {"> Get region address - 0x0"}, 1, 0},
    NativeCase{"total_memory_high_word", kNativeTotalMemory, {}, {}, 2, 16380},
    NativeCase{"priority_of_no_thread", kNativeGetPriority, {0}, {
        "*** UNCAUGHT EXCEPTION/ERROR: ", "--  Exception class   : 8", "--  Thread            : 1",
        "--  Method signature  : 0", "--  Root method sig.  : 0", "--  Bytecode offset   : 5"}},
    NativeCase{"join_of_null_throws", kNativeJoin, {0},
               {"*** UNCAUGHT EXCEPTION/ERROR: ", "--  Exception class   : 8", "--  Thread            : 1",
                "--  Method signature  : 0", "--  Root method sig.  : 0", "--  Bytecode offset   : 5"}},
    NativeCase{"check_for_data_without_bytes", kNativeCallRomCheckData, {0x3426, 200}, {"check for data: No Data available"}}
));

// Tries ids that have no native behind them, among them 2 and 39, which lie between assigned
// numbers, and one far above. The bad code is logged first; then the thrown error goes uncaught
// and its report follows, with the class number in the report's second line.
TEST(BadNatives, UnassignedIdsLogAndThrowTheNoSuchMethodError) {
    for (std::uint16_t id : {2, 39, 51, 4000}) {
        Program p;
        int native = p.native(id, 0);
        Code c;
        c.invokestatic(p.mainClass, native).op(op::return_);
        p.addMain(c);
        EngineHarness h;
        auto lines = EngineHarness::programLines(h.run(p.image));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Received bad native method code: " + std::to_string(id));
        EXPECT_EQ(lines[2], "--  Exception class   : 6");
    }
}

// The set-sensor native stores the port's type, mode and value for the run;
// the read native converts the reading with them. Reading 1 on port 1.
TEST(SensorNatives, TypeModeAndValueSetByTheProgramConvertItsReads) {
    // Reading 1 on port 1 means a pressed switch once the type is touch: raw 0, boolean 1, 100
    // percent. In the last row the settings go to port 0 and to a port 5, and port 1 still reads
    // 1. The invalid mode 0x90 leaves the touch port reading its raw 0.
    struct Case {
        const char* name;
        // Request 0 sets the mode, 1 the type, 2 the canonical value and 3 the boolean. The order
        // within a row matters to the program, as the calls are made one after another.
        std::vector<std::array<std::int32_t, 3>> sets;  // (port, value, request)
        std::int32_t kind;                             // 0 raw, 1 value, 2 boolean
        std::int32_t read;
    } cases[] = {
        {"nothing set: the reading as it is", {}, 1, 1},
        {"touch: a pressed switch reads raw 0", {{1, 1, 1}}, 0, 0},
        {"touch boolean", {{1, 1, 1}, {1, 0x20, 0}}, 1, 1},
        {"touch percent", {{1, 1, 1}, {1, 0x80, 0}}, 1, 100},
        {"light percent of raw 1", {{1, 3, 1}, {1, 0x80, 0}}, 0, 1015},
        {"a rebased count", {{1, 4, 1}, {1, 0xE0, 0}, {1, 250, 2}}, 1, 250},
        {"the boolean set", {{1, 1, 1}, {1, 0, 3}}, 2, 0},
        {"an invalid mode is not stored", {{1, 1, 1}, {1, 0x90, 0}}, 1, 0},
        {"another port's settings", {{0, 1, 1}, {0, 0x80, 0}, {5, 0x80, 0}}, 1, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Program p;
        const int m = p.mainClass;
        int result = p.image.addStatic(kInt);
        int set = p.native(kNativeSetSensor, 3);
        int read = p.native(kNativeReadSensor, 2);
        Code c;
        // Each row becomes three pushes and a call. The set native pushes nothing, so the stack is
        // empty again before the next row.
        for (const auto& args : each.sets) {
            for (std::int32_t a : args) c.ldc(p.image.addInt(a));
            c.invokestatic(m, set);
        }
        // The read always asks for port 1; the second argument picks raw, value or boolean.
        c.iconst(1).ldc(p.image.addInt(each.kind)).invokestatic(m, read).putstatic(m, result);
        c.op(op::return_);
        p.addMain(c);
        EngineHarness h;
        h.emulator.setSensorValue(1, 1);
        h.run(p.image);
        EXPECT_EQ(h.staticInt(p.image, result), each.read);
    }
}

// Has the main thread fetch its own object and pass it to the thread natives. Results land in
// static fields, because the thread is gone by the time the checks run.
TEST(ThreadNatives, ReadAndWriteTheCurrentThreadsRecord) {
    Program p;
    const int m = p.mainClass;
    int prio = p.image.addStatic(kInt);
    int daemon = p.image.addStatic(kInt);
    int interrupted = p.image.addStatic(kInt);
    int cleared = p.image.addStatic(kInt);
    int current = p.native(kNativeCurrentThread, 0);
    int getPriority = p.native(kNativeGetPriority, 1);
    int isDaemon = p.native(kNativeIsDaemon, 1);
    int setDaemon = p.native(kNativeSetDaemon, 2);
    int interrupt = p.native(kNativeInterrupt, 1);
    int isInterrupted = p.native(kNativeIsInterrupted, 1);
    int interruptedNow = p.native(kNativeInterrupted, 0);
    Code c;
    // Slot 1 keeps the thread. Setting the daemon flag with 0x101 must read back as 1, not 257.
    // After the interrupt, isInterrupted gives 1 and leaves the flag set, so interruptedNow gives
    // 1 as well and the sum is 2. That second call clears the flag, and the next one stores 0.
    // Swapping the first two queries would give 1 in place of 2.
    c.invokestatic(m, current).store(1)
        .load(1).invokestatic(m, getPriority).putstatic(m, prio)
        .load(1).ldc(p.image.addInt(0x101)).invokestatic(m, setDaemon)
        .load(1).invokestatic(m, isDaemon).putstatic(m, daemon)
        .load(1).iconst(0).invokestatic(m, setDaemon)
        .load(1).invokestatic(m, interrupt)
        .load(1).invokestatic(m, isInterrupted).invokestatic(m, interruptedNow).op(op::iadd).putstatic(m, interrupted)
        .invokestatic(m, interruptedNow).putstatic(m, cleared).op(op::return_);
    p.addMain(c, 2);
    EngineHarness h;
    h.run(p.image);
    // 5 is Java's normal priority, which the main thread has without the program setting it.
    EXPECT_EQ(h.staticInt(p.image, prio), 5);
    EXPECT_EQ(h.staticInt(p.image, daemon), 1);
    EXPECT_EQ(h.staticInt(p.image, interrupted), 2);
    EXPECT_EQ(h.staticInt(p.image, cleared), 0);
}

// Two checks that hold must log nothing and fall through to the store in reached. The third fails
// inside the range from a to aEnd and is caught at h. The handler drops the exception and makes a
// failing equality check outside that range, so this one ends in the uncaught report.
TEST(AssertionNatives, LogTheMessageAndThrowTheAssertionError) {
    Program p;
    int check = p.native(kNativeAssert, 2);
    int equals = p.native(kNativeAssertEquals, 3);
    int reached = p.image.addStatic(kInt);
    Code c;
    c.ldc(p.image.addString("fine")).iconst(1).invokestatic(p.mainClass, check)
        .ldc(p.image.addString("same")).iconst(4).iconst(4).invokestatic(p.mainClass, equals)
        .iconst(1).putstatic(p.mainClass, reached)
        .mark("a").ldc(p.image.addString("first")).iconst(0).invokestatic(p.mainClass, check).mark("aEnd").op(op::return_)
        .mark("h").op(op::pop)
        .ldc(p.image.addString("count")).iconst(1).iconst(2).invokestatic(p.mainClass, equals).op(op::return_);
    // The entry catches kAssertionError only, so arriving at the handler also shows which class
    // the native threw.
    p.addMain(c, 1, 6, {{c.at("a"), c.at("aEnd"), c.at("h"), kAssertionError}});
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(h.staticInt(p.image, reached), 1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    // The message native logs its text alone, while the equality native adds both values, expected
    // first, and a line end.
    EXPECT_EQ(lines[1], "count: expected 1, got 2\n");
    EXPECT_EQ(lines[2], "*** UNCAUGHT EXCEPTION/ERROR: ");
    EXPECT_EQ(lines[3], "--  Exception class   : 4");
}

// Sets outputs through both natives that accept the motor routine and reads the changes from the
// console. The output is the code's distance from 0x2000, so 0x2002 is motor 2 and 0x2003 is an
// index that does not exist.
TEST(MotorNatives, SetTheEmulatorsMotorModes) {
    Program p;
    int motor = p.native(kNativeCallRomMotor, 4);
    // This native takes a fifth word, so its call below pushes a trailing 0 that the motor call
    // does not have.
    int control = p.native(kNativeCallRomReceive, 5);
    Code c;
    c.ldc(p.image.addInt(0x1A4E)).ldc(p.image.addInt(0x2000)).iconst(1).iconst(7).invokestatic(p.mainClass, motor)
        .ldc(p.image.addInt(0x1A4E)).ldc(p.image.addInt(0x2002)).iconst(2).iconst(7).iconst(0).invokestatic(p.mainClass, control)
        .ldc(p.image.addInt(0x1A4E)).ldc(p.image.addInt(0x2003)).iconst(1).iconst(7).invokestatic(p.mainClass, motor)
        .op(op::return_);
    p.addMain(c, 1, 8);
    // Observe the modes from inside the run: the end of a run resets them.
    EngineHarness h;
    std::vector<std::string> console;
    // Collects whole console writes by reference to a local, so the sink is emptied right after
    // the run.
    setConsoleSink([&](const std::string& text) { console.push_back(text); });
    h.run(p.image);
    setConsoleSink({});
    std::vector<std::string> motorLines;
    for (const std::string& line : console) {
        // Other console output is mixed in, so only the emulator's own lines are kept and indexed.
        if (line.rfind("Emulator:", 0) == 0) motorLines.push_back(line);
    }
    ASSERT_GE(motorLines.size(), 4u);
    EXPECT_NE(motorLines[0].find("Motor 0 value changed: 1"), std::string::npos);
    EXPECT_NE(motorLines[1].find("Motor 2 value changed: 2"), std::string::npos);
    EXPECT_NE(motorLines[3].find("Unknown Motor Index: 3"), std::string::npos);
}

// The power level of a motor call travels with its mode: both motor natives
// hand it over, brought into the brick's 0..7; a call on another routine or
// an unknown output changes nothing.
TEST(MotorNatives, KeepThePowerLevelBesideTheMode) {
    struct Case {
        const char* name;
        int native;  // 26 or 29
        std::int32_t routine;
        std::int32_t code;
        std::int32_t mode;
        std::int32_t power;
        int output;  // the output to look at afterwards
        int expectedMode;
        int expectedPower;
    };
    // Powers outside the range move to the nearest end: 12 becomes 7 and -5 becomes 0. Where a
    // call must change nothing, the expected pair is mode 0 with power 7, the state an output has
    // at the start. The row with the unknown output looks at output 0 for that reason.
    const Case cases[] = {
        {"motor call, power 3", kNativeCallRomMotor, 0x1A4E, 0x2000, 1, 3, 0, 1, 3},
        {"motor call, power 0", kNativeCallRomMotor, 0x1A4E, 0x2002, 2, 0, 2, 2, 0},
        {"motor call, power above 7", kNativeCallRomMotor, 0x1A4E, 0x2002, 1, 12, 2, 1, 7},
        {"motor call, negative power", kNativeCallRomMotor, 0x1A4E, 0x2000, 1, -5, 0, 1, 0},
        {"motor call, brake keeps its power", kNativeCallRomMotor, 0x1A4E, 0x2000, 3, 5, 0, 3, 5},
        {"rom call on motor control, power 2", kNativeCallRomReceive, 0x1A4E, 0x2002, 1, 2, 2, 1, 2},
        {"rom call on another routine", kNativeCallRomReceive, 0x1ABA, 0x2000, 1, 2, 0, 0, 7},
        {"unknown output", kNativeCallRomMotor, 0x1A4E, 0x2003, 1, 2, 0, 0, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Program p;
        // The motor native takes routine, code, mode and power; the other takes one word more,
        // filled with 0 below. A wrong count would leave the stack out of step with the native's
        // declaration.
        const int words = k.native == kNativeCallRomMotor ? 4 : 5;
        const int call = p.native(k.native, words);
        Code c;
        c.ldc(p.image.addInt(k.routine)).ldc(p.image.addInt(k.code)).iconst(k.mode).iconst(k.power);
        if (words == 5) c.iconst(0);
        // Spin afterwards: the end of a run would reset the outputs.
        c.invokestatic(p.mainClass, call).mark("loop").branchTo(op::goto_, "loop");
        p.addMain(c, 1, 8);
        EngineHarness h;
        ASSERT_EQ(h.load(p.image), EmulatorState::ProgramLoaded);
        // The program spins for good, so it is started in stepped mode and moved on by a limited
        // advance(); a plain run would wait for its end.
        ASSERT_TRUE(h.engine.startStepped());
        h.engine.advance(0, 10, 100);
        EXPECT_EQ(h.emulator.motorValue(k.output), k.expectedMode);
        EXPECT_EQ(h.emulator.motorPower(k.output), k.expectedPower);
    }
}

// Queues one byte, asks for three and checks the buffer, the stored count and the data flag. The
// program keeps its three arrays in slots 1 to 3 and passes the natives addresses from the
// data-address native, as they write to memory and not to references.
TEST(InfraredNatives, ReceivingMoreBytesThanQueuedFillsWith0xFFAndStoresTheRequestedCount) {
    Program p;
    const int m = p.mainClass;
    int receive = p.native(kNativeCallRomReceive, 5);
    int check = p.native(kNativeCallRomCheckData, 2);
    int address = p.native(kNativeGetDataAddress, 1);
    int bytes = p.image.addStatic(kInt);
    int count = p.image.addStatic(kInt);
    int flag = p.image.addStatic(kInt);
    // baload sign-extends, so the 0xFF bytes come back as -1 and are masked with 255 before being
    // joined. The result is (9 << 8 | 255) << 8 | 255, which is 0x09FFFF. The check for data has
    // to come before the receive, while the byte is still queued.
    Code c;
    // buffer: byte[4] (data address of element 0 is ref + 4); count byte: byte[1]
    c.iconst(4).newarray(kByte).store(1).iconst(1).newarray(kByte).store(2).iconst(1).newarray(kByte).store(3)
        .ldc(p.image.addInt(0x3426)).load(3).invokestatic(m, address).invokestatic(m, check)
        .ldc(p.image.addInt(0x33B0)).load(1).invokestatic(m, address).iconst(3).iconst(0)
        .load(2).invokestatic(m, address).invokestatic(m, receive)
        .load(1).iconst(0).op(op::baload).iconst(8).op(op::ishl)
        .load(1).iconst(1).op(op::baload).iconst(255).op(op::iand).op(op::ior).iconst(8).op(op::ishl)
        .load(1).iconst(2).op(op::baload).iconst(255).op(op::iand).op(op::ior).putstatic(m, bytes)
        .load(2).iconst(0).op(op::baload).putstatic(m, count)
        .load(3).iconst(0).op(op::baload).putstatic(m, flag).op(op::return_);
    p.addMain(c, 4, 8);
    EngineHarness h;
    h.emulator.receiveBytes({9});
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(lines, (std::vector<std::string>{"check for data: Data available",
                                               "Read Ir Data: will read 3 bytes (9,255,255,) done"}));
    EXPECT_EQ(h.staticInt(p.image, bytes), 0x09FFFF);
    // The count is the number asked for, 3, although just one byte was there.
    EXPECT_EQ(h.staticInt(p.image, count), 3);
    // The flag byte is written as 0xFF, and reading it as a signed byte gives -1.
    EXPECT_EQ(h.staticInt(p.image, flag), -1);
}

// Sends two bytes from one emulator and reads them from a second one in the same process.
TEST(InfraredNatives, SentBytesReachTheOtherRobots) {
    Program p;
    const int m = p.mainClass;
    int send = p.native(kNativeCallRomSend, 5);
    int address = p.native(kNativeGetDataAddress, 1);
    Code c;
    // 200 does not fit a signed byte and is held as -56 in the array. It must still be logged and
    // received as 200, so the native has to treat the bytes as unsigned.
    c.iconst(2).newarray(kByte).store(1).load(1).iconst(0).iconst(7).op(op::bastore)
        .load(1).iconst(1).iconst(200).op(op::bastore)
        .ldc(p.image.addInt(0x343E)).ldc(p.image.addInt(0x1775)).iconst(0).load(1).invokestatic(m, address).iconst(2)
        .invokestatic(m, send).op(op::return_);
    p.addMain(c, 2, 8);
    // Has to exist before the run, since it can only receive what is sent during its lifetime.
    Emulator other;
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(lines, (std::vector<std::string>{"will send  2 bytes (7,200,) done"}));
    // Ends the test if the bytes did not arrive, so the reads below never work on an empty queue.
    ASSERT_EQ(other.irAvailable(), 2);
    EXPECT_EQ(other.irReadByte(), 7);
    EXPECT_EQ(other.irReadByte(), 200);
}

// The class library prints a line it composed in a char array through
// native 50: the first `count` characters become one line of the program's
// output, without a string object.
TEST(PrintNatives, LoggingCharsLogsTheirFirstCountAsALine) {
    // The count may equal the array's length but not exceed it: of five characters, 5 prints them
    // all and 6 throws, as does -1. A count of 0 still logs one empty line.
    struct Case {
        const char* name;
        // -1 stands for a null reference in place of an array.
        int arrayType;
        int length;
        int count;
        std::vector<std::string> lines;
    };
    // Just the start of the uncaught report, enough to tell the exception class; the comparison
    // shortens the actual lines to match.
    const std::vector<std::string> npe = {"*** UNCAUGHT EXCEPTION/ERROR: ", "--  Exception class   : 8"};
    const std::vector<std::string> bounds = {"*** UNCAUGHT EXCEPTION/ERROR: ", "--  Exception class   : 11"};
    const Case cases[] = {
        {"part_of_the_array", kChar, 5, 3, {"hel"}},
        {"all_of_it", kChar, 5, 5, {"hello"}},
        {"an_empty_line", kChar, 5, 0, {""}},
        {"count_beyond_the_array", kChar, 5, 6, bounds},
        {"negative_count", kChar, 5, -1, bounds},
        {"null_array", -1, 0, 1, npe},
        {"not_a_char_array", kInt, 5, 1, {"Assertion violation: 61"}},
    };
    for (const Case& k : cases) {
        Program p;
        const int m = p.mainClass;
        const int logChars = p.native(kNativeLogChars, 2);
        Code c;
        if (k.arrayType < 0) {
            c.op(op::aconst_null).store(1);
        } else {
            c.iconst(k.length).newarray(k.arrayType).store(1);
            // Arrays of another type stay unfilled, since castore is for char elements. A length
            // above 5 would read past the letters of the literal.
            for (int i = 0; i < k.length && k.arrayType == kChar; ++i)
                c.load(1).iconst(i).iconst("hello"[i]).op(op::castore);
        }
        c.load(1).iconst(k.count).invokestatic(m, logChars).op(op::return_);
        p.addMain(c, 2);
        EngineHarness h;
        auto lines = EngineHarness::programLines(h.run(p.image));
        if (lines.size() > k.lines.size()) lines.resize(k.lines.size());  // the report's further lines
        EXPECT_EQ(lines, k.lines) << k.name;
    }
}

// Passes a bare number as the target address instead of one obtained from an array. 16380 is the
// figure the total-memory native pushes, so five bytes from there leave the heap. The assertion
// must be the only line: no receive text precedes it, and no exception report follows.
TEST(InfraredNatives, DataAddressesOutsideTheHeapAreRefused) {
    Program p;
    int receive = p.native(kNativeCallRomReceive, 5);
    Code c;
    c.ldc(p.image.addInt(0x33B0)).ldc(p.image.addInt(16380)).iconst(5).iconst(0).iconst(8).invokestatic(p.mainClass, receive)
        .op(op::return_);
    p.addMain(c, 1, 8);
    EngineHarness h;
    auto lines = EngineHarness::programLines(h.run(p.image));
    EXPECT_EQ(lines, (std::vector<std::string>{"Assertion violation: 65"}));
}

}  // namespace
}  // namespace vandu::testing
