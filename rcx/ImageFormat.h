#pragma once

// The layout of a program image (.emu) as the leJOS linker writes it for this
// emulator, and the conventions that the loader, the interpreter, the heap and
// the natives share. Header and record fields are little-endian; constant
// values, static values and bytecode operands are big-endian.

#include "WellKnownClasses.h"

#include <cstdint>

namespace vandu::image {

constexpr std::uint16_t kMagic = 0xCAF6;

// Image header (16 bytes), then the class records.
namespace header {
constexpr int kMagic = 0;                   // u16
constexpr int kConstantTableOffset = 2;     // u16
constexpr int kStaticFieldTableOffset = 4;  // u16
constexpr int kStaticStateOffset = 6;       // u16
constexpr int kStaticStateWords = 8;        // u16, 16-bit words
constexpr int kEntryClassTableOffset = 12;  // u16
constexpr int kFeatures = 14;               // u8, kFeature bits; 0 in strict images and in older ones
constexpr int kLastClassIndex = 15;         // u8
constexpr int kSize = 16;
// The image computes with 64-bit longs as a JVM does: i2l sign-extends, and
// the conversions between long and float or double use all 64 bits.
// Without it those conversions keep the 32-bit meaning of older images.
constexpr std::uint8_t kFeatureJvmLongs = 0x01;
}  // namespace header

// Class record (10 bytes); class i starts at 16 + 10 * i.
namespace classrec {
constexpr int kInstanceSize = 0;      // u16, words, header included
constexpr int kMethodTableOffset = 2; // u16
constexpr int kMethodCount = 7;       // u8
constexpr int kSuperclass = 8;        // u8
constexpr int kFlags = 9;             // u8
constexpr int kSize = 10;
constexpr std::uint8_t kFlagInitialized = 0x01;
constexpr std::uint8_t kFlagHasClinit = 0x04;
constexpr std::uint8_t kFlagInterface = 0x08;
}  // namespace classrec

// Method record (12 bytes).
namespace methodrec {
constexpr int kSignatureId = 0;          // u16
constexpr int kExceptionTableOffset = 2; // u16
constexpr int kCodeOffset = 4;           // u16
constexpr int kLocalWords = 6;           // u8
constexpr int kMaxOperandWords = 7;      // u8
constexpr int kParameterWords = 8;       // u8
constexpr int kHandlerCount = 9;         // u8
constexpr int kFlags = 10;               // u8
constexpr int kSize = 12;
constexpr std::uint8_t kFlagNative = 0x01;
constexpr std::uint8_t kFlagSynchronized = 0x02;
}  // namespace methodrec

// Exception record (8 bytes), positions relative to the method's code.
namespace exceptionrec {
constexpr int kStartPc = 0;     // u16
constexpr int kEndPc = 2;       // u16, inclusive
constexpr int kHandlerPc = 4;   // u16
constexpr int kCatchClass = 6;  // u8
constexpr int kSize = 8;
// The engine compares the position after the opcode (or a callee's return
// address) with the inclusive range kStartPc..kEndPc: an instruction at p is
// covered when p+1 .. p+length lies within it. So the range starts one after
// the class file's start and ends at its (exclusive) end.
constexpr std::uint16_t startPcFor(int classFileStartPc) { return std::uint16_t(classFileStartPc + 1); }
}  // namespace exceptionrec

// Constant record (4 bytes).
namespace constantrec {
constexpr int kValueOffset = 0;  // u16
constexpr int kType = 2;         // u8
constexpr int kLength = 3;       // u8
constexpr int kSize = 4;
}  // namespace constantrec

// Static field record: u16, type code in bits 15..12, byte offset in the
// static state area in bits 11..0.
constexpr int kStaticFieldRecordSize = 2;
constexpr int kMaxStaticOffset = 0x0FFF;
constexpr std::uint16_t staticFieldRecord(int typeCode, int offset) {
    return std::uint16_t(typeCode << 12 | (offset & kMaxStaticOffset));
}
constexpr int staticFieldType(std::uint16_t record) { return record >> 12; }
constexpr int staticFieldOffset(std::uint16_t record) { return record & kMaxStaticOffset; }

// Type codes shared by array elements, fields and constants.
enum TypeCode : std::uint8_t {
    kReference = 0,
    kFrame = 1,
    kBoolean = 4,
    kChar = 5,
    kFloat = 6,
    kDouble = 7,
    kByte = 8,
    kShort = 9,
    kInt = 10,
    kLong = 11,
};
constexpr int kTypeCodeCount = 12;
constexpr std::uint8_t kTypeSizes[16] = {4, 20, 0, 0, 1, 2, 4, 8, 1, 2, 4, 8, 0, 0, 0, 0};
constexpr int typeSize(int code) { return kTypeSizes[code & 15]; }

// Constant types reachable by ldc.
constexpr std::uint8_t kConstantString = 0;
constexpr std::uint8_t kConstantFloat = 6;
constexpr std::uint8_t kConstantInt = 10;

// Signature ids with a fixed meaning, and the signatures they stand for.
constexpr std::uint16_t kSigMain = 0;
constexpr std::uint16_t kSigRun = 1;
constexpr std::uint16_t kSigClinit = 3;
constexpr const char* kMainSignature = "main([Ljava/lang/String;)V";
constexpr const char* kRunSignature = "run()V";
constexpr const char* kClinitSignature = "<clinit>()V";

// Native operations, selected by the signature id of a native method.
enum NativeId : std::uint16_t {
    kNativeNotify = 4,
    kNativeNotifyAll = 5,
    kNativeWait = 6,
    kNativeWaitTimeout = 7,
    kNativeStart = 8,
    kNativeYield = 9,
    kNativeSleep = 10,
    kNativeCurrentThread = 11,
    kNativeGetPriority = 12,
    kNativeSetPriority = 13,
    kNativeInterrupt = 14,
    kNativeInterrupted = 15,
    kNativeIsInterrupted = 16,
    kNativeSetDaemon = 17,
    kNativeIsDaemon = 18,
    kNativeJoin = 19,
    kNativeJoinTimeout = 20,
    kNativeCurrentTimeMillis = 21,
    kNativeIsAlive = 25,
    kNativeExit = 22,
    kNativeFreeMemory = 23,
    kNativeTotalMemory = 24,
    kNativeCallRomMotor = 26,
    kNativeCallRom = 27,
    kNativeCallRomCheckData = 28,
    kNativeCallRomReceive = 29,
    kNativeCallRomSend = 30,
    kNativeReadMemoryByte = 31,
    kNativeWriteMemoryByte = 32,
    kNativeSetMemoryBit = 33,
    kNativeGetDataAddress = 34,
    kNativeResetRcx = 35,
    kNativeReadSensor = 36,
    kNativeSetSensor = 37,
    kNativeSetPoller = 38,
    kNativeAssert = 40,
    kNativeAssertEquals = 41,
    kNativeIntToReference = 42,
    kNativeReferenceToInt = 43,
    kNativeNop = 44,
    kNativeWriteSerial = 45,
    kNativeSerialUnknown = 46,
    kNativeIsSending = 47,
    kNativeIsSendError = 48,
    kNativeGetRegionAddress = 49,
    // Logs the first chars of a char array as a line of the program's
    // output: lets the class library print text it composed without making
    // a string object for every line.
    kNativeLogChars = 50,
};
// The signature ids from here on are the program's own methods'.
constexpr std::uint16_t kFirstProgramSignature = kNativeLogChars + 1;

// The operands the linker writes in place of the class file's constant pool
// indices, and the interpreter reads: the instructions keep their lengths,
// and a two-byte operand is `high`, then `low`.
namespace operand {
struct Bytes {
    std::uint8_t high;
    std::uint8_t low;
};

// ldc (an ldc_w becomes an ldc and a nop): the constant's index in one byte,
// so only the first constants are reachable; the one-word constants come
// first in the constant table.
constexpr int kMaxLdcConstant = 255;
// ldc2_w: the constant's index.
constexpr Bytes wideConstant(int index) { return {std::uint8_t(index >> 8), std::uint8_t(index)}; }
constexpr int wideConstantIndex(std::uint8_t high, std::uint8_t low) { return high << 8 | low; }

// getstatic, putstatic: the declaring class's index and the static field's
// index in the static field table.
constexpr Bytes staticField(int classIndex, int fieldIndex) {
    return {std::uint8_t(classIndex), std::uint8_t(fieldIndex)};
}

// getfield, putfield: the field's type code in the top 4 bits, its byte
// offset in the object in the other 12.
constexpr int kMaxFieldOffset = 0x0FFF;
constexpr Bytes field(int typeCode, int offset) {
    return {std::uint8_t(typeCode << 4 | (offset >> 8 & 0x0F)), std::uint8_t(offset)};
}
constexpr int fieldType(std::uint8_t high) { return high >> 4; }
constexpr std::uint32_t fieldOffset(std::uint8_t high, std::uint8_t low) { return std::uint32_t(high & 0x0F) << 8 | low; }

// invokevirtual (an invokeinterface becomes an invokevirtual and two nops):
// the argument words without the receiver in the top 4 bits, the signature
// id in the other 12. The method is looked up by signature in the
// receiver's class.
constexpr int kMaxArgumentWords = 15;
constexpr int kMaxSignatureId = 0x0FFF;
constexpr Bytes virtualCall(int argumentWords, int signatureId) {
    return {std::uint8_t(argumentWords << 4 | (signatureId >> 8 & 0x0F)), std::uint8_t(signatureId)};
}
constexpr int argumentWords(std::uint8_t high) { return high >> 4; }
constexpr int signatureId(std::uint8_t high, std::uint8_t low) { return (high & 0x0F) << 8 | low; }

// invokespecial, invokestatic: the declaring class's index and the method's
// index in that class's method table.
constexpr Bytes directCall(int classIndex, int methodIndex) {
    return {std::uint8_t(classIndex), std::uint8_t(methodIndex)};
}

// new, checkcast, instanceof: the class's index, in the low byte.
constexpr Bytes classReference(int classIndex) { return {0, std::uint8_t(classIndex)}; }

// newarray (an anewarray becomes a newarray of references and a nop): the
// element's type code in one byte.
// multianewarray: the element's type code and the array's dimensions, then
// (the class file's third byte) the dimensions given.
constexpr Bytes multiArray(int elementTypeCode, int dimensions) {
    return {std::uint8_t(elementTypeCode), std::uint8_t(dimensions)};
}
}  // namespace operand

// Thread states kept in a thread record.
enum ThreadState : std::uint8_t {
    kThreadNew = 0,
    kThreadDead = 1,
    kThreadStarted = 2,
    kThreadRunnable = 3,
    kThreadMonitorBlocked = 4,
    kThreadWaiting = 5,
    kThreadSleeping = 6,
};

// Byte offsets of the engine's thread record inside a thread object.
namespace threadrec {
constexpr int kNext = 4;
constexpr int kWaitingOn = 8;
constexpr int kDeadline = 12;
constexpr int kFrameArray = 16;
constexpr int kStackArray = 20;
constexpr int kFrameCount = 24;
constexpr int kSavedMonitorCount = 25;
constexpr int kThreadId = 26;
constexpr int kState = 27;
constexpr int kPriority = 28;
constexpr int kInterruptState = 29;
constexpr int kDaemon = 30;
constexpr int kMinInstanceWords = 16;  // covers bytes 0..31
}  // namespace threadrec

// A string object keeps its char array reference in its first field.
constexpr int kStringValueOffset = 4;
constexpr int kStringMinInstanceWords = 4;
// A poller keeps the mask of the inputs that changed, a short, in its first
// field; the engine sets bits in it.
constexpr int kPollerChangedOffset = 4;

// Status codes of Engine::load. The console shows the status as a number
// ("State: -3"), so -1 (cannot open) and -3 (not an image for the brick) keep
// theirs; the others reject images whose structure cannot be trusted.
enum LoadStatus : int {
    kLoadOk = 0,
    kLoadCannotOpen = -1,
    kLoadBadMagic = -3,
    kLoadTruncatedHeader = -4,     // shorter than the header or the class records
    kLoadBadClass = -5,            // method table outside the file, superclass
                                   // out of range, cyclic or not ending at 0
    kLoadBadMethod = -6,           // code or exception table outside the file,
                                   // handler outside the file, catch class out
                                   // of range
    kLoadBadConstant = -7,         // constant table or value outside the file,
                                   // string too long for a char array
    kLoadBadStatics = -8,          // static area outside the file, or over the
                                   // header, the class records, the entry
                                   // class, a method table or an exception
                                   // table (the program writes it)
    kLoadBadEntry = -9,            // entry table outside the file, entry class
                                   // out of range or without an entry method
    kLoadMissingWellKnown = -10,   // well-known classes missing, thread or string
                                   // class too small for what the engine writes
    kLoadTooLarge = -11,           // larger than any image the linker writes
};

// Assertion codes of the engine's consistency checks, above those of its
// instructions and natives (below 60) and below 1000 plus an unsupported
// opcode. These end the program: its state can no longer be trusted.
enum GuardCode : int {
    kGuardStack = 60,       // operand stack left its stack array
    kGuardReference = 61,   // a reference that names no block of the right kind
    kGuardCode = 62,        // pc or a branch target outside the image
    kGuardThread = 63,      // a thread record, queue or frame is corrupt
    kGuardHeap = 64,        // a heap block header is corrupt
    kGuardDataAddress = 65, // a data address outside the heap region
    kGuardStatic = 66,      // a static field index out of range
    kGuardClass = 67,       // a class or method index out of range
};

}  // namespace vandu::image
