// The bytecode loop: the scheduler's requests between instructions, the
// dispatch and every instruction's handler, with the common cases of
// constants, fields and array elements inline and the rest handed to the
// machine.

#include "Emulator.h"
#include "Machine.h"
#include "Opcodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vandu {

using namespace image;

namespace {

inline std::uint32_t ld32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void st32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
// Two stack words at once, as they lie in memory (the lower one first).
inline std::uint64_t ld64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void st64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }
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

// Program fields are big-endian; 1- and 2-byte values are sign-extended.
inline std::uint32_t loadBigEndian(const std::uint8_t* p, std::uint32_t width) {
    if (width == 4) return __builtin_bswap32(ld32(p));
    if (width == 2) return std::uint32_t(be16s(p));
    return std::uint32_t(std::int32_t(std::int8_t(p[0])));
}
inline void storeBigEndian(std::uint8_t* p, std::uint32_t width, std::uint32_t v) {
    if (width == 4) {
        st32(p, __builtin_bswap32(v));
        return;
    }
    for (std::uint32_t i = 0; i < width; ++i) p[i] = std::uint8_t(v >> (8 * (width - 1 - i)));
}

// Java's narrowing of a float: NaN gives 0, values outside the int range the
// nearest bound.
inline std::int32_t truncateFloat(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return 2147483647;
    if (f <= -2147483648.0f) return std::int32_t(0x80000000u);
    return std::int32_t(f);
}

inline std::uint64_t rotate32(std::uint64_t v) { return v << 32 | v >> 32; }

// The same for a long.
inline std::int64_t truncateFloatToLong(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 9223372036854775808.0f) return std::numeric_limits<std::int64_t>::max();
    if (f <= -9223372036854775808.0f) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(f);
}

inline std::uint32_t compareLongs(std::int64_t a, std::int64_t b) {
    if (a > b) return 1;
    if (a == b) return 0;
    return std::uint32_t(-1);
}

// Java's / and % on longs: no trap for the one quotient that overflows.
inline std::uint64_t divideLongs(std::int64_t a, std::int64_t b, bool remainder) {
    if (b == -1) return remainder ? 0 : 0u - std::uint64_t(a);
    // Non-negative operands below 2^32 (times, counts) divide faster in 32
    // bits, with the same result.
    if ((std::uint64_t(a) | std::uint64_t(b)) >> 32 == 0) {
        const std::uint32_t x = std::uint32_t(a), y = std::uint32_t(b);
        return remainder ? x % y : x / y;
    }
    return std::uint64_t(remainder ? a % b : a / b);
}

// The 32-bit big-endian word of a switch table at `at`, when it lies
// wholly inside the image.
inline bool switchWord(const std::uint8_t* image, std::size_t size, std::uint64_t at, std::int32_t& value) {
    if (at + 4 > size) return false;
    value = std::int32_t(__builtin_bswap32(ld32(image + at)));
    return true;
}

inline std::uint32_t compareFloats(float a, float b, bool nanGivesOne) {
    if (std::isnan(a) || std::isnan(b)) return nanGivesOne ? 1u : std::uint32_t(-1);
    if (a > b) return 1;
    if (a == b) return 0;
    return std::uint32_t(-1);
}

// The element width of each kind of block, by the top seven bits of its
// header (object bit, array bit, element type); 0 for blocks that are no
// arrays.
struct ArrayWidths {
    std::uint8_t of[128] = {};
    constexpr ArrayWidths() {
        for (int type = 0; type < 16; ++type) of[0x60 | type] = typeSize(type);
    }
};
constexpr ArrayWidths kArrayWidths;

// The heap address of element `index` when `ref` names an array of
// `width`-byte elements that lies wholly in the heap region and the index is
// inside it; 0 otherwise (the full checks then decide).
template <std::uint32_t width>
inline std::uint32_t quickElement(const std::uint8_t* heap, std::uint32_t ref, std::int32_t index) {
    if (!Heap::headerInRegion(ref)) return 0;
    std::uint16_t header;
    std::memcpy(&header, heap + ref, 2);
    const std::uint32_t length = Heap::arrayLength(header);
    if (kArrayWidths.of[header >> 9] != width || std::uint32_t(index) >= length) return 0;
    // The block's bytes: header, elements, rounded up to whole 16-bit words.
    if (4 + ((length * width + 1) & ~1u) > Heap::kSize - ref) return 0;
    return ref + 4 + std::uint32_t(index) * width;
}

// One more than the length of the array at `ref` when it lies wholly in the
// heap region and its elements have a size; 0 otherwise (the full test then
// decides).
inline std::uint32_t quickLength(const std::uint8_t* heap, std::uint32_t ref) {
    if (!Heap::headerInRegion(ref)) return 0;
    std::uint16_t header;
    std::memcpy(&header, heap + ref, 2);
    const std::uint32_t width = kArrayWidths.of[header >> 9];  // 0 for no array, or elements of no size
    const std::uint32_t length = Heap::arrayLength(header);
    if (width == 0 || 4 + ((length * width + 1) & ~1u) > Heap::kSize - ref) return 0;
    return length + 1;
}

// Field types whose values are one 32-bit word (int, float, reference).
struct WordFields {
    bool is[16] = {};
    constexpr WordFields() {
        for (int type = 0; type < 16; ++type) is[type] = typeSize(type) == 4;
    }
};
constexpr WordFields kWordFields;

}  // namespace

void Machine::assertion(bool condition, int code) {
    if (condition) return;
    owner_.log(1, "Assertion violation: " + std::to_string(code), LogKind::Engine);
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

// Services the scheduling requests before an instruction: tick (poller),
// exit, stop, time slice and scheduler, in that order, which decides what a
// program sees when several come at once (a poller still wakes before an
// exit). Returns false when the interpreter must be left.
bool Machine::serviceRequests() {
    requestPending_ = true;
    for (;;) {
        if (pauseGate_.closed()) pauseGate_.passWhenOpen();
        int code = requestCode_;
        requestPending_ = false;
        requestCode_ = 0;
        sampleSensors();
        pollerCheck();
        if (code == 2 || halted_) return false;
        if (owner_.stopRequested()) {
            owner_.log(0, "Received Stop-Signal will terminate....");
            return false;
        }
        if (budget_ == 0) {
            // Out of budget, not ended: the request waits for the next run.
            requestCode_ = code;
            requestPending_ = true;
            outOfBudget_ = true;
            return false;
        }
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

// The dispatch: with GCC and Clang each instruction's handler ends in its own
// indirect jump to the next handler (threaded code), which the processor
// predicts far better than the one shared jump of a switch; other compilers
// get the switch (as does a build with VANDU_SWITCH_DISPATCH defined). The
// handlers are the same text for both.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(VANDU_SWITCH_DISPATCH)
#define VANDU_THREADED_DISPATCH 1
#else
#define VANDU_THREADED_DISPATCH 0
#endif

// Every instruction with a handler below, for the dispatch table.
#define VANDU_INTERPRETER_HANDLERS(X) \
    X(NOP) X(ACONST_NULL) X(ICONST_M1) X(ICONST_0) X(ICONST_1) X(ICONST_2) X(ICONST_3) X(ICONST_4) \
    X(ICONST_5) X(LCONST_0) X(LCONST_1) X(FCONST_0) X(FCONST_1) X(FCONST_2) X(DCONST_0) X(DCONST_1) \
    X(BIPUSH) X(SIPUSH) X(LDC) X(LDC2_W) X(ILOAD) X(FLOAD) X(ALOAD) X(LLOAD) X(DLOAD) X(ILOAD_0) \
    X(ILOAD_1) X(ILOAD_2) X(ILOAD_3) X(FLOAD_0) X(FLOAD_1) X(FLOAD_2) X(FLOAD_3) X(ALOAD_0) X(ALOAD_1) \
    X(ALOAD_2) X(ALOAD_3) X(LLOAD_0) X(LLOAD_1) X(LLOAD_2) X(LLOAD_3) X(DLOAD_0) X(DLOAD_1) X(DLOAD_2) \
    X(DLOAD_3) X(IALOAD) X(LALOAD) X(FALOAD) X(DALOAD) X(AALOAD) X(BALOAD) X(CALOAD) X(SALOAD) \
    X(IASTORE) X(LASTORE) X(FASTORE) X(DASTORE) X(AASTORE) X(BASTORE) X(CASTORE) X(SASTORE) X(ISTORE) \
    X(FSTORE) X(ASTORE) X(LSTORE) X(DSTORE) X(ISTORE_0) X(ISTORE_1) X(ISTORE_2) X(ISTORE_3) X(FSTORE_0) \
    X(FSTORE_1) X(FSTORE_2) X(FSTORE_3) X(ASTORE_0) X(ASTORE_1) X(ASTORE_2) X(ASTORE_3) X(LSTORE_0) \
    X(LSTORE_1) X(LSTORE_2) X(LSTORE_3) X(DSTORE_0) X(DSTORE_1) X(DSTORE_2) X(DSTORE_3) X(POP) X(POP2) \
    X(DUP) X(DUP_X1) X(DUP_X2) X(DUP2) X(DUP2_X1) X(DUP2_X2) X(SWAP) X(IDIV) X(IREM) X(INEG) X(FADD) \
    X(FSUB) X(FMUL) X(FDIV) X(DADD) X(DSUB) X(DMUL) X(DDIV) X(FNEG) X(DNEG) X(IINC) X(I2L) X(I2F) X(I2D) \
    X(L2I) X(D2F) X(L2F) X(L2D) X(F2I) X(F2L) X(F2D) X(D2I) X(D2L) X(I2B) X(I2C) X(I2S) X(FCMPL) \
    X(FCMPG) X(DCMPL) X(DCMPG) X(GOTO) X(JSR) X(RET) X(IRETURN) X(FRETURN) X(ARETURN) X(LRETURN) \
    X(DRETURN) X(RETURN) X(GETSTATIC) X(PUTSTATIC) X(GETFIELD) X(PUTFIELD) X(INVOKEVIRTUAL) \
    X(INVOKESPECIAL) X(INVOKESTATIC) X(NEW) X(NEWARRAY) X(ARRAYLENGTH) X(ATHROW) X(CHECKCAST) \
    X(INSTANCEOF) X(MONITORENTER) X(MONITOREXIT) X(MULTIANEWARRAY) X(IADD) X(ISUB) X(IMUL) X(ISHL) \
    X(ISHR) X(IUSHR) X(IAND) X(IOR) X(IXOR) X(IFEQ) X(IFNULL) X(IFNE) X(IFNONNULL) X(IFLT) X(IFGE) \
    X(IFGT) X(IFLE) X(IF_ICMPEQ) X(IF_ACMPEQ) X(IF_ICMPNE) X(IF_ACMPNE) X(IF_ICMPLT) X(IF_ICMPGE) \
    X(IF_ICMPGT) X(IF_ICMPLE) X(LADD) X(LSUB) X(LMUL) X(LDIV) X(LREM) X(LNEG) X(LSHL) X(LSHR) X(LUSHR) \
    X(LAND) X(LOR) X(LXOR) X(LCMP) X(FREM) X(DREM) X(TABLESWITCH) X(LOOKUPSWITCH)

#if VANDU_THREADED_DISPATCH
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif

std::uint64_t Machine::fastRoadGrant() const {
    if (requestPending_ || poller_ != 0 || sliceCounter_ <= 1) return 0;
    return std::min<std::uint64_t>(std::uint64_t(sliceCounter_ - 1), budget_);
}

void Machine::chargeFastRoad(std::uint64_t instructions) {
    sliceCounter_ -= int(instructions);
    budget_ -= instructions;
    executed_ += instructions;
}

void Machine::interpret() {
    // The heap lies inside the machine, so its bytes are addressed from
    // `this` and need no register of their own.
#define H (heap_.data())
    const std::uint8_t* const I = image_.data();
    const std::size_t imageSize = image_.size();
    const bool jvmLongs = image_.jvmLongs();
    const std::size_t constantTable = image_.constantTable();
    // The registers are kept at the host's word width while they are in
    // use here, so that addressing with them needs no widening first; the
    // program counter is a pointer into the image's bytes.
    const std::uint8_t* ip = I;
    std::size_t sp = 0, lo = 0, hi = 0;
    // The stack bounds as the tests of the handlers use them: sp may stand
    // at `from[n - 1]` or above before n words are popped, and at `below[n]`
    // or lower before n words are pushed.
    std::size_t from[4] = {}, below[4] = {};
    // Local 0 of the running method, and how many locals from there on lie
    // in the stack array: local i is in it when i < localsFit.
    std::uint8_t* L = H;
    std::size_t localsFit = 0;
    // Instructions that may run before the scheduler must look again: none
    // while it has a request or a poller to look at, else up to the end of
    // the time slice or of the budget, whichever comes first. The slice end
    // is also where a stop or a pause from outside is seen, so that reaches
    // the program within one time slice. One counter, kept in a register,
    // is the whole test on the common road. What was granted is kept in
    // the machine, out of the registers the handlers need.
    std::int64_t countdown = 0;
    // The fetch leaves ip just past the opcode, so while a handler has not
    // moved ip this is where its opcode lies; handlers that serve several
    // opcodes read theirs back from there.
#define opPc (std::size_t(ip - I) - 1)
#define OPCODE (ip[-1])

// Hands the registers back to the machine, with the instructions run since
// the last hand-over charged to the time slice, the budget and the count.
#define SYNC_OUT() (pc_ = std::uint32_t(ip - I), stackTop_ = std::uint32_t(sp), localsBase_ = std::uint32_t(L - H), \
                    chargeFastRoad(granted_ - std::uint64_t(countdown)), granted_ = std::uint64_t(countdown))
// A program counter past the image's end is held at the end, where the
// padding's unknown opcode stops the program (below, at op_unknown).
// The bounds change only with the thread or its stack array.
#define SYNC_IN() (ip = I + std::min<std::size_t>(pc_, imageSize), sp = stackTop_, L = H + localsBase_, \
                   localsFit = localsBase_ <= stackHigh_ ? (stackHigh_ - localsBase_) / 4 : 0, \
                   (lo != stackLow_ || hi != stackHigh_ ? setBounds(stackLow_, stackHigh_) : void()), \
                   countdown = std::int64_t(granted_ = fastRoadGrant()))
    // A `hi` below the room asked for leaves no room: 0, below any sp.
    const auto setBounds = [&](std::size_t low, std::size_t high) {
        lo = low;
        hi = high;
        for (std::size_t k = 0; k < 4; ++k) {
            from[k] = lo + 4 * k;
            below[k] = hi >= 4 * (k + 1) ? hi - 4 * (k + 1) : 0;
        }
    };
    setBounds(0, 0);
#define NEED(n) do { static_assert((n) >= 1 && (n) <= 4); if (sp < from[(n) - 1]) goto stackFault; } while (0)
#define ROOM(n) do { static_assert((n) >= 1 && (n) <= 3); if (sp > below[n]) goto stackFault; } while (0)
#define W(k) (H + (std::ptrdiff_t(sp) - 4 * std::ptrdiff_t(k)))
// A long is two words, the high one below: LONG_AT(k) is the long whose
// low word is W(k). Both words are read and written at once: the high word
// lies at the lower address, so on the little-endian host the halves swap.
#define LONG_AT(k) (rotate32(ld64(W((k) + 1))))
#define SET_LONG(k, v) st64(W((k) + 1), rotate32(v))
#define PUSH(v) do { std::uint32_t v_ = (v); ROOM(1); sp += 4; st32(H + sp, v_); } while (0)
#define LOCAL(i, addr) do { const std::size_t i_ = (i); if (i_ >= localsFit) goto stackFault; addr = L + 4 * i_; } while (0)
#define LOCAL_N(n, addr) do { if ((n) >= localsFit) goto stackFault; addr = L + 4 * (n); } while (0)
#define THROW(cls) do { SYNC_OUT(); pc_ = std::uint32_t(opPc + 1); throwPrebuilt(cls); SYNC_IN(); goto next; } while (0)
#define CALL_OUT(expr) do { SYNC_OUT(); expr; SYNC_IN(); } while (0)
#define GUARD(code) do { SYNC_OUT(); guard(code); SYNC_IN(); goto next; } while (0)
#define BRANCH_IF(cond) do { \
        if (cond) { \
            const std::uint8_t* const t_ = ip - 1 + be16s(ip); \
            if (std::size_t(t_ - I) >= imageSize) goto codeFault; \
            ip = t_; \
        } else { \
            ip += 2; \
        } } while (0)
// Before every instruction: the countdown to the scheduler. The program
// counter needs no test here: branches and returns check their targets,
// SYNC_IN holds every other new value at the image's end, and a program
// that walks off the end one instruction at a time (operand reads stay in
// the padding) fetches the padding byte, which no handler serves.
#define FETCH() do { \
        if (__builtin_expect(--countdown < 0, 0)) goto service; \
        ++ip; \
    } while (0)
    static_assert(!isOpcode(ProgramImage::kPaddingByte) && ProgramImage::kPadding >= 8,
                  "the padding after the image must stop a program that walks into it");

#if VANDU_THREADED_DISPATCH
    // Filled on every entry (a few hundred stores): a table shared between
    // the engines of several robots would need its own synchronisation.
    const void* table[256];
    for (const void*& handler : table) handler = &&op_unknown;
#define HANDLER(name) table[name] = &&op_##name;
    VANDU_INTERPRETER_HANDLERS(HANDLER)
#undef HANDLER
#define OP(name) op_##name:
#define NEXT do { FETCH(); goto *table[ip[-1]]; } while (0)
#define UNKNOWN op_unknown:
#else
#define OP(name) case name:
#define NEXT goto next
#define UNKNOWN default:
#endif

    SYNC_IN();
next:
    FETCH();
dispatch:
#if VANDU_THREADED_DISPATCH
    goto *table[ip[-1]];
    {
#else
    switch (ip[-1]) {
#endif
    OP(NOP) NEXT;
    OP(ACONST_NULL) PUSH(0); NEXT;
    // The most frequent instructions get a handler each, with their
    // constant or local index built in.
#define PUSH_CONSTANT(name, value) OP(name) PUSH(std::uint32_t(value)); NEXT;
    PUSH_CONSTANT(ICONST_M1, -1)
    PUSH_CONSTANT(ICONST_0, 0)
    PUSH_CONSTANT(ICONST_1, 1)
    PUSH_CONSTANT(ICONST_2, 2)
    PUSH_CONSTANT(ICONST_3, 3)
    PUSH_CONSTANT(ICONST_4, 4)
    PUSH_CONSTANT(ICONST_5, 5)
#undef PUSH_CONSTANT
    OP(LCONST_0) OP(LCONST_1) ROOM(2); PUSH(0); PUSH(std::uint32_t(OPCODE - LCONST_0)); NEXT;
    OP(FCONST_0) PUSH(bitsOf(0.0f)); NEXT;
    OP(FCONST_1) PUSH(bitsOf(1.0f)); NEXT;
    OP(FCONST_2) PUSH(bitsOf(2.0f)); NEXT;
    OP(DCONST_0) ROOM(2); PUSH(0); PUSH(bitsOf(0.0f)); NEXT;
    OP(DCONST_1) ROOM(2); PUSH(0); PUSH(bitsOf(1.0f)); NEXT;
    OP(BIPUSH) PUSH(std::uint32_t(std::int32_t(std::int8_t(ip[0])))); ip += 1; NEXT;
    OP(SIPUSH) PUSH(std::uint32_t(be16s(ip))); ip += 2; NEXT;
    OP(LDC) {
        // An int or float constant inline; strings and anything odd take
        // the full road.
        const std::size_t record = constantTable + 4 * std::size_t(ip[0]);
        if (record + 4 <= imageSize && (I[record + 2] == kConstantInt || I[record + 2] == kConstantFloat) &&
            sp <= below[1]) {
            const std::size_t value = std::size_t(I[record]) | std::size_t(I[record + 1]) << 8;
            if (value + 4 <= imageSize) {
                st32(H + sp + 4, __builtin_bswap32(ld32(I + value)));
                sp += 4;
                ip += 1;
                NEXT;
            }
        }
        CALL_OUT(executeConstant(I[opPc + 1], opPc));
        NEXT;
    }
    OP(LDC2_W) {
        // The common case inline: an 8-byte constant inside the image with
        // room for it on the stack; anything else takes the full road.
        const std::size_t record = constantTable + 4 * std::size_t(operand::wideConstantIndex(ip[0], ip[1]));
        if (record + 4 <= imageSize && I[record + 3] == 8 && sp <= below[2]) {
            const std::size_t value = std::size_t(I[record]) | std::size_t(I[record + 1]) << 8;
            if (value + 8 <= imageSize) {
                sp += 8;
                SET_LONG(0, std::uint64_t(__builtin_bswap32(ld32(I + value))) << 32 |
                                __builtin_bswap32(ld32(I + value + 4)));
                ip += 2;
                NEXT;
            }
        }
        CALL_OUT(executeConstant(-1 - operand::wideConstantIndex(I[opPc + 1], I[opPc + 2]), opPc));
        NEXT;
    }
    OP(ILOAD) OP(FLOAD) OP(ALOAD) {
        std::uint8_t* a; LOCAL(ip[0], a); PUSH(ld32(a)); ip += 1; NEXT;
    }
    OP(LLOAD) OP(DLOAD) {
        std::uint8_t* a; LOCAL(ip[0] + 1u, a); a -= 4; ROOM(2);
        st64(H + sp + 4, ld64(a)); sp += 8; ip += 1; NEXT;
    }
#define LOAD_LOCAL(n) \
    OP(ILOAD_##n) OP(FLOAD_##n) OP(ALOAD_##n) { \
        std::uint8_t* a; LOCAL_N(n##u, a); PUSH(ld32(a)); NEXT; \
    }
    LOAD_LOCAL(0)
    LOAD_LOCAL(1)
    LOAD_LOCAL(2)
    LOAD_LOCAL(3)
#undef LOAD_LOCAL
    OP(LLOAD_0) OP(LLOAD_1) OP(LLOAD_2) OP(LLOAD_3) OP(DLOAD_0) OP(DLOAD_1) OP(DLOAD_2) OP(DLOAD_3) {
        std::uint8_t* a; LOCAL(std::uint32_t((OPCODE - LLOAD_0) & 3) + 1, a); a -= 4; ROOM(2);
        st64(H + sp + 4, ld64(a)); sp += 8; NEXT;
    }
    // Array loads and stores, one handler each, sharing this text: the
    // element width (by kind: 0 int, 1 long, 2 float, 3 double,
    // 4 reference, 5 byte, 6 char, 7 short) is built into each. The common
    // case is one test of the header: an array whose elements have the
    // instruction's width, lying wholly in the heap region, with the index
    // inside it. Anything else (null, a bad index, a forged reference, an
    // array of another width) takes the full checks in their order.
#define ARRAY_ACCESS(name, isStore, elementKind) \
    OP(name) { \
        constexpr bool store = isStore; \
        static constexpr std::uint32_t kWidths[8] = {4, 8, 4, 8, 4, 1, 2, 2}; \
        constexpr std::uint32_t width = kWidths[elementKind]; \
        std::uint32_t v1 = 0, v2 = 0; \
        if (store) { \
            NEED(1); \
            v2 = ld32(W(0)); sp -= 4; \
            if (width == 8) { NEED(1); v1 = ld32(W(0)); sp -= 4; } \
        } \
        NEED(2); \
        const std::int32_t index = std::int16_t(std::uint16_t(ld32(W(0)))); \
        sp -= 4; \
        const std::uint32_t ref = ld32(W(0)); \
        std::uint32_t addr = quickElement<width>(H, ref, index); \
        if (addr == 0) { \
            if (ref == 0) THROW(kNullPointerException); \
            if (!heap_.isArray(ref)) GUARD(kGuardReference); \
            const std::uint16_t header = heap_.header(ref); \
            if (index < 0 || index >= Heap::arrayLength(header)) THROW(kArrayIndexOutOfBoundsException); \
            addr = ref + 4 + std::uint32_t(index) * width; \
            if (addr + width > ref + Heap::arrayBytes(Heap::arrayType(header), Heap::arrayLength(header))) \
                GUARD(kGuardReference); \
        } \
        if (store) { \
            sp -= 4; \
            switch (width) { \
            case 1: H[addr] = std::uint8_t(v2); break; \
            case 2: { std::uint16_t s = std::uint16_t(v2); std::memcpy(H + addr, &s, 2); break; } \
            case 4: st32(H + addr, v2); break; \
            default: st32(H + addr, v1); st32(H + addr + 4, v2); break; \
            } \
        } else { \
            switch (width) { \
            case 1: st32(W(0), std::uint32_t(std::int32_t(std::int8_t(H[addr])))); break; \
            case 2: { std::int16_t s; std::memcpy(&s, H + addr, 2); st32(W(0), std::uint32_t(std::int32_t(s))); break; } \
            case 4: st32(W(0), ld32(H + addr)); break; \
            default: ROOM(1); st32(W(0), ld32(H + addr)); sp += 4; st32(W(0), ld32(H + addr + 4)); break; \
            } \
        } \
        NEXT; \
    }
    ARRAY_ACCESS(IALOAD, false, 0)
    ARRAY_ACCESS(LALOAD, false, 1)
    ARRAY_ACCESS(FALOAD, false, 2)
    ARRAY_ACCESS(DALOAD, false, 3)
    ARRAY_ACCESS(AALOAD, false, 4)
    ARRAY_ACCESS(BALOAD, false, 5)
    ARRAY_ACCESS(CALOAD, false, 6)
    ARRAY_ACCESS(SALOAD, false, 7)
    ARRAY_ACCESS(IASTORE, true, 0)
    ARRAY_ACCESS(LASTORE, true, 1)
    ARRAY_ACCESS(FASTORE, true, 2)
    ARRAY_ACCESS(DASTORE, true, 3)
    ARRAY_ACCESS(AASTORE, true, 4)
    ARRAY_ACCESS(BASTORE, true, 5)
    ARRAY_ACCESS(CASTORE, true, 6)
    ARRAY_ACCESS(SASTORE, true, 7)
#undef ARRAY_ACCESS
    OP(ISTORE) OP(FSTORE) OP(ASTORE) {
        std::uint8_t* a; LOCAL(ip[0], a); NEED(1); st32(a, ld32(W(0))); sp -= 4; ip += 1; NEXT;
    }
    OP(LSTORE) OP(DSTORE) {
        std::uint8_t* a; LOCAL(ip[0] + 1u, a); a -= 4; NEED(2);
        st64(a, ld64(W(1))); sp -= 8; ip += 1; NEXT;
    }
#define STORE_LOCAL(n) \
    OP(ISTORE_##n) OP(FSTORE_##n) OP(ASTORE_##n) { \
        std::uint8_t* a; LOCAL_N(n##u, a); NEED(1); \
        st32(a, ld32(W(0))); sp -= 4; NEXT; \
    }
    STORE_LOCAL(0)
    STORE_LOCAL(1)
    STORE_LOCAL(2)
    STORE_LOCAL(3)
#undef STORE_LOCAL
    OP(LSTORE_0) OP(LSTORE_1) OP(LSTORE_2) OP(LSTORE_3) OP(DSTORE_0) OP(DSTORE_1) OP(DSTORE_2) OP(DSTORE_3) {
        std::uint8_t* a; LOCAL(std::uint32_t((OPCODE - LSTORE_0) & 3) + 1, a); a -= 4; NEED(2);
        st64(a, ld64(W(1))); sp -= 8; NEXT;
    }
    OP(POP) NEED(1); sp -= 4; NEXT;
    OP(POP2) NEED(2); sp -= 8; NEXT;
    OP(DUP) NEED(1); ROOM(1); st32(W(-1), ld32(W(0))); sp += 4; NEXT;
    OP(DUP_X1) {  // v2 v1 -> v1 v2 v1
        NEED(2); ROOM(1);
        std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1));
        st32(W(1), v1); st32(W(0), v2); st32(W(-1), v1); sp += 4; NEXT;
    }
    OP(DUP_X2) {  // v3 v2 v1 -> v1 v3 v2 v1
        NEED(3); ROOM(1);
        std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2));
        st32(W(2), v1); st32(W(1), v3); st32(W(0), v2); st32(W(-1), v1); sp += 4; NEXT;
    }
    OP(DUP2) {
        NEED(2); ROOM(2);
        std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1));
        st32(W(-1), v2); st32(W(-2), v1); sp += 8; NEXT;
    }
    OP(DUP2_X1) {  // v3 v2 v1 -> v2 v1 v3 v2 v1
        NEED(3); ROOM(2);
        std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2));
        st32(W(2), v2); st32(W(1), v1); st32(W(0), v3); st32(W(-1), v2); st32(W(-2), v1); sp += 8; NEXT;
    }
    OP(DUP2_X2) {  // v4 v3 v2 v1 -> v2 v1 v4 v3 v2 v1
        NEED(4); ROOM(2);
        std::uint32_t v1 = ld32(W(0)), v2 = ld32(W(1)), v3 = ld32(W(2)), v4 = ld32(W(3));
        st32(W(3), v2); st32(W(2), v1); st32(W(1), v4); st32(W(0), v3); st32(W(-1), v2); st32(W(-2), v1);
        sp += 8; NEXT;
    }
    OP(SWAP) {
        NEED(2);
        std::uint32_t v1 = ld32(W(0));
        st32(W(0), ld32(W(1))); st32(W(1), v1); NEXT;
    }
#define LONG_BINARY(name, expr) \
    OP(name) { \
        NEED(4); \
        const std::uint64_t b = LONG_AT(0), a = LONG_AT(2); \
        sp -= 8; SET_LONG(0, (expr)); NEXT; \
    }
    LONG_BINARY(LADD, a + b)
    LONG_BINARY(LSUB, a - b)
    LONG_BINARY(LMUL, a * b)
    LONG_BINARY(LAND, a & b)
    LONG_BINARY(LOR, a | b)
    LONG_BINARY(LXOR, a ^ b)
#undef LONG_BINARY
    OP(LDIV) OP(LREM) {
        NEED(4);
        const std::int64_t b = std::int64_t(LONG_AT(0)), a = std::int64_t(LONG_AT(2));
        if (b == 0) THROW(kArithmeticException);
        sp -= 8; SET_LONG(0, divideLongs(a, b, OPCODE == LREM)); NEXT;
    }
    OP(LNEG) NEED(2); SET_LONG(0, 0u - LONG_AT(0)); NEXT;
    // The shift distance is an int on top of the long.
#define LONG_SHIFT(name, expr) \
    OP(name) { \
        NEED(3); \
        const std::uint32_t s = ld32(W(0)) & 63; \
        const std::uint64_t a = LONG_AT(1); \
        sp -= 4; SET_LONG(0, (expr)); NEXT; \
    }
    LONG_SHIFT(LSHL, a << s)
    LONG_SHIFT(LSHR, std::uint64_t(std::int64_t(a) >> s))
    LONG_SHIFT(LUSHR, a >> s)
#undef LONG_SHIFT
    OP(LCMP) {
        NEED(4);
        const std::int64_t b = std::int64_t(LONG_AT(0)), a = std::int64_t(LONG_AT(2));
        sp -= 12; st32(W(0), compareLongs(a, b)); NEXT;
    }
    OP(FREM) {
        NEED(2);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(1)));
        sp -= 4; st32(W(0), bitsOf(std::fmod(a, b))); NEXT;
    }
    OP(DREM) {
        NEED(4);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(2)));
        sp -= 8; st32(W(0), bitsOf(std::fmod(a, b))); NEXT;
    }
#define INT_BINARY(name, expr) \
    OP(name) { \
        NEED(2); \
        const std::uint32_t b = ld32(W(0)), a = ld32(W(1)); \
        sp -= 4; st32(W(0), (expr)); NEXT; \
    }
    INT_BINARY(IADD, a + b)
    INT_BINARY(ISUB, a - b)
    INT_BINARY(IMUL, a * b)
    INT_BINARY(ISHL, a << (b & 31))
    INT_BINARY(ISHR, std::uint32_t(std::int32_t(a) >> (b & 31)))
    INT_BINARY(IUSHR, a >> (b & 31))
    INT_BINARY(IAND, a & b)
    INT_BINARY(IOR, a | b)
    INT_BINARY(IXOR, a ^ b)
#undef INT_BINARY
    OP(IDIV) OP(IREM) {
        NEED(2);
        const std::int32_t b = std::int32_t(ld32(W(0))), a = std::int32_t(ld32(W(1)));
        if (b == 0) THROW(kArithmeticException);
        std::int32_t r;
        if (b == -1) r = OPCODE == IDIV ? std::int32_t(0u - std::uint32_t(a)) : 0;
        else r = OPCODE == IDIV ? a / b : a % b;
        sp -= 4; st32(W(0), std::uint32_t(r)); NEXT;
    }
    OP(INEG) NEED(1); st32(W(0), 0u - ld32(W(0))); NEXT;
    OP(FADD) OP(FSUB) OP(FMUL) OP(FDIV) {
        NEED(2);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(1)));
        float r = OPCODE == FADD ? a + b : OPCODE == FSUB ? a - b : OPCODE == FMUL ? a * b : a / b;
        sp -= 4; st32(W(0), bitsOf(r)); NEXT;
    }
    OP(DADD) OP(DSUB) OP(DMUL) OP(DDIV) {
        NEED(4);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(2)));
        float r = OPCODE == DADD ? a + b : OPCODE == DSUB ? a - b : OPCODE == DMUL ? a * b : a / b;
        sp -= 8; st32(W(0), bitsOf(r)); NEXT;
    }
    OP(FNEG) OP(DNEG) NEED(1); st32(W(0), ld32(W(0)) ^ 0x80000000u); NEXT;
    OP(IINC) {
        std::uint8_t* a; LOCAL(ip[0], a);
        st32(a, ld32(a) + std::uint32_t(std::int32_t(std::int8_t(ip[1])))); ip += 2; NEXT;
    }
    OP(I2L) {
        NEED(1); ROOM(1);
        const std::uint32_t v = ld32(W(0));
        st32(W(0), jvmLongs && std::int32_t(v) < 0 ? 0xFFFFFFFFu : 0u); sp += 4; st32(W(0), v); NEXT;
    }
    OP(I2F) NEED(1); st32(W(0), bitsOf(float(std::int32_t(ld32(W(0)))))); NEXT;
    OP(I2D) NEED(1); ROOM(1); st32(W(-1), bitsOf(float(std::int32_t(ld32(W(0)))))); sp += 4; NEXT;
    OP(L2I) OP(D2F) NEED(2); st32(W(1), ld32(W(0))); sp -= 4; NEXT;
    OP(L2F) {
        NEED(2);
        st32(W(1), bitsOf(jvmLongs ? float(std::int64_t(LONG_AT(0))) : float(ld32(W(0)))));
        sp -= 4; NEXT;
    }
    OP(L2D) {
        NEED(1);
        if (jvmLongs) { NEED(2); st32(W(0), bitsOf(float(std::int64_t(LONG_AT(0))))); }
        else st32(W(0), bitsOf(float(ld32(W(0)))));
        NEXT;
    }
    OP(F2I) NEED(1); st32(W(0), std::uint32_t(truncateFloat(asFloat(ld32(W(0)))))); NEXT;
    OP(F2L) {
        NEED(1); ROOM(1);
        const float f = asFloat(ld32(W(0)));
        sp += 4;
        if (jvmLongs) SET_LONG(0, std::uint64_t(truncateFloatToLong(f)));
        else { st32(W(1), 0); st32(W(0), std::uint32_t(truncateFloat(f))); }
        NEXT;
    }
    OP(F2D) NEED(1); ROOM(1); st32(W(-1), ld32(W(0))); sp += 4; NEXT;
    OP(D2I) NEED(2); st32(W(1), std::uint32_t(truncateFloat(asFloat(ld32(W(0)))))); sp -= 4; NEXT;
    OP(D2L) {
        NEED(2);
        const float f = asFloat(ld32(W(0)));
        if (jvmLongs) SET_LONG(0, std::uint64_t(truncateFloatToLong(f)));
        else { st32(W(1), 0); st32(W(0), std::uint32_t(truncateFloat(f))); }
        NEXT;
    }
    OP(I2B) NEED(1); st32(W(0), std::uint32_t(std::int32_t(std::int8_t(ld32(W(0)))))); NEXT;
    OP(I2C) OP(I2S) NEED(1); st32(W(0), std::uint32_t(std::int32_t(std::int16_t(ld32(W(0)))))); NEXT;
    OP(FCMPL) OP(FCMPG) {
        NEED(2);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(1)));
        sp -= 4; st32(W(0), compareFloats(a, b, OPCODE == FCMPG)); NEXT;
    }
    OP(DCMPL) OP(DCMPG) {
        NEED(4);
        const float b = asFloat(ld32(W(0))), a = asFloat(ld32(W(2)));
        sp -= 12; st32(W(0), compareFloats(a, b, OPCODE == DCMPG)); NEXT;
    }
#define BRANCH_ON_ONE(name, test) \
    OP(name) { \
        NEED(1); \
        const std::int32_t v = std::int32_t(ld32(W(0))); \
        sp -= 4; \
        BRANCH_IF(test); \
        NEXT; \
    }
    BRANCH_ON_ONE(IFEQ, v == 0)
    BRANCH_ON_ONE(IFNULL, v == 0)
    BRANCH_ON_ONE(IFNE, v != 0)
    BRANCH_ON_ONE(IFNONNULL, v != 0)
    BRANCH_ON_ONE(IFLT, v < 0)
    BRANCH_ON_ONE(IFGE, v >= 0)
    BRANCH_ON_ONE(IFGT, v > 0)
    BRANCH_ON_ONE(IFLE, v <= 0)
#undef BRANCH_ON_ONE
    // The comparison is the sign of the difference, as the brick computes it.
#define BRANCH_ON_TWO(name, test) \
    OP(name) { \
        NEED(2); \
        const std::int32_t v = std::int32_t(ld32(W(1)) - ld32(W(0))); \
        sp -= 8; \
        BRANCH_IF(test); \
        NEXT; \
    }
    BRANCH_ON_TWO(IF_ICMPEQ, v == 0)
    BRANCH_ON_TWO(IF_ACMPEQ, v == 0)
    BRANCH_ON_TWO(IF_ICMPNE, v != 0)
    BRANCH_ON_TWO(IF_ACMPNE, v != 0)
    BRANCH_ON_TWO(IF_ICMPLT, v < 0)
    BRANCH_ON_TWO(IF_ICMPGE, v >= 0)
    BRANCH_ON_TWO(IF_ICMPGT, v > 0)
    BRANCH_ON_TWO(IF_ICMPLE, v <= 0)
#undef BRANCH_ON_TWO
    OP(GOTO) BRANCH_IF(true); NEXT;
    // The switch tables are aligned to four bytes from the image's start (the
    // linker starts the code of a method with a switch on such a boundary);
    // offsets are relative to the opcode, and every word and target is
    // checked against the image.
    OP(TABLESWITCH) {
        NEED(1);
        const std::int32_t key = std::int32_t(ld32(W(0)));
        const std::uint64_t tableAt = switchTableAt(opPc);
        std::int32_t offset = 0, low = 0, high = 0;
        if (!switchWord(I, imageSize, tableAt, offset) || !switchWord(I, imageSize, tableAt + 4, low) ||
            !switchWord(I, imageSize, tableAt + 8, high))
            goto codeFault;
        if (key >= low && key <= high &&
            !switchWord(I, imageSize, tableAt + 12 + 4 * std::uint64_t(std::int64_t(key) - low), offset))
            goto codeFault;
        const std::int64_t target = std::int64_t(opPc) + offset;
        if (target < 0 || std::uint64_t(target) >= imageSize) goto codeFault;
        sp -= 4;
        ip = I + target;
        NEXT;
    }
    OP(LOOKUPSWITCH) {
        NEED(1);
        const std::int32_t key = std::int32_t(ld32(W(0)));
        const std::uint64_t tableAt = switchTableAt(opPc);
        std::int32_t offset = 0, pairs = 0;
        if (!switchWord(I, imageSize, tableAt, offset) || !switchWord(I, imageSize, tableAt + 4, pairs) || pairs < 0 ||
            tableAt + 8 + 8 * std::uint64_t(pairs) > imageSize)
            goto codeFault;
        // The keys are sorted: a binary search (an unsorted table only
        // finds the wrong case, never outside the table).
        std::int64_t first = 0, last = std::int64_t(pairs) - 1;
        while (first <= last) {
            const std::int64_t middle = first + (last - first) / 2;
            const std::uint64_t pair = tableAt + 8 + 8 * std::uint64_t(middle);
            const std::int32_t match = std::int32_t(__builtin_bswap32(ld32(I + pair)));
            if (match == key) {
                offset = std::int32_t(__builtin_bswap32(ld32(I + pair + 4)));
                break;
            }
            if (match < key) first = middle + 1;
            else last = middle - 1;
        }
        const std::int64_t target = std::int64_t(opPc) + offset;
        if (target < 0 || std::uint64_t(target) >= imageSize) goto codeFault;
        sp -= 4;
        ip = I + target;
        NEXT;
    }
    OP(JSR) PUSH(opPc + lengthOf(JSR)); BRANCH_IF(true); NEXT;
    OP(RET) {
        std::uint8_t* a; LOCAL(ip[0], a);
        std::uint32_t target = ld32(a);
        if (target >= imageSize) goto codeFault;
        ip = I + target; NEXT;
    }
    OP(IRETURN) OP(FRETURN) OP(ARETURN) CALL_OUT(returnFromMethod(1)); NEXT;
    OP(LRETURN) OP(DRETURN) CALL_OUT(returnFromMethod(2)); NEXT;
    OP(RETURN) CALL_OUT(returnFromMethod(0)); NEXT;
    // Operands as the linker writes them (image::operand).
    OP(GETSTATIC) OP(PUTSTATIC) CALL_OUT(executeStatic(OPCODE == PUTSTATIC, I[opPc + 1], I[opPc + 2], opPc)); NEXT;
    // The common case of the field instructions inline: a field of one word
    // or less of a sound object with its operands on the stack, word fields
    // first. Anything else (a wide field, null, a forged reference, a short
    // stack) takes the full road.
    OP(GETFIELD) {
        if (kWordFields.is[operand::fieldType(ip[0])] && sp >= from[0]) {
            const std::uint32_t ref = ld32(W(0));
            const std::uint32_t offset = operand::fieldOffset(ip[0], ip[1]);
            if (offset + 4 <= heap_.objectBytesAt(ref)) {
                st32(W(0), __builtin_bswap32(ld32(H + ref + offset)));
                ip += 2;
                NEXT;
            }
        }
        // Both operand bytes in one 16-bit read: read one by one here, they
        // cost the word-field road above several instructions (GCC; seen in
        // the allocation benchmark's instruction count).
        const std::uint32_t field = std::uint16_t(be16s(ip));
        const std::uint8_t high = std::uint8_t(field >> 8), low = std::uint8_t(field);
        const std::uint32_t width = std::uint32_t(typeSize(operand::fieldType(high)));
        const std::uint32_t end = operand::fieldOffset(high, low) + width;
        if (width <= 2 && width != 0 && sp >= from[0]) {
            const std::uint32_t ref = ld32(W(0));
            if (end <= heap_.objectBytesAt(ref)) {
                st32(W(0), loadBigEndian(H + ref + end - width, width));
                ip += 2;
                NEXT;
            }
        }
        CALL_OUT(executeField(false, operand::fieldType(high), int(operand::fieldOffset(high, low)), opPc));
        NEXT;
    }
    OP(PUTFIELD) {
        if (kWordFields.is[operand::fieldType(ip[0])] && sp >= from[1]) {
            const std::uint32_t ref = ld32(W(1));
            const std::uint32_t offset = operand::fieldOffset(ip[0], ip[1]);
            if (offset + 4 <= heap_.objectBytesAt(ref)) {
                st32(H + ref + offset, __builtin_bswap32(ld32(W(0))));
                sp -= 8;
                ip += 2;
                NEXT;
            }
        }
        // Both operand bytes in one read, as in getfield.
        const std::uint32_t field = std::uint16_t(be16s(ip));
        const std::uint8_t high = std::uint8_t(field >> 8), low = std::uint8_t(field);
        const std::uint32_t width = std::uint32_t(typeSize(operand::fieldType(high)));
        const std::uint32_t end = operand::fieldOffset(high, low) + width;
        if (width <= 2 && width != 0 && sp >= from[1]) {
            const std::uint32_t ref = ld32(W(1));
            if (end <= heap_.objectBytesAt(ref)) {
                storeBigEndian(H + ref + end - width, width, ld32(W(0)));
                sp -= 8;
                ip += 2;
                NEXT;
            }
        }
        CALL_OUT(executeField(true, operand::fieldType(high), int(operand::fieldOffset(high, low)), opPc));
        NEXT;
    }
    OP(INVOKEVIRTUAL) {
        const int argWords = operand::argumentWords(ip[0]);
        const int signature = operand::signatureId(ip[0], ip[1]);
        CALL_OUT(dispatchVirtual(argWords, signature, opPc));
        NEXT;
    }
    OP(INVOKESPECIAL) OP(INVOKESTATIC) {
        CALL_OUT(dispatchSpecial(I[opPc + 1], I[opPc + 2], opPc, opPc + lengthOf(INVOKESTATIC)));
        NEXT;
    }
    OP(NEW) {
        SYNC_OUT();
        pc_ = opPc + 1;
        int cls = I[opPc + 2];
        if (!image_.validClass(cls)) {
            guard(kGuardClass);
        } else if (!initializeClass(cls, opPc)) {
            std::uint32_t ref = newObject(cls);
            if (ref != 0 && push(ref)) pc_ = opPc + lengthOf(NEW);
        }
        SYNC_IN();
        NEXT;
    }
    OP(NEWARRAY) {
        NEED(1);
        SYNC_OUT();
        pc_ = opPc + 1;
        std::uint32_t ref = newArray(I[opPc + 1], std::int32_t(ld32(W(0))));
        if (ref != 0) {
            heap_.store32(sp, ref);
            pc_ = opPc + lengthOf(NEWARRAY);
        }
        SYNC_IN();
        NEXT;
    }
    OP(ARRAYLENGTH) {
        NEED(1);
        std::uint32_t ref = ld32(W(0));
        std::uint32_t length = quickLength(H, ref);
        if (length == 0) {
            if (ref == 0) THROW(kNullPointerException);
            if (!heap_.isArray(ref)) GUARD(kGuardReference);
            length = std::uint32_t(Heap::arrayLength(heap_.header(ref))) + 1;
        }
        st32(W(0), length - 1);
        NEXT;
    }
    OP(ATHROW) {
        NEED(1);
        std::uint32_t ref = ld32(W(0));
        sp -= 4;
        if (ref == 0) THROW(kNullPointerException);
        if (!heap_.isObject(ref)) GUARD(kGuardReference);
        SYNC_OUT();
        pc_ = opPc + 1;
        throwException(ref);
        SYNC_IN();
        NEXT;
    }
    OP(CHECKCAST) OP(INSTANCEOF) {
        NEED(1);
        int cls = ip[1];
        std::uint32_t ref = ld32(W(0));
        if (!image_.validClass(cls) || (ref != 0 && !validBlock(ref))) GUARD(ref != 0 ? kGuardReference : kGuardClass);
        bool is = ref != 0 && instanceOf(ref, cls);
        if (OPCODE == INSTANCEOF) st32(W(0), is ? 1u : 0u);
        else if (ref != 0 && !is) THROW(kClassCastException);
        ip += 2;
        NEXT;
    }
    OP(MONITORENTER) OP(MONITOREXIT) {
        NEED(1);
        std::uint32_t ref = ld32(W(0));
        sp -= 4;
        if (ref != 0 && !validBlock(ref)) GUARD(kGuardReference);
        SYNC_OUT();
        pc_ = opPc + 1;
        if (OPCODE == MONITORENTER) enterMonitor(currentThread_, ref);
        else exitMonitor(currentThread_, ref);
        SYNC_IN();
        NEXT;
    }
    OP(MULTIANEWARRAY) CALL_OUT(executeMultiArray(I[opPc + 1], I[opPc + 2], I[opPc + 3], opPc)); NEXT;
    UNKNOWN
        if (opPc >= imageSize) {
            --ip;
            goto walkedOff;
        }
        SYNC_OUT();
        assertion(false, 1000 + ip[0]);
        return;
    }

service:
    // The slow road before an instruction: the scheduler's work, then
    // the instruction is fetched as usual. The countdown ran out: all that
    // was granted has run.
    countdown = 0;
    SYNC_OUT();
    if (!serviceRequests()) return;
    ++executed_;
    SYNC_IN();
    if (__builtin_expect(std::size_t(ip - I) >= imageSize, 0)) goto walkedOff;
    ++ip;
    goto dispatch;
walkedOff:
    SYNC_OUT();
    guard(kGuardCode);
    SYNC_IN();
    goto next;
stackFault:
    SYNC_OUT();
    pc_ = opPc + 1;
    guard(kGuardStack);
    SYNC_IN();
    goto next;
codeFault:
    SYNC_OUT();
    guard(kGuardCode);
    SYNC_IN();
    goto next;
#undef SYNC_OUT
#undef SYNC_IN
#undef NEED
#undef ROOM
#undef W
#undef PUSH
#undef LOCAL
#undef LOCAL_N
#undef THROW
#undef CALL_OUT
#undef GUARD
#undef BRANCH_IF
#undef LONG_AT
#undef SET_LONG
#undef FETCH
#undef OP
#undef NEXT
#undef UNKNOWN
#undef OPCODE
#undef opPc
#undef H
}

#if VANDU_THREADED_DISPATCH
#pragma GCC diagnostic pop
#endif

}  // namespace vandu
