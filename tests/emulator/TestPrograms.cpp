/*
 * Builds small bytecode programs for the emulator tests and writes their images to a temporary
 * folder. Each program function registers the natives it calls, appends instructions to a Code and
 * hands that to Program::finish, which adds the main method and returns the image builder. A
 * native has to be registered before its call is emitted, because the call instruction carries its
 * method index. ImageFolder then turns a builder or raw bytes into a file and returns its path, or
 * an empty string on failure.
 */
#include "tests/emulator/TestPrograms.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vandu::testing {
namespace programs {
namespace {

using namespace image;

// A builder with a main class whose natives the program code calls by their
// method index in that class.
struct Program {
    // Must stay declared before mainClass, whose initializer calls addClass on it; members are
    // initialized in declaration order.
    ImageBuilder builder;
    int mainClass;
    Program() : mainClass(builder.addClass()) { builder.setEntryClass(mainClass); }
    // Returns the index to pass to invokestatic. The count is in stack words and has to match what
    // the program pushes before the call.
    int native(NativeId id, int parameterWords) {
        return builder.addNative(mainClass, id, std::uint8_t(parameterWords));
    }
    // Call this once, after the natives are registered, and get a copy of the builder. Slot 0 is
    // counted in locals, so a program that stores into slots 1 to 3 must pass 4.
    ImageBuilder finish(const Code& code, int locals = 1) {
        builder.addMethod(mainClass, {kSigMain, std::uint8_t(locals), 12, 1, 0, code.bytes(), {}});
        return builder;
    }
};

// The ROM call natives take the routine and four arguments.
constexpr int kRomWords = 5;

// Pushes exactly kRomWords words and then the call. The arguments are fixed when the program is
// built; values known only at run time have to be pushed by hand, as busyRobot does.
Code& romCall(Code& code, Program& p, NativeId id, int routine, int a, int b, int c, int d = 0) {
    const int method = p.native(id, kRomWords);
    return code.iconst(routine).iconst(a).iconst(b).iconst(c).iconst(d).invokestatic(p.mainClass,
                                                                                    method);
}

}  // namespace

ImageBuilder endsAtOnce() {
    Program p;
    return p.finish(Code().op(op::return_));
}

ImageBuilder logsAndEnds() {
    Program p;
    Code code;
    romCall(code, p, kNativeCallRom, 0x1ABA, 0, 0, 0).op(op::return_);
    return p.finish(code);
}

ImageBuilder setsMotorAndEnds() {
    Program p;
    Code code;
    romCall(code, p, kNativeCallRomMotor, 0x1A4E, 0x2000, 1, 7).op(op::return_);
    return p.finish(code);
}

ImageBuilder readsSensorAndEnds(int port) {
    Program p;
    const int read = p.native(kNativeReadSensor, 2);
    Code code;
    // The reading is left on the stack, so it is popped before returning.
    code.iconst(port).iconst(0).invokestatic(p.mainClass, read).op(op::pop).op(op::return_);
    return p.finish(code);
}

// The log entry comes only after the sleep has ended. The sleep native takes two words, 0 and then
// the duration.
ImageBuilder sleepsThenLogs(int ms) {
    Program p;
    const int sleep = p.native(kNativeSleep, 2);
    Code code;
    code.iconst(0).iconst(ms).invokestatic(p.mainClass, sleep);
    romCall(code, p, kNativeCallRom, 0x1ABA, 0, 0, 0).op(op::return_);
    return p.finish(code);
}

ImageBuilder spinsForever() {
    Program p;
    Code code;
    code.op(op::nop).branch(op::goto_, 0);
    return p.finish(code);
}

ImageBuilder drivesForever() {
    Program p;
    Code code;
    // Jumping to offset 0 pushes the five arguments again on each round, and the call consumes
    // them, so the stack doesn't grow.
    romCall(code, p, kNativeCallRomMotor, 0x1A4E, 0x2000, 1, 7).branch(op::goto_, 0);
    return p.finish(code);
}

ImageBuilder sleepsForever() {
    Program p;
    const int sleep = p.native(kNativeSleep, 2);
    Code code;
    code.iconst(0).iconst(5).invokestatic(p.mainClass, sleep).branch(op::goto_, 0);
    return p.finish(code);
}

ImageBuilder setsMotorsThenSleeps() {
    Program p;
    const int sleep = p.native(kNativeSleep, 2);
    Code code;
    romCall(code, p, kNativeCallRomMotor, 0x1A4E, 0x2000, 1, 7);
    romCall(code, p, kNativeCallRomMotor, 0x1A4E, 0x2002, 2, 7);
    // Taken after both motor calls, so the motors are set once and only the sleep repeats.
    const std::size_t top = code.size();
    code.iconst(0).iconst(5).invokestatic(p.mainClass, sleep).branch(op::goto_, top);
    return p.finish(code);
}

// Mixes the natives in one endless loop: read a sensor, drive a motor, show the reading, refresh
// the display, send, receive, sleep.
ImageBuilder busyRobot() {
    Program p;
    const int addressOf = p.native(kNativeGetDataAddress, 1);
    const int readSensor = p.native(kNativeReadSensor, 2);
    const int sleep = p.native(kNativeSleep, 2);
    // Locals: 1 byte array, 2 its data address, 3 the sensor reading.
    Code code;
    code.iconst(4).newarray(kByte).op1(op::astore, 1);
    code.op1(op::aload, 1).invokestatic(p.mainClass, addressOf).store(2);
    // The loop starts below the allocation, so each round reuses the same array and address.
    const std::size_t top = code.size();
    code.iconst(0).iconst(0).invokestatic(p.mainClass, readSensor).store(3);
    // Motor 0: forward for even readings, backward for odd ones.
    {
        const int motor = p.native(kNativeCallRomMotor, kRomWords);
        // Computes (reading & 1) + 1: a reading of 6 gives 1, forward, and 7 gives 2, backward.
        code.iconst(0x1A4E).iconst(0x2000).load(3).iconst(1).op(op::iand).iconst(1).op(op::iadd);
        code.iconst(7).iconst(0).invokestatic(p.mainClass, motor);
    }
    {
        const int rom = p.native(kNativeCallRom, kRomWords);
        code.iconst(0x1FF2).iconst(0x3001).load(3).iconst(0x3002).iconst(0);
        code.invokestatic(p.mainClass, rom);
    }
    romCall(code, p, kNativeCallRom, 0x27C8, 0, 0, 0);
    // Send the first byte of the array, then read one byte into it; the count
    // byte is the array's second byte.
    {
        const int send = p.native(kNativeCallRomSend, kRomWords);
        code.iconst(0x343E).iconst(0x1775).iconst(0).load(2).iconst(1);
        code.invokestatic(p.mainClass, send);
        const int receive = p.native(kNativeCallRomReceive, kRomWords);
        code.iconst(0x33B0).load(2).iconst(1).iconst(0).load(2).iconst(1).op(op::iadd);
        code.invokestatic(p.mainClass, receive);
    }
    code.iconst(0).iconst(1).invokestatic(p.mainClass, sleep).branch(op::goto_, top);
    // Slots 0 to 3 are in use.
    return p.finish(code, 4);
}

// Sends the same packet over and over, showing the link state on output 0 right after the send and
// on output 2 after the pause.
ImageBuilder sendsPackets(int bytes, int pauseMs) {
    Program p;
    const int addressOf = p.native(kNativeGetDataAddress, 1);
    const int send = p.native(kNativeCallRomSend, kRomWords);
    const int isSending = p.native(kNativeIsSending, 0);
    const int motor = p.native(kNativeCallRomMotor, kRomWords);
    const int sleep = p.native(kNativeSleep, 2);
    // Locals: 1 the packet, 2 its data address.
    Code code;
    code.iconst(bytes).newarray(kByte).op1(op::astore, 1);
    code.op1(op::aload, 1).invokestatic(p.mainClass, addressOf).store(2);
    const std::size_t top = code.size();
    code.iconst(0x343E).iconst(0x1775).iconst(0).load(2).iconst(bytes).invokestatic(p.mainClass, send);
    // Output `index` goes forward (1) while the link is free, backward (2)
    // while it is busy.
    auto showSending = [&](int index) {
        code.iconst(0x1A4E).iconst(0x2000 + index).invokestatic(p.mainClass, isSending).iconst(1).op(op::iadd);
        code.iconst(7).iconst(0).invokestatic(p.mainClass, motor);
    };
    showSending(0);
    code.iconst(0).iconst(pauseMs).invokestatic(p.mainClass, sleep);
    showSending(2);
    code.branch(op::goto_, top);
    return p.finish(code, 3);
}

}  // namespace programs

ImageFolder::ImageFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vandu-emulator-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs the writable buffer; path_ is set
    // only if the folder was created.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ImageFolder::~ImageFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor. An
    // empty path_ means there is no folder to remove.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ImageFolder::write(const std::string& name, const ImageBuilder& image) const {
    const std::string file = path_ + "/" + name;
    return image.writeFile(file) ? file : std::string();
}

std::string ImageFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    // Binary mode keeps line-ending bytes as given. If the file can't be opened, the write does
    // nothing and the result is an empty path.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return out ? file : std::string();
}

}  // namespace vandu::testing
