// Method calls, returns, class initialization, and the growth of a thread's
// frame and stack arrays.

#include "Machine.h"
#include "Opcodes.h"

namespace vandu {

using namespace image;

namespace frame {
// Byte offsets within one frame record. kMonitor holds 0 while the method owns no monitor. For the
// running frame, the registers hold the current pc and stack top; its kPc and kStackTop are filled
// in by saveToTopFrame.
constexpr std::uint32_t kMethod = 0;
constexpr std::uint32_t kMonitor = 4;
constexpr std::uint32_t kLocalsBase = 8;
constexpr std::uint32_t kPc = 12;
constexpr std::uint32_t kStackTop = 16;
constexpr std::uint32_t kSize = 20;
}  // namespace frame

// The extra 4 skips the array's header word, so frame 2 starts 4 + 2 * 20 = 44 bytes into the
// array.
std::uint32_t Machine::frameAddress(std::uint32_t thread, int index) const {
    return field32(thread, threadrec::kFrameArray) + 4 + frame::kSize * std::uint32_t(index);
}

// stackLow_ is the first element's address and stackHigh_ the address just past the last. Both go
// stale when the thread or its stack array changes.
void Machine::loadStackBounds() {
    std::uint32_t stack = field32(currentThread_, threadrec::kStackArray);
    stackLow_ = stack + 4;
    stackHigh_ = stackLow_ + 4u * std::uint32_t(Heap::arrayLength(heap_.header(stack)));
}

void Machine::saveToTopFrame() {
    int count = field8(currentThread_, threadrec::kFrameCount);
    if (count == 0) return;
    std::uint32_t f = frameAddress(currentThread_, count - 1);
    heap_.store32(f + frame::kPc, pc_);
    heap_.store32(f + frame::kStackTop, stackTop_);
}

// Makes the registers describe the current thread's top frame. The frame and
// stack arrays live in the program's heap, where a program that forges
// references can reach them, so everything is checked before it is used.
bool Machine::restoreFromTopFrame() {
    std::uint32_t t = currentThread_;
    std::uint32_t frames = field32(t, threadrec::kFrameArray);
    std::uint32_t stack = field32(t, threadrec::kStackArray);
    int count = field8(t, threadrec::kFrameCount);
    // The order matters: isArray must pass before the header is read for a type or length.
    if (!heap_.isArray(frames) || Heap::arrayType(heap_.header(frames)) != kFrame || !heap_.isArray(stack) ||
        Heap::arrayType(heap_.header(stack)) != kInt || count == 0 ||
        count > Heap::arrayLength(heap_.header(frames))) {
        guard(kGuardThread);
        return false;
    }
    loadStackBounds();
    std::uint32_t f = frameAddress(t, count - 1);
    std::uint32_t pc = heap_.load32(f + frame::kPc);
    std::uint32_t top = heap_.load32(f + frame::kStackTop);
    std::uint32_t locals = heap_.load32(f + frame::kLocalsBase);
    // stackTop_ addresses the topmost word in use, so an empty stack has top = stackLow_ - 4 and a
    // full one top = stackHigh_ - 4. Adding 4 turns both into plain bounds.
    if (!image_.isMethod(heap_.load32(f + frame::kMethod)) || pc > image_.size() + 4 || locals < stackLow_ ||
        locals > stackHigh_ || top + 4 < stackLow_ || top + 4 > stackHigh_) {
        guard(kGuardThread);
        return false;
    }
    pc_ = pc;
    stackTop_ = top;
    localsBase_ = locals;
    return true;
}

bool Machine::growFrames() {
    std::uint32_t t = currentThread_;
    std::uint32_t frames = field32(t, threadrec::kFrameArray);
    int length = Heap::arrayLength(heap_.header(frames));
    if (field8(t, threadrec::kFrameCount) < length) return true;
    int grown = length * 3 / 2;
    // The frame count is a single byte, so an array longer than 255 is refused: 170 frames grow to
    // 255, but 171 would need 256 and end in a stack overflow error.
    std::uint32_t larger = grown > 255 ? 0 : reallocateArray(frames, grown);
    if (larger == 0) {
        throwPrebuilt(kStackOverflowError);
        return false;
    }
    setField32(t, threadrec::kFrameArray, larger);
    return true;
}

// Runs after the callee's frame is in place. top is the index of the last word in use, so needed
// is the highest index the method can reach. With top 9 and 6 operand words, needed is 15: a
// length of 16 suffices, while 15 grows to 14 * 3 / 2 = 21.
bool Machine::growStack(std::uint32_t method) {
    std::uint32_t t = currentThread_;
    std::uint32_t stack = field32(t, threadrec::kStackArray);
    int length = Heap::arrayLength(heap_.header(stack));
    int top = (int(stackTop_) - int(stackLow_)) / 4;
    int needed = top + image_.maxOperandWords(method);
    if (needed < length) return true;
    int grown = (needed - 1) * 3 / 2;
    std::uint32_t larger = grown > Heap::kMaxArrayLength ? 0 : reallocateArray(stack, grown);
    if (larger == 0) {
        throwPrebuilt(kStackOverflowError);
        return false;
    }
    setField32(t, threadrec::kStackArray, larger);
    // Registers and frames hold absolute addresses into the stack array, so every one must shift
    // by the distance it moved. A move from 1000 to 600 adds 2^32 - 400, which in 32 bits
    // subtracts 400.
    const std::uint32_t delta = larger - stack;  // wraps for a move downwards
    stackTop_ += delta;
    localsBase_ += delta;
    int count = field8(t, threadrec::kFrameCount);
    for (int i = 0; i < count; ++i) {
        std::uint32_t f = frameAddress(t, i);
        heap_.store32(f + frame::kLocalsBase, heap_.load32(f + frame::kLocalsBase) + delta);
        heap_.store32(f + frame::kStackTop, heap_.load32(f + frame::kStackTop) + delta);
    }
    loadStackBounds();
    return true;
}

// True only when a new frame is ready to run; a native method, a guard or an exception gives
// false. Arguments are not copied for a bytecode method: they become its first locals. With 2
// parameters, 5 local words and stackTop_ at 100, the locals start at 96 and stackTop_ becomes
// 112.
bool Machine::dispatchMethod(std::uint32_t method, std::uint32_t returnAddress) {
    const int params = image_.parameterWords(method);
    if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(params)) {
        guard(kGuardStack);
        return false;
    }
    stackTop_ -= 4u * std::uint32_t(params);
    pc_ = returnAddress;
    if (image_.methodFlags(method) & methodrec::kFlagNative) {
        std::uint32_t args[256];
        for (int i = 0; i < params; ++i) args[i] = heap_.load32(stackTop_ + 4 + 4u * std::uint32_t(i));
        runNative(image_.signature(method), args, params);
        return false;
    }
    if (!growFrames()) return false;
    const std::uint32_t t = currentThread_;
    int count = field8(t, threadrec::kFrameCount);
    // The caller must be saved before the count rises, because saveToTopFrame writes to the last
    // counted frame. The saved state already has the arguments popped and pc_ at the return
    // address.
    saveToTopFrame();
    std::uint32_t f = frameAddress(t, count);
    setField8(t, threadrec::kFrameCount, std::uint32_t(count + 1));
    const std::uint32_t locals = stackTop_ + 4;
    heap_.store32(f + frame::kMethod, method);
    heap_.store32(f + frame::kMonitor, 0);
    heap_.store32(f + frame::kLocalsBase, locals);
    heap_.store32(f + frame::kPc, 0);
    heap_.store32(f + frame::kStackTop, 0);
    pc_ = image_.code(method);
    stackTop_ = locals + 4u * std::uint32_t(image_.localWords(method)) - 4;
    localsBase_ = locals;
    return growStack(method);
}

void Machine::dispatchVirtual(int argWords, int signature, std::uint32_t opPc) {
    if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(argWords + 1)) {
        guard(kGuardStack);
        return;
    }
    // The receiver lies beneath its arguments: with 2 argument words and stackTop_ at 100, it is
    // read from 92.
    std::uint32_t receiver = heap_.load32(stackTop_ - 4u * std::uint32_t(argWords));
    pc_ = opPc + 1;
    if (receiver == 0) {
        throwPrebuilt(kNullPointerException);
        return;
    }
    if (!validBlock(receiver)) {
        guard(kGuardReference);
        return;
    }
    int cls = heap_.classOf(receiver);
    std::uint32_t method = image_.validClass(cls) ? image_.findVirtual(cls, signature) : 0;
    if (method == 0) {
        throwPrebuilt(kNoSuchMethodError);
        return;
    }
    if (dispatchMethod(method, opPc + lengthOf(INVOKEVIRTUAL)) && (image_.methodFlags(method) & methodrec::kFlagSynchronized)) {
        int count = field8(currentThread_, threadrec::kFrameCount);
        // Recorded in the callee's frame so that returnFromMethod knows which monitor to release.
        heap_.store32(frameAddress(currentThread_, count - 1) + frame::kMonitor, receiver);
        enterMonitor(currentThread_, receiver);
    }
}

void Machine::dispatchSpecial(int classIndex, int methodIndex, std::uint32_t retryAddress,
                              std::uint32_t returnAddress) {
    if (!image_.validClass(classIndex) || methodIndex >= image_.methodCount(classIndex)) {
        guard(kGuardClass);
        return;
    }
    // The arguments are still on the stack here, so the instruction at retryAddress can run again
    // in full once the initializer returns.
    if (initializeClass(classIndex, retryAddress)) return;
    dispatchMethod(image_.methodOffset(classIndex, methodIndex), returnAddress);
}

// True means an initializer was dispatched and the caller must abandon its instruction. The flag
// is set before the initializer runs; otherwise the retry, or the initializer's own use of the
// class, would start it again.
bool Machine::initializeClass(int classIndex, std::uint32_t retryAddress) {
    std::uint8_t& flags = image_.classFlags(classIndex);
    if (flags & classrec::kFlagInitialized) return false;
    flags |= classrec::kFlagInitialized;
    if (!(flags & classrec::kFlagHasClinit)) return false;
    // The loader made sure a class with this flag has the method.
    dispatchMethod(image_.findMethod(classIndex, kSigClinit), retryAddress);
    return true;
}

// words must be 0 to 2, the room in result. The monitor is released before the frame is dropped,
// so a thread's last frame gives it up too.
void Machine::returnFromMethod(int words) {
    const std::uint32_t t = currentThread_;
    int count = field8(t, threadrec::kFrameCount);
    if (count == 0) {
        assertion(false, 53);
        markThreadDead(t);
        scheduleRequest(1);
        return;
    }
    std::uint32_t monitor = heap_.load32(frameAddress(t, count - 1) + frame::kMonitor);
    if (monitor != 0) {
        if (!validBlock(monitor)) {
            guard(kGuardThread);
            return;
        }
        exitMonitor(t, monitor);
    }
    if (count == 1) {
        setField8(t, threadrec::kFrameCount, 0);
        markThreadDead(t);
        scheduleRequest(1);
        return;
    }
    if (stackTop_ + 4 < stackLow_ + 4u * std::uint32_t(words)) {
        guard(kGuardStack);
        return;
    }
    std::uint32_t result[2] = {};
    // Copied deepest word first, before restoreFromTopFrame replaces stackTop_. Pushing in the
    // same order then puts the result where the caller's arguments began.
    for (int i = 0; i < words; ++i) result[i] = heap_.load32(stackTop_ - 4u * std::uint32_t(words - 1 - i));
    setField8(t, threadrec::kFrameCount, std::uint32_t(count - 1));
    if (!restoreFromTopFrame()) return;
    for (int i = 0; i < words; ++i) {
        if (!push(result[i])) return;
    }
}

}  // namespace vandu
