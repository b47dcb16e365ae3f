// Native methods: thread and monitor operations, time and memory queries,
// the RCX ROM calls, sensors, infrared and the assertion natives.

#include "Console.h"
#include "Emulator.h"
#include "Machine.h"
#include "RomRoutines.h"

#include <cstdarg>
#include <cstdio>

namespace vandu {

using namespace image;

namespace {

// Formats through a fixed buffer: vsnprintf cuts the result to 511 characters and still ends it
// with a zero, so an overlong message is shortened and cannot run past the buffer.
std::string format(const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// The unsigned index sends negative values to the fallback as well: with three names, index 7
// gives "7" and -1 gives "-1". The result may point into `fallback`, so the caller's string must
// outlive its use and stay unchanged until then.
const char* nameOr(const char* const* names, int count, std::uint32_t index, std::string& fallback) {
    if (index < std::uint32_t(count)) return names[index];
    fallback = std::to_string(std::int32_t(index));
    return fallback.c_str();
}

constexpr const char* kReadingKinds[] = {"Raw", "Canonical", "Boolean"};
constexpr const char* kSensorTypes[] = {"Raw", "Touch", "Temp", "Light", "Rot"};
// Looked up with three bits of the mode byte and no fallback, so all eight entries must be present
// and in this order.
constexpr const char* kSensorModes[] = {"Raw", "Boolean", "Edge", "Pulse", "Percent", "Degc", "Degf", "Angle"};

constexpr std::int32_t kRomCheckData = 0x3426;
constexpr std::int32_t kRomReceiveData = 0x33B0;
constexpr std::int32_t kRomMotorControl = 0x1A4E;
constexpr std::int32_t kRomSendData = 0x343E;
constexpr std::int32_t kRomLcdNumber = 0x1FF2;
constexpr std::int32_t kSerialStatusByte = 0xEF93;
// The key reads: the Run, View and Prgm keys as one mask, and the On-Off key.
constexpr std::int32_t kRomReadButtons = 0x1FB6;
constexpr std::int32_t kReadButtonsCode = 0x3000;
constexpr std::int32_t kRomPowerStatus = 0x29F2;
// The power routine serves two different reads, so this code and the battery's, not the routine
// alone, tell which answer is wanted.
constexpr std::int32_t kOnOffKeyCode = 0x4000;
constexpr std::int32_t kBatteryCode = 0x4001;

}  // namespace

// A data address names the heap byte with those low 16 bits; a range that
// does not lie inside the heap region is refused.
bool Machine::dataRange(std::uint32_t address, std::uint32_t length) {
    // Addresses 0x1F010 and 0xF010 name the same byte. Callers must mask the address in the same
    // way before using it, and must stop on false, as the guard has then been raised already.
    if (heap_.inRegion(address & 0xFFFF, length)) return true;
    assertion(false, kGuardDataAddress);
    return false;
}

// Returns false only after raising a guard, and callers then neither log nor throw. A null string,
// or one whose character array is null, is no failure: it reads as "null".
bool Machine::stringText(std::uint32_t string, std::string& text) {
    if (string == 0) {
        text = "null";
        return true;
    }
    // Block sizes count 16-bit words, hence the doubling. The object has to be long enough for the
    // four-byte reference at kStringValueOffset, or the read below would take bytes of a
    // neighbouring block.
    if (!heap_.isObject(string) || image_.objectBlockWords(heap_.classOf(string)) * 2 < kStringValueOffset + 4) {
        guard(kGuardReference);
        return false;
    }
    const std::uint8_t* field = heap_.data() + string + kStringValueOffset;
    // The reference is put together from its bytes, most significant first, whatever the host's
    // byte order: 00 00 12 34 gives 0x1234.
    std::uint32_t chars = (std::uint32_t(field[0]) << 24) | (std::uint32_t(field[1]) << 16) |
                          (std::uint32_t(field[2]) << 8) | field[3];
    text.clear();
    if (chars == 0) {
        text = "null";
        return true;
    }
    if (!heap_.isArray(chars)) {
        guard(kGuardReference);
        return false;
    }
    std::uint16_t header = heap_.header(chars);
    int length = Heap::arrayLength(header);
    int width = typeSize(Heap::arrayType(header));
    if (width < 1) width = 1;
    // Elements begin four bytes after the array's reference. One byte is kept of each, the one at
    // its lowest address, so the step must be the full element width.
    for (int i = 0; i < length; ++i) text.push_back(char(heap_.load8(chars + 4 + std::uint32_t(i * width))));
    return true;
}

void Machine::logChars(std::uint32_t chars, std::int32_t count) {
    if (chars == 0) {
        throwPrebuilt(kNullPointerException);
        return;
    }
    if (!heap_.isArray(chars) || Heap::arrayType(heap_.header(chars)) != kChar) {
        guard(kGuardReference);
        return;
    }
    // The type check above comes first because the length is read from the array's header. A count
    // equal to the length is allowed, and 0 logs an empty line.
    if (count < 0 || count > Heap::arrayLength(heap_.header(chars))) {
        throwPrebuilt(kArrayIndexOutOfBoundsException);
        return;
    }
    std::string text;
    text.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) text.push_back(char(heap_.load8(chars + 4 + 2u * std::uint32_t(i))));
    owner_.log(1, text, LogKind::Output);
}

void Machine::infraredReceive(const std::uint32_t* args) {
    const std::uint32_t buffer = args[1] & 0xFFFF;
    const std::int32_t count = std::int32_t(args[2]);
    const std::uint32_t countByte = args[4] & 0xFFFF;
    owner_.irAvailable();
    // Both ranges are checked before the first byte is read, so a refused call takes nothing from
    // the infrared input and leaves the heap as it was. A negative count returns quietly, without
    // a guard.
    if (count < 0 || !dataRange(buffer, std::uint32_t(count)) || !dataRange(countByte, 1)) return;
    std::string text = "Read Ir Data: will read " + std::to_string(count) + " bytes (";
    for (std::int32_t i = 0; i < count; ++i) {
        int byte = owner_.irReadByte();
        heap_.store8(buffer + std::uint32_t(i), std::uint8_t(byte));
        text += std::to_string(byte & 0xFF) + ",";
    }
    heap_.store8(countByte, std::uint8_t(count));
    owner_.log(1, text + ") done");
}

// To be called only while the link is free; it marks the link busy itself. Three bytes are 33 bits
// at 2400 baud, 13.75 ms, which rounds up to 14.
void Machine::infraredSend(const std::uint32_t* args) {
    const std::uint32_t buffer = args[3] & 0xFFFF;
    const std::uint32_t count = args[4];
    if (!dataRange(buffer, count)) return;
    // The range check above proves that both pointers lie inside the heap region.
    std::vector<std::uint8_t> bytes(heap_.data() + buffer, heap_.data() + buffer + count);
    std::string text = "will send  " + std::to_string(count) + " bytes (";
    for (std::uint8_t b : bytes) text += std::to_string(b) + ",";
    owner_.irSend(bytes);
    occupyLink(count);
    owner_.log(1, text + ") done");
}

void Machine::storeRomResults(const std::uint32_t* args) {
    const auto routine = std::int32_t(args[0]);
    const auto code = std::int32_t(args[1]);
    unsigned result = 0;
    if (routine == kRomReadButtons && code == kReadButtonsCode) {
        result = owner_.readButtons(kButtonRun | kButtonView | kButtonPrgm);
    } else if (routine == kRomPowerStatus && code == kOnOffKeyCode) {
        result = owner_.readButtons(kButtonOnOff) != 0 ? 1 : 0;
    } else if (routine == kRomPowerStatus && code == kBatteryCode) {
        result = kFreshBatteryReading;
    } else {
        // Other routines have no answer. Leaving here keeps their third argument, which need not
        // be an address, from being written through.
        return;
    }
    // The answer goes into the 16-bit word the program passed the address
    // of (an element of a short array, in native order like all elements).
    const std::uint32_t address = args[2] & 0xFFFF;
    if (!dataRange(address, 2)) return;
    heap_.store16(address, std::uint16_t(result));
}

// Carries out one native call. Arguments are copied into five zero-filled words, so a case may
// read a[0] to a[4] however few were passed. Results go onto the caller's stack, a long as two
// words with the high one first. A case that throws or guards pushes no result.
void Machine::runNative(int signature, const std::uint32_t* args, int count) {
    std::uint32_t a[5] = {};
    for (int i = 0; i < 5 && i < count; ++i) a[i] = args[i];
    auto rom = [&] {
        return describeRomCall(owner_, std::int32_t(a[0]), std::int32_t(a[1]), std::int32_t(a[2]), std::int32_t(a[3]));
    };
    // Thread natives receive a thread object; anything else is forged.
    auto thread = [&](std::uint32_t ref) -> bool {
        // Null is an ordinary program error that the program can catch, while a reference to
        // something else ends the run. On false the case has to stop without pushing.
        if (ref == 0) {
            throwPrebuilt(kNullPointerException);
            return false;
        }
        if (!validThread(ref)) {
            guard(kGuardThread);
            return false;
        }
        return true;
    };
    std::string fallback;

    switch (signature) {
    case kNativeNotify: notifyWaiters(a[0], false, true); break;
    case kNativeNotifyAll: notifyWaiters(a[0], true, true); break;
    case kNativeWait: waitOnMonitor(a[0], 0); break;
    case kNativeWaitTimeout: waitOnMonitor(a[0], a[2]); break;
    case kNativeStart:
        if (thread(a[0])) startThread(a[0]);
        break;
    case kNativeYield: scheduleRequest(1); break;
    case kNativeSleep:
        sleep(a[1]);
        // The same request as for a yield: it brings in the scheduler, so that other threads can
        // run while this one sleeps.
        scheduleRequest(1);
        break;
    case kNativeCurrentThread: push(currentThread_); break;
    case kNativeGetPriority:
        if (thread(a[0])) push(field8(a[0], threadrec::kPriority));
        break;
    case kNativeSetPriority:
        if (thread(a[0])) setPriority(a[0], std::int32_t(a[1]));
        break;
    case kNativeInterrupt:
        if (thread(a[0])) setField8(a[0], threadrec::kInterruptState, 1);
        break;
    case kNativeInterrupted:
        // Reports the flag and then clears it, so a second call in a row gives 0; the
        // isInterrupted case below leaves the flag alone.
        push(field8(currentThread_, threadrec::kInterruptState) != 0 ? 1 : 0);
        setField8(currentThread_, threadrec::kInterruptState, 0);
        break;
    case kNativeIsInterrupted:
        if (thread(a[0])) push(field8(a[0], threadrec::kInterruptState) != 0 ? 1 : 0);
        break;
    case kNativeSetDaemon:
        if (thread(a[0])) setField8(a[0], threadrec::kDaemon, a[1] & 0xFF);
        break;
    case kNativeIsDaemon:
        if (thread(a[0])) push(field8(a[0], threadrec::kDaemon));
        break;
    case kNativeJoin:
        if (thread(a[0])) joinThread(a[0], 0);
        break;
    case kNativeJoinTimeout:
        // A timeout of 0 waits for good and a negative one is refused, as on
        // a JVM.
        if (!thread(a[0])) break;
        if (std::int32_t(a[1]) < 0) {
            throwPrebuilt(kIllegalArgumentException);
            break;
        }
        // The timeout is a long, a[1] its high and a[2] its low word. Anything beyond 31 bits
        // becomes 0x7FFFFFFF: 0 and 500 wait 500 ms, but 1 and 0 wait the maximum. Passing on the
        // low word alone would turn that last one into 0, a wait for good.
        if (a[1] != 0 || a[2] != 0) joinThread(a[0], a[1] != 0 || std::int32_t(a[2]) < 0 ? 0x7FFFFFFFu : a[2]);
        else joinThread(a[0], 0);
        break;
    case kNativeIsAlive:
        if (thread(a[0])) {
            const int state = field8(a[0], threadrec::kState);
            // Every state between new and dead counts as alive, so a sleeping or waiting thread
            // does too.
            push(state != kThreadNew && state != kThreadDead ? 1 : 0);
        }
        break;
    case kNativeCurrentTimeMillis:
        // The clock has 32 bits, so the high word of the long is 0. The low word follows only when
        // the first push succeeded.
        if (push(0)) push(clock());
        break;
    case kNativeExit: scheduleRequest(2); break;
    case kNativeFreeMemory:
        // The heap counts 16-bit words and the program expects bytes, hence the doubling.
        if (push(0)) push(std::uint32_t(heap_.freeWords()) * 2);
        break;
    case kNativeTotalMemory:
        if (push(0)) push(std::uint32_t(heap_.totalWords()) * 2);
        break;
    case kNativeCallRomMotor:
        owner_.log(0, "0 > " + rom());
        owner_.setMotorValue(int(a[1] & 3), std::int32_t(a[2]), std::int32_t(a[3]));
        break;
    case kNativeCallRom: {
        // A number the program puts on the display is part of its own output.
        const std::string text = rom();
        const bool shown = std::int32_t(a[0]) == kRomLcdNumber && !text.empty();
        owner_.log(1, text, shown ? LogKind::Output : LogKind::Trace);
        storeRomResults(a);
        break;
    }
    case kNativeCallRomCheckData:
        if (std::int32_t(a[0]) == kRomCheckData) {
            if (owner_.irAvailable() > 0) {
                // The program's byte is set only when data is there and otherwise keeps its value,
                // so the program has to clear it before asking.
                if (!dataRange(a[1], 1)) break;
                heap_.store8(a[1] & 0xFFFF, 0xFF);
                owner_.log(0, "check for data: Data available");
            } else {
                owner_.log(0, "check for data: No Data available");
            }
        }
        break;
    case kNativeCallRomReceive:
        if (std::int32_t(a[0]) == kRomReceiveData) {
            infraredReceive(a);
        } else {
            // Motor calls can arrive through this native as well and must reach the motor; other
            // routines are only logged.
            if (std::int32_t(a[0]) == kRomMotorControl) {
                owner_.setMotorValue(int(a[1] & 3), std::int32_t(a[2]), std::int32_t(a[3]));
            }
            owner_.log(0, rom());
        }
        break;
    case kNativeCallRomSend:
        if (std::int32_t(a[0]) != kRomSendData) break;
        if (linkBusy()) {
            // Nothing is sent or logged this time. The thread sleeps until the link is free and
            // the call is then made again, which needs its `count` argument words back.
            awaitLink(count);
        } else {
            infraredSend(a);
        }
        break;
    case kNativeReadMemoryByte:
        if (std::int32_t(a[0]) == kSerialStatusByte) {
            owner_.log(0, " Data Sent");
            push(0x4F);
        } else {
            push(0);
        }
        break;
    case kNativeWriteMemoryByte:
        owner_.log(1, format("> write byte [%lX] at 0x%lX (no effect)", static_cast<unsigned long>(a[1] & 0xFF),
                             static_cast<unsigned long>(a[0] & 0xFFFF)) +
                          rom());
        break;
    case kNativeSetMemoryBit:
        owner_.log(1, rom() + format("& Attempt to set memory bit %ld at %lX (no effect)",
                                     static_cast<long>(std::int32_t(a[1])), static_cast<unsigned long>(a[0])));
        break;
    // An array's elements start four bytes after its reference, so 0x120 gives 0x124. Nothing is
    // checked here; dataRange() does that when a native uses the address.
    case kNativeGetDataAddress: push(a[0] + 4); break;
    case kNativeResetRcx: owner_.log(1, "& Call to resetRcx"); break;
    case kNativeReadSensor: {
        const int port = std::int32_t(a[0]);
        std::int32_t v = 0;
        if (port >= 0 && port < 3) {
            // Sampling first makes the reading current. A port outside 0 to 2 reads as 0 and never
            // indexes ports_.
            sampleSensors();
            v = ports_[port].read(int(a[1]));
        }
        std::string value = a[1] == 2 ? (v == 1 ? "True" : "False") : std::to_string(v);
        owner_.log(0, "Read Sensor " + std::to_string(port) + " Type=" + nameOr(kReadingKinds, 3, a[1], fallback) +
                          " Value=" + value);
        push(std::uint32_t(v));
        break;
    }
    case kNativeSetSensor: {
        const auto port = std::int32_t(a[0]);
        // A call for an unknown port is still logged but changes nothing, so each use below has to
        // test the pointer.
        SensorPort* target = port >= 0 && port < 3 ? &ports_[port] : nullptr;
        std::string text = "Set Sensor " + std::to_string(port) + " ";
        switch (a[2]) {
        case 0:
            // Bits 5 to 7 hold the mode and bits 0 to 3 the slope; bit 4 and everything above bit
            // 7 must be clear. 0x85 is mode 4, "Percent", with slope 5, while 0x10 is logged as
            // invalid and does not reach the port.
            if ((a[1] & ~0xEFu) == 0) {
                text += std::string("mode=") + kSensorModes[(a[1] >> 5) & 7] + ", slope=" + std::to_string(a[1] & 15);
                if (target) target->setMode(int(a[1]));
            } else {
                text += format("mode=Invalid (0x%X)", static_cast<unsigned>(a[1]));
            }
            break;
        case 1:
            text += std::string("type=") + nameOr(kSensorTypes, 5, a[1], fallback);
            // A type outside the table is logged by its number and leaves the port's type as it
            // was.
            if (target && a[1] < 5) target->setType(int(a[1]));
            break;
        case 2:
            text += "canonical value=" + std::to_string(std::int32_t(a[1]));
            if (target) {
                target->setValue(std::int32_t(a[1]));
                // The program's own change is no change for its poller.
                lastSensor_[port] = target->value();
            }
            break;
        case 3:
            text += std::string("boolean value ") + (a[1] != 0 ? "True" : "False");
            if (target) target->setBoolean(a[1] != 0);
            break;
        default: break;
        }
        owner_.log(0, text);
        break;
    }
    case kNativeSetPoller:
        if (!heap_.isObject(a[0]) || image_.objectBlockWords(heap_.classOf(a[0])) < 3) {
            guard(kGuardReference);
            break;
        }
        poller_ = a[0];
        // The values of this moment become the baseline the poller compares with, so changes from
        // before it was set do not count. Without the fresh sample the baseline could be out of
        // date.
        sampleSensors();
        for (int i = 0; i < 3; ++i) lastSensor_[i] = ports_[i].value();
        lastButtons_ = 0;
        break;
    case kNativeAssert:
        if (a[1] == 0) {
            std::string text;
            // A broken string has raised its guard already, so no exception is thrown on top of
            // it.
            if (!stringText(a[0], text)) break;
            // The program's text output travels as a failed assertion.
            owner_.log(1, text, LogKind::Output);
            throwPrebuilt(kAssertionError);
        }
        break;
    case kNativeAssertEquals:
        if (a[1] != a[2]) {
            std::string text;
            if (!stringText(a[0], text)) break;
            // Logged before the throw, so the line appears even when the program catches the
            // error.
            owner_.log(1,
                       format("%s: expected %ld, got %ld\n", text.c_str(), static_cast<long>(std::int32_t(a[1])),
                              static_cast<long>(std::int32_t(a[2]))),
                       LogKind::Output);
            throwPrebuilt(kAssertionError);
        }
        break;
    case kNativeIntToReference:
    // References and ints are both one 32-bit word on the stack, so either conversion hands the
    // word back unchanged.
    case kNativeReferenceToInt: push(a[0]); break;
    case kNativeNop: break;
    case kNativeWriteSerial:
        owner_.log(0, "Write Serial: " + std::to_string(std::int32_t(a[0])) + " " + std::to_string(std::int32_t(a[1])));
        break;
    case kNativeSerialUnknown:
        owner_.log(0, "?????");
        push(0);
        break;
    case kNativeIsSending:
        owner_.log(0, "IsSending?");
        // Stays 1 for as long as the last send's bytes take on the link, so a program can poll for
        // the end of its transmission.
        push(linkBusy() ? 1 : 0);
        break;
    case kNativeIsSendError:
        owner_.log(0, "Is SendError?");
        push(0);
        break;
    case kNativeGetRegionAddress:
        // References are offsets into the region, so the region starts at 0.
        owner_.log(1, format("> Get region address - 0x%lX", 0ul));
        push(0);
        break;
    case kNativeLogChars: logChars(a[0], std::int32_t(a[1])); break;
    default:
        // An unknown signature is reported as the engine's own word and then thrown as an error,
        // which the program may catch and go on from.
        owner_.log(1, "Received bad native method code: " + std::to_string(signature), LogKind::Engine);
        throwPrebuilt(kNoSuchMethodError);
        break;
    }
}

}  // namespace vandu
