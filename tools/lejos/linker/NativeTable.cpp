/*
 * Maps the signatures of native Java methods to the operation numbers of the virtual machine. The
 * list is built once, and the lookup walks it in order and returns the first entry whose text
 * matches. A key holds the method's name and descriptor but not its class, so native methods of
 * two classes that agree in both get the same operation. A signature that is not listed gives -1,
 * which callers have to tell apart from an operation number.
 */
#include "tools/lejos/linker/NativeTable.h"

#include "rcx/ImageFormat.h"

namespace vandu::lejos {

using namespace image;

const std::vector<NativeEntry>& nativeTable() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. An alias shares its operation with an entry higher up:
    // intBitsToFloat(I)F selects kNativeIntToReference just as intToObject does, and therefore
    // stands below it.
    static const std::vector<NativeEntry> table = {
        {"notify()V", kNativeNotify, false},
        {"notifyAll()V", kNativeNotifyAll, false},
        {"wait()V", kNativeWait, false},
        {"wait(J)V", kNativeWaitTimeout, false},
        {"start()V", kNativeStart, false},
        {"yield()V", kNativeYield, false},
        {"sleep(J)V", kNativeSleep, false},
        {"currentThread()Ljava/lang/Thread;", kNativeCurrentThread, false},
        {"getPriority()I", kNativeGetPriority, false},
        {"setPriority(I)V", kNativeSetPriority, false},
        {"interrupt()V", kNativeInterrupt, false},
        {"interrupted()Z", kNativeInterrupted, false},
        {"isInterrupted()Z", kNativeIsInterrupted, false},
        {"setDaemon(Z)V", kNativeSetDaemon, false},
        {"isDaemon()Z", kNativeIsDaemon, false},
        {"join()V", kNativeJoin, false},
        {"join(J)V", kNativeJoinTimeout, false},
        {"isAlive()Z", kNativeIsAlive, false},
        {"currentTimeMillis()J", kNativeCurrentTimeMillis, false},
        {"exit(I)V", kNativeExit, false},
        {"freeMemory()J", kNativeFreeMemory, false},
        {"totalMemory()J", kNativeTotalMemory, false},
        {"callMotorRom(SSSS)V", kNativeCallRomMotor, false},
        {"call(SSSS)V", kNativeCallRom, false},
        {"callCheckForData(SS)V", kNativeCallRomCheckData, false},
        {"callReceive(SSSSS)V", kNativeCallRomReceive, false},
        {"callSend(SSSSS)V", kNativeCallRomSend, false},
        {"readMemoryByte(S)B", kNativeReadMemoryByte, false},
        {"writeMemoryByte(SB)V", kNativeWriteMemoryByte, false},
        {"setMemoryBit(SBZ)V", kNativeSetMemoryBit, false},
        {"getDataAddress(Ljava/lang/Object;)I", kNativeGetDataAddress, false},
        {"resetRcx()V", kNativeResetRcx, false},
        {"readSensorValue(II)I", kNativeReadSensor, false},
        {"setSensorValue(III)V", kNativeSetSensor, false},
        {"setPoller(Ljosx/platform/rcx/Poller;)V", kNativeSetPoller, false},
        {"test(Ljava/lang/String;Z)V", kNativeAssert, false},
        {"testEQ(Ljava/lang/String;II)V", kNativeAssertEquals, false},
        {"intToObject(I)Ljava/lang/Object;", kNativeIntToReference, false},
        {"intBitsToFloat(I)F", kNativeIntToReference, true},
        {"objectToInt(Ljava/lang/Object;)I", kNativeReferenceToInt, false},
        {"floatToIntBits(F)I", kNativeReferenceToInt, true},
        {"noop()V", kNativeNop, false},
        {"writeSerial(II)V", kNativeWriteSerial, false},
        {"readSerial()I", kNativeSerialUnknown, false},
        {"isSending()Z", kNativeIsSending, false},
        {"isSendError()Z", kNativeIsSendError, false},
        {"getRegionAddress()I", kNativeGetRegionAddress, false},
        {"logLine([CI)V", kNativeLogChars, false},
    };
    return table;
}

int nativeId(const std::string& signature) {
    for (const NativeEntry& e : nativeTable()) {
        // Compares the text rather than the pointers, descriptor included: wait()V and wait(J)V
        // are different keys. The alias flag plays no part in the lookup.
        if (signature == e.signature) return e.id;
    }
    return -1;
}

}  // namespace vandu::lejos
