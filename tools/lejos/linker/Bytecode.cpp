/*
 * Measures bytecode instructions and decides which opcodes cannot be run. Code can be walked by
 * adding instructionLength to pc until it reaches the end; a length of 0 means stop, as adding it
 * would never advance. refusal looks at the opcode alone, so it needs no operands.
 */
#include "tools/lejos/linker/Bytecode.h"

namespace vandu::lejos {

namespace {

// Reads a signed big-endian number, so FF FF FF FE gives -2. The caller must make sure that four
// bytes are there.
std::int32_t s4At(const std::vector<std::uint8_t>& code, std::size_t pc) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(code[pc]) << 24 | static_cast<std::uint32_t>(code[pc + 1]) << 16 |
                                     static_cast<std::uint32_t>(code[pc + 2]) << 8 | code[pc + 3]);
}

}  // namespace

std::size_t instructionLength(const std::vector<std::uint8_t>& code, std::size_t pc) {
    if (pc >= code.size()) return 0;
    std::uint8_t opcode = code[pc];
    std::size_t length = 0;
    if (int fixed = lengthOf(opcode); fixed > 0) {
        length = static_cast<std::size_t>(fixed);
    } else if (opcode == WIDE) {
        if (pc + 1 >= code.size()) return 0;
        length = code[pc + 1] == IINC ? 6 : 4;
    } else if (opcode == TABLESWITCH || opcode == LOOKUPSWITCH) {
        std::size_t base = switchTableAt(pc);
        if (base + 12 > code.size()) return 0;
        if (opcode == TABLESWITCH) {
            // 64-bit values keep high - low from overflowing when the two are far apart.
            std::int64_t low = s4At(code, base + 4), high = s4At(code, base + 8);
            if (high < low || high - low > 65535) return 0;
            // A default, low and high take 12 bytes, then each case takes 4. With pc 0, base 4 and
            // cases 1 to 3, that is 4 + 12 + 12 - 0 = 28, including any padding before base.
            length = base + 12 + 4 * static_cast<std::size_t>(high - low + 1) - pc;
        } else {
            std::int64_t pairs = s4At(code, base + 4);
            if (pairs < 0 || pairs > 65535) return 0;
            // A default and the pair count take 8 bytes, and a pair takes 8 more.
            length = base + 8 + 8 * static_cast<std::size_t>(pairs) - pc;
        }
    } else {
        return 0;  // no opcode
    }
    return pc + length <= code.size() ? length : 0;
}

// Without strict, the first three branches are passed over and just the last three can refuse.
// When the result is false, out is left untouched. The texts are string literals, so the pointers
// in out stay valid.
bool refusal(std::uint8_t opcode, bool strict, Refusal& out) {
    bool longArithmetic = false;
    switch (opcode) {
    case LADD: case LSUB: case LMUL: case LDIV: case LREM: case LNEG: case LSHL: case LSHR: case LUSHR: case LAND:
    case LOR: case LXOR: case LCMP:
        longArithmetic = true;
        break;
    default:
        break;
    }
    if (strict && (opcode == TABLESWITCH || opcode == LOOKUPSWITCH)) {
        out = {"a switch statement", "is", "the original instruction set has no switch: use if and else instead"};
    } else if (strict && longArithmetic) {
        out = {"arithmetic, shifts and comparisons on long", "are",
               "the original instruction set has no 64-bit arithmetic: compute with int, "
               "e.g. (int) System.currentTimeMillis()"};
    } else if (strict && (opcode == FREM || opcode == DREM)) {
        out = {"% on float or double", "is",
               "the original instruction set has no remainder of floats: compute a - b * (int) (a / b) instead"};
    } else if (opcode == INVOKEDYNAMIC) {
        out = {"a lambda, a method reference or string concatenation by invokedynamic", "is",
               "use a named or anonymous class, and compile with lejosc"};
    } else if (opcode == GOTO_W || opcode == JSR_W) {
        out = {"a method this long", "is", "split the method"};
    } else if (!isOpcode(opcode)) {
        out = {"an unknown instruction", "is", "the class file is damaged or from a newer compiler"};
    } else {
        return false;
    }
    return true;
}

}  // namespace vandu::lejos
