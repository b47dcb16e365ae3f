// The bytecode loop, method calls and returns, and the instructions that
// reach into the image (constants, statics, fields).

#include "Emulator.h"
#include "Machine.h"

#include <cmath>
#include <cstring>

namespace vandu {

using namespace image;

namespace {

inline std::uint32_t ld32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void st32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
inline float asFloat(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
inline std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
inline std::int32_t be16s(const std::uint8_t* p) { return std::int16_t(std::uint16_t((p[0] << 8) | p[1])); }

// Java's narrowing of a float: NaN gives 0, values outside the int range the
// nearest bound.
inline std::int32_t truncateFloat(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return 2147483647;
    if (f <= -2147483648.0f) return std::int32_t(0x80000000u);
    return std::int32_t(f);
}

inline std::uint32_t compareFloats(float a, float b, bool nanGivesOne) {
    if (std::isnan(a) || std::isnan(b)) return nanGivesOne ? 1u : std::uint32_t(-1);
    if (a > b) return 1;
    if (a == b) return 0;
    return std::uint32_t(-1);
}

}  // namespace

void Machine::assertion(bool condition, int code) {
    if (condition) return;
    owner_.log(1, "Assertion violation: " + std::to_string(code));
}

void Machine::guard(int code) {
    assertion(false, code);
    halted_ = true;
    scheduleRequest(2);
}

void Machine::scheduleRequest(int code) {
    // An exit request is never downgraded by a later switch request.
    if (!requestPending_ || code > requestCode_) requestCode_ = code;
    requestPending_ = true;
}

bool Machine::push(std::uint32_t value) {
    if (stackTop_ + 8 > stackHigh_) {
        guard(kGuardStack);
        return false;
    }
    stackTop_ += 4;
    heap_.store32(stackTop_, value);
    return true;
}

std::uint32_t Machine::pop() {
    if (stackTop_ < stackLow_) {
        guard(kGuardStack);
        return 0;
    }
    std::uint32_t v = heap_.load32(stackTop_);
    stackTop_ -= 4;
    return v;
}

// Services the scheduling requests before an instruction, in the order of the
// original engine: tick (poller), exit, stop, time slice and scheduler.
// Returns false when the interpreter must be left.
bool Machine::serviceRequests() {
    requestPending_ = true;
    for (;;) {
        if (pauseGate_.closed()) pauseGate_.passWhenOpen();
        int code = requestCode_;
        requestPending_ = false;
        requestCode_ = 0;
        pollerCheck();
        if (code == 2 || halted_) return false;
        if (owner_.stopRequested()) {
            owner_.log(0, "Received Stop-Signal will terminate....");
            return false;
        }
        if (budget_ == 0) return false;
        if (code == 0) --sliceCounter_;
        if (code == 1 || sliceCounter_ <= 0) {
            sliceCounter_ = kTimeSlice;
            switchThread();
        }
        if (currentThread_ == 0 && requestCode_ == 0) {
            // Everybody sleeps, waits or is blocked: poll again, without
            // burning the host's processor in between.
            charge(1);
            idleWait();
            scheduleRequest(1);
        }
        if (!requestPending_) break;
    }
    assertion(requestCode_ == 0, 12);
    if (currentThread_ == 0) {
        assertion(false, 13);
        return false;
    }
    charge(1);  // the instruction about to run
    return true;
}

void Machine::interpret() {
    assertion(currentThread_ != 0, 10);
    requestPending_ = true;
    requestCode_ = 1;
    sliceCounter_ = kTimeSlice;

    std::uint8_t* const H = heap_.data();
    std::uint8_t* const I = image_.data();
    const std::uint32_t imageSize = std::uint32_t(image_.size());
    std::uint32_t pc = 0, sp = 0, lb = 0, lo = 0, hi = 0;
    int slice = sliceCounter_;
    std::uint64_t budget = budget_;

#define SYNC_OUT() (pc_ = pc, stackTop_ = sp, localsBase_ = lb, sliceCounter_ = slice, budget_ = budget)
#define SYNC_IN() (pc = pc_, sp = stackTop_, lb = localsBase_, lo = stackLow_, hi = stackHigh_, slice = sliceCounter_, budget = budget_)
#define NEED(n) do { if (sp + 4 < lo + 4u * (n)) goto stackFault; } while (0)
#define ROOM(n) do { if (sp + 4u * ((n) + 1) > hi) goto stackFault; } while (0)
#define W(k) (H + (std::ptrdiff_t(sp) - 4 * std::ptrdiff_t(k)))
#define PUSH(v) do { std::uint32_t v_ = (v); ROOM(1); sp += 4; st32(H + sp, v_); } while (0)
#define LOCAL(i, addr) do { addr = lb + 4u * (i); if (addr + 4 > hi) goto stackFault; } while (0)
#define THROW(cls) do { SYNC_OUT(); pc_ = opPc + 1; throwPrebuilt(cls); SYNC_IN(); goto next; } while (0)
#define CALL_OUT(expr) do { SYNC_OUT(); expr; SYNC_IN(); } while (0)
#define BRANCH_IF(cond) do { \
        if (cond) { \
            std::uint32_t t_ = opPc + std::uint32_t(be16s(I + pc)); \
            if (t_ >= imageSize) goto codeFault; \
            pc = t_; \
        } else { \
            pc += 2; \
        } } while (0)

    SYNC_IN();
    for (;;) {
    next:
        if (__builtin_expect(requestPending_ || poller_ != 0 || slice <= 1 || budget == 0 ||
                                 owner_.stopRequested() || pauseGate_.closed(), 0)) {
            SYNC_OUT();
            if (!serviceRequests()) return;
            SYNC_IN();
        } else {
            --slice;
            --budget;
        }
        ++executed_;

        // Every way of setting pc is checked where it happens, but a program can
        // still walk off the end of the image one instruction at a time; operand
        // reads stay inside the image's padding once the opcode is inside.
        if (__builtin_expect(pc >= imageSize, 0)) {
            SYNC_OUT();
            guard(kGuardCode);
            SYNC_IN();
            continue;
        }
        const std::uint32_t opPc = pc;
        const std::uint8_t opcode = I[pc++];
        switch (opcode) {
        case 0: break;
        case 1: PUSH(0); break;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: PUSH(std::uint32_t(int(opcode) - 3)); break;
        case 9: case 10: ROOM(2); PUSH(0); PUSH(std::uint32_t(opcode - 9)); break;
        case 11: PUSH(bitsOf(0.0f)); break;
        case 12: PUSH(bitsOf(1.0f)); break;
        case 13: PUSH(bitsOf(2.0f)); break;
        case 14: ROOM(2); PUSH(0); PUSH(bitsOf(0.0f)); break;
        case 15: ROOM(2); PUSH(0); PUSH(bitsOf(1.0f)); break;
        case 16: PUSH(std::uint32_t(std::int32_t(std::int8_t(I[pc])))); pc += 1; break;
        case 17: PUSH(std::uint32_t(be16s(I + pc))); pc += 2; break;
        case 18: CALL_OUT(executeConstant(I[opPc + 1], opPc)); break;
        case 20: CALL_OUT(executeConstant(-1 - ((I[opPc + 1] << 8) | I[opPc + 2]), opPc)); break;
        case 21: case 23: case 25: {
            std::uint32_t a; LOCAL(I[pc], a); PUSH(ld32(H + a)); pc += 1; break;
        }
        case 22: case 24: {
            std::uint32_t a; LOCAL(I[pc] + 1u, a); a -= 4; ROOM(2);
            PUSH(ld32(H + a)); PUSH(ld32(H + a + 4)); pc += 1; break;
        }
        case 26: case 27: case 28: case 29: case 34: case 35: case 36: case 37:
        case 42: case 43: case 44: case 45: {
            std::uint32_t a; LOCAL(std::uint32_t((opcode - 26) & 3), a); PUSH(ld32(H + a)); break;
        }
        case 30: case 31: case 32: case 33: case 38: case 39: case 40: case 41: {
            std::uint32_t a; LOCAL(std::uint32_t((opcode - 30) & 3) + 1, a); a -= 4; ROOM(2);
            PUSH(ld32(H + a)); PUSH(ld32(H + a + 4)); break;
        }
        case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53:
        case 79: case 80: case 81: case 82: case 83: case 84: case 85: case 86: {
            const bool store = opcode >= 79;
            const int kind = store ? opcode - 79 : opcode - 46;  // 0 int,1 long,2 float,3 double,4 ref,5 byte,6 char,7 short
            static constexpr std::uint32_t kWidths[8] = {4, 8, 4, 8, 4, 1, 2, 2};
            const std::uint32_t width = kWidths[kind];
            std::uint32_t v1 = 0, v2 = 0;
            if (store) {
                NEED(1);
                v2 = ld32(W(0)); sp -= 4;
                if (width == 8) { NEED(1); v1 = ld32(W(0)); sp -= 4; }
            }
            NEED(2);
            const std::int32_t index = std::int16_t(std::uint16_t(ld32(W(0))));
            sp -= 4;
            const std::uint32_t ref = ld32(W(0));
            if (ref == 0) THROW(kNullPointerException);
            if (!heap_.isArray(ref)) { SYNC_OUT(); guard(kGuardReference); SYNC_IN(); goto next; }
            const std::uint16_t header = heap_.header(ref);
            if (index < 0 || index >= Heap::arrayLength(header)) THROW(kArrayIndexOutOfBoundsException);
            const std::uint32_t addr = ref + 4 + std::uint32_t(index) * width;
            if (addr + width > ref + 2u * std::uint32_t(Heap::arrayWords(Heap::arrayType(header), Heap::arrayLength(header)))) {
                SYNC_OUT(); guard(kGuardReference); SYNC_IN(); goto next;
            }
            if (store) {
                sp -= 4;
                switch (width) {
                case 1: H[addr] = std::uint8_t(v2); break;
                case 2: { std::uint16_t s = std::uint16_t(v2); std::memcpy(H + addr, &s, 2); break; }
                case 4: st32(H + addr, v2); break;
                default: st32(H + addr, v1); st32(H + addr + 4, v2); break;
                }
            } else {
                switch (width) {
                case 1: st32(W(0), std::uint32_t(std::int32_t(std::int8_t(H[addr])))); break;
                case 2: { std::int16_t s; std::memcpy(&s, H + addr, 2); st32(W(0), std::uint32_t(std::int32_t(s))); break; }
                case 4: st32(W(0), ld32(H + addr)); break;
                default: ROOM(1); st32(W(0), ld32(H + addr)); sp += 4; st32(W(0), ld32(H + addr + 4)); break;
                }
            }
            break;
        }
        case 54: case 56: case 58: {
            std::uint32_t a; LOCAL(I[pc], a); NEED(1); st32(H + a, ld32(W(0))); sp -= 4; pc += 1; break;
        }
        case 55: case 57: {
            std::uint32_t a; LOCAL(I[pc] + 1u, a); a -= 4; NEED(2);
            st32(H + a + 4, ld32(W(0))); st32(H + a, ld32(W(1))); sp -= 8; pc += 1; break;
        }
        case 59: case 60: case 61: case 62: case 67: case 68: case 69: case 70:
        case 75: case 76: case 77: case 78: {
            std::uint32_t a; LOCAL(std::uint32_t((opcode - 59) & 3), a); NEED(1);
            st32(H + a, ld32(W(0))); sp -= 4; break;
        }
        case 63: case 64: case 65: case 66: case 71: case 72: case 73: case 74: {
            std::uint32_t a; LOCAL(std::uint32_t((opcode - 63) & 3) + 1, a); a -= 4; NEED(2);
            st32(H + a + 4, ld32(W(0))); st32(H + a, ld32(W(1))); sp -= 8; break;
        }
        case 87: NEED(1); sp -= 4; break;
        case 88: NEED(2); sp -= 8; break;
        case 89: NEED(1); ROOM(1); st32(W(-1), ld32(W(0))); sp += 4; break;
        case 90: {  // dup_x1: v2 v1 -> v1 v2 v1
            NEED(2); ROOM(1);
            std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1));
            st32(W(1), v1); st32(W(0), v2); st32(W(-1), v1); sp += 4; break;
        }
        case 91: {  // dup_x2: v3 v2 v1 -> v1 v3 v2 v1
            NEED(3); ROOM(1);
            std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2));
            st32(W(2), v1); st32(W(1), v3); st32(W(0), v2); st32(W(-1), v1); sp += 4; break;
        }
        case 92: {  // dup2
            NEED(2); ROOM(2);
            std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1));
            st32(W(-1), v2); st32(W(-2), v1); sp += 8; break;
        }
        case 93: {  // dup2_x1: v3 v2 v1 -> v2 v1 v3 v2 v1
            NEED(3); ROOM(2);
            std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2));
            st32(W(2), v2); st32(W(1), v1); st32(W(0), v3); st32(W(-1), v2); st32(W(-2), v1); sp += 8; break;
        }
        case 94: {  // dup2_x2: v4 v3 v2 v1 -> v2 v1 v4 v3 v2 v1
            NEED(4); ROOM(2);
            std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2)), v4 = ld32(W(3));
            st32(W(3), v2); st32(W(2), v1); st32(W(1), v4); st32(W(0), v3); st32(W(-1), v2); st32(W(-2), v1);
            sp += 8; break;
        }
        case 95: {
            NEED(2);
            std::uint32_t v1 = ld32(W(0));
            st32(W(0), ld32(W(1))); st32(W(1), v1); break;
        }
        case 96: case 100: case 104: case 120: case 122: case 124: case 126: case 128: case 130: {
            NEED(2);
            const std::uint32_t b = ld32(W(0)), a = ld32(W(1));
            std::uint32_t r = 0;
            switch (opcode) {
            case 96: r = a + b; break;
            case 100: r = a - b; break;
            case 104: r = a * b; break;
            case 120: r = a << (b & 31); break;
            case 122: r = std::uint32_t(std::int32_t(a) >> (b & 31)); break;
            case 124: r = a >> (b & 31); break;
            case 126: r = a & b; break;
            case 128: r = a | b; break;
            default: r = a ^ b; break;
            }
            sp -= 4; st32(W(0), r); break;
        }
        case 108: case 112: {
            NEED(2);
            const std::int32_t b = std::int32_t(ld32(W(0))), a = std::int32_t(ld32(W(1)));
            if (b == 0) THROW(kArithmeticException);
            std::int32_t r;
            if (b == -1) r = opcode == 108 ? std::int32_t(0u - std::uint32_t(a)) : 0;
            else r = opcode == 108 ? a / b : a % b;
            sp -= 4; st32(W(0), std::uint32_t(r)); break;
        }
        case 116: NEED(1); st32(W(0), 0u - ld32(W(0))); break;
        case 98: case 102: case 106: case 110: {
            NEED(2);
            const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(1)));
            float r = opcode == 98 ? a + b : opcode == 102 ? a - b : opcode == 106 ? a * b : a / b;
            sp -= 4; st32(W(0), bitsOf(r)); break;
        }
        case 99: case 103: case 107: case 111: {
            NEED(4);
            const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(2)));
            float r = opcode == 99 ? a + b : opcode == 103 ? a - b : opcode == 107 ? a * b : a / b;
            sp -= 8; st32(W(0), bitsOf(r)); break;
        }
        case 118: case 119: NEED(1); st32(W(0), ld32(W(0)) ^ 0x80000000u); break;
        case 132: {
            std::uint32_t a; LOCAL(I[pc], a);
            st32(H + a, ld32(H + a) + std::uint32_t(std::int32_t(std::int8_t(I[pc + 1])))); pc += 2; break;
        }
        case 133: { NEED(1); ROOM(1); std::uint32_t v = ld32(W(0)); st32(W(0), 0); sp += 4; st32(W(0), v); break; }
        case 134: NEED(1); st32(W(0), bitsOf(float(std::int32_t(ld32(W(0)))))); break;
        case 135: NEED(1); ROOM(1); st32(W(-1), bitsOf(float(std::int32_t(ld32(W(0)))))); sp += 4; break;
        case 136: case 144: NEED(2); st32(W(1), ld32(W(0))); sp -= 4; break;
        case 137: NEED(2); st32(W(1), bitsOf(float(ld32(W(0))))); sp -= 4; break;
        case 138: NEED(1); st32(W(0), bitsOf(float(ld32(W(0))))); break;
        case 139: NEED(1); st32(W(0), std::uint32_t(truncateFloat(asFloat(ld32(W(0)))))); break;
        case 140: {
            NEED(1); ROOM(1);
            std::int32_t v = truncateFloat(asFloat(ld32(W(0))));
            st32(W(0), 0); st32(W(-1), std::uint32_t(v)); sp += 4; break;
        }
        case 141: NEED(1); ROOM(1); st32(W(-1), ld32(W(0))); sp += 4; break;
        case 142: NEED(2); st32(W(1), std::uint32_t(truncateFloat(asFloat(ld32(W(0)))))); sp -= 4; break;
        case 143: {
            NEED(2);
            std::int32_t v = truncateFloat(asFloat(ld32(W(0))));
            st32(W(1), 0); st32(W(0), std::uint32_t(v)); break;
        }
        case 145: NEED(1); st32(W(0), std::uint32_t(std::int32_t(std::int8_t(ld32(W(0)))))); break;
        case 146: case 147: NEED(1); st32(W(0), std::uint32_t(std::int32_t(std::int16_t(ld32(W(0)))))); break;
        case 149: case 150: {
            NEED(2);
            const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(1)));
            sp -= 4; st32(W(0), compareFloats(a, b, opcode == 150)); break;
        }
        case 151: case 152: {
            NEED(4);
            const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(2)));
            sp -= 12; st32(W(0), compareFloats(a, b, opcode == 152)); break;
        }
        case 153: case 154: case 155: case 156: case 157: case 158: case 198: case 199: {
            NEED(1);
            const std::int32_t v = std::int32_t(ld32(W(0)));
            sp -= 4;
            bool taken;
            switch (opcode) {
            case 153: case 198: taken = v == 0; break;
            case 154: case 199: taken = v != 0; break;
            case 155: taken = v < 0; break;
            case 156: taken = v >= 0; break;
            case 157: taken = v > 0; break;
            default: taken = v <= 0; break;
            }
            BRANCH_IF(taken);
            break;
        }
        case 159: case 160: case 161: case 162: case 163: case 164: case 165: case 166: {
            NEED(2);
            const std::int32_t v = std::int32_t(ld32(W(1)) - ld32(W(0)));
            sp -= 8;
            bool taken;
            switch (opcode) {
            case 159: case 165: taken = v == 0; break;
            case 160: case 166: taken = v != 0; break;
            case 161: taken = v < 0; break;
            case 162: taken = v >= 0; break;
            case 163: taken = v > 0; break;
            default: taken = v <= 0; break;
            }
            BRANCH_IF(taken);
            break;
        }
        case 167: BRANCH_IF(true); break;
        case 168: PUSH(opPc + 3); BRANCH_IF(true); break;
        case 169: {
            std::uint32_t a; LOCAL(I[pc], a);
            std::uint32_t target = ld32(H + a);
            if (target >= imageSize) goto codeFault;
            pc = target; break;
        }
        case 172: case 174: case 176: CALL_OUT(returnFromMethod(1)); break;
        case 173: case 175: CALL_OUT(returnFromMethod(2)); break;
        case 177: CALL_OUT(returnFromMethod(0)); break;
        case 178: case 179: CALL_OUT(executeStatic(opcode == 179, I[opPc + 1], I[opPc + 2], opPc)); break;
        case 180: case 181: {
            int type = I[pc] >> 4;
            int offset = ((I[pc] & 15) << 8) | I[pc + 1];
            CALL_OUT(executeField(opcode == 181, type, offset, opPc));
            break;
        }
        case 182: {
            int argWords = I[pc] >> 4;
            int signature = ((I[pc] & 15) << 8) | I[pc + 1];
            CALL_OUT(dispatchVirtual(argWords, signature, opPc));
            break;
        }
        case 183: case 184: CALL_OUT(dispatchSpecial(I[opPc + 1], I[opPc + 2], opPc, opPc + 3)); break;
        case 187: {
            SYNC_OUT();
            pc_ = opPc + 1;
            int cls = I[opPc + 2];
            if (!image_.validClass(cls)) {
                guard(kGuardClass);
            } else if (!initializeClass(cls, opPc)) {
                std::uint32_t ref = newObject(cls);
                if (ref != 0 && push(ref)) pc_ = opPc + 3;
            }
            SYNC_IN();
            break;
        }
        case 188: {
            NEED(1);
            SYNC_OUT();
            pc_ = opPc + 1;
            std::uint32_t ref = newArray(I[opPc + 1], std::int32_t(ld32(W(0))));
            if (ref != 0) {
                heap_.store32(sp, ref);
                pc_ = opPc + 2;
            }
            SYNC_IN();
            break;
        }
        case 190: {
            NEED(1);
            std::uint32_t ref = ld32(W(0));
            if (ref == 0) THROW(kNullPointerException);
            if (!heap_.isArray(ref)) { SYNC_OUT(); guard(kGuardReference); SYNC_IN(); goto next; }
            st32(W(0), std::uint32_t(Heap::arrayLength(heap_.header(ref))));
            break;
        }
        case 191: {
            NEED(1);
            std::uint32_t ref = ld32(W(0));
            sp -= 4;
            if (ref == 0) THROW(kNullPointerException);
            if (!heap_.isObject(ref)) { SYNC_OUT(); guard(kGuardReference); SYNC_IN(); goto next; }
            SYNC_OUT();
            pc_ = opPc + 1;
            throwException(ref);
            SYNC_IN();
            break;
        }
        case 192: case 193: {
            NEED(1);
            int cls = I[pc + 1];
            pc += 2;
            std::uint32_t ref = ld32(W(0));
            if (!image_.validClass(cls) || (ref != 0 && !validBlock(ref))) {
                SYNC_OUT(); guard(ref != 0 ? kGuardReference : kGuardClass); SYNC_IN(); goto next;
            }
            bool is = ref != 0 && instanceOf(ref, cls);
            if (opcode == 193) st32(W(0), is ? 1u : 0u);
            else if (ref != 0 && !is) THROW(kClassCastException);
            break;
        }
        case 194: case 195: {
            NEED(1);
            std::uint32_t ref = ld32(W(0));
            sp -= 4;
            if (ref != 0 && !validBlock(ref)) { SYNC_OUT(); guard(kGuardReference); SYNC_IN(); goto next; }
            SYNC_OUT();
            pc_ = opPc + 1;
            if (opcode == 194) enterMonitor(currentThread_, ref);
            else exitMonitor(currentThread_, ref);
            SYNC_IN();
            break;
        }
        case 197: CALL_OUT(executeMultiArray(I[opPc + 1], I[opPc + 2], I[opPc + 3], opPc)); break;
        default:
            SYNC_OUT();
            assertion(false, 1000 + I[pc]);
            return;
        }
        continue;

    stackFault:
        SYNC_OUT();
        pc_ = opPc + 1;
        guard(kGuardStack);
        SYNC_IN();
        continue;
    codeFault:
        SYNC_OUT();
        guard(kGuardCode);
        SYNC_IN();
        continue;
    }
#undef SYNC_OUT
#undef SYNC_IN
#undef NEED
#undef ROOM
#undef W
#undef PUSH
#undef LOCAL
#undef THROW
#undef CALL_OUT
#undef BRANCH_IF
}

}  // namespace vandu
