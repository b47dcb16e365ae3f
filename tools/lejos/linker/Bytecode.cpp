#include "tools/lejos/linker/Bytecode.h"

namespace vandu::lejos {

namespace {

const char* const kMnemonics[] = {
    "nop", "aconst_null", "iconst_m1", "iconst_0", "iconst_1", "iconst_2", "iconst_3", "iconst_4", "iconst_5",
    "lconst_0", "lconst_1", "fconst_0", "fconst_1", "fconst_2", "dconst_0", "dconst_1", "bipush", "sipush",
    "ldc", "ldc_w", "ldc2_w", "iload", "lload", "fload", "dload", "aload", "iload_0", "iload_1", "iload_2",
    "iload_3", "lload_0", "lload_1", "lload_2", "lload_3", "fload_0", "fload_1", "fload_2", "fload_3",
    "dload_0", "dload_1", "dload_2", "dload_3", "aload_0", "aload_1", "aload_2", "aload_3", "iaload",
    "laload", "faload", "daload", "aaload", "baload", "caload", "saload", "istore", "lstore", "fstore",
    "dstore", "astore", "istore_0", "istore_1", "istore_2", "istore_3", "lstore_0", "lstore_1", "lstore_2",
    "lstore_3", "fstore_0", "fstore_1", "fstore_2", "fstore_3", "dstore_0", "dstore_1", "dstore_2",
    "dstore_3", "astore_0", "astore_1", "astore_2", "astore_3", "iastore", "lastore", "fastore", "dastore",
    "aastore", "bastore", "castore", "sastore", "pop", "pop2", "dup", "dup_x1", "dup_x2", "dup2", "dup2_x1",
    "dup2_x2", "swap", "iadd", "ladd", "fadd", "dadd", "isub", "lsub", "fsub", "dsub", "imul", "lmul", "fmul",
    "dmul", "idiv", "ldiv", "fdiv", "ddiv", "irem", "lrem", "frem", "drem", "ineg", "lneg", "fneg", "dneg",
    "ishl", "lshl", "ishr", "lshr", "iushr", "lushr", "iand", "land", "ior", "lor", "ixor", "lxor", "iinc",
    "i2l", "i2f", "i2d", "l2i", "l2f", "l2d", "f2i", "f2l", "f2d", "d2i", "d2l", "d2f", "i2b", "i2c", "i2s",
    "lcmp", "fcmpl", "fcmpg", "dcmpl", "dcmpg", "ifeq", "ifne", "iflt", "ifge", "ifgt", "ifle", "if_icmpeq",
    "if_icmpne", "if_icmplt", "if_icmpge", "if_icmpgt", "if_icmple", "if_acmpeq", "if_acmpne", "goto", "jsr",
    "ret", "tableswitch", "lookupswitch", "ireturn", "lreturn", "freturn", "dreturn", "areturn", "return",
    "getstatic", "putstatic", "getfield", "putfield", "invokevirtual", "invokespecial", "invokestatic",
    "invokeinterface", "invokedynamic", "new", "newarray", "anewarray", "arraylength", "athrow", "checkcast",
    "instanceof", "monitorenter", "monitorexit", "wide", "multianewarray", "ifnull", "ifnonnull", "goto_w",
    "jsr_w",
};
static_assert(sizeof(kMnemonics) / sizeof(kMnemonics[0]) == op::kLastOpcode + 1, "one name per opcode");

// Fixed instruction lengths; 0 marks variable-length or unknown instructions.
int fixedLength(std::uint8_t opcode) {
    switch (opcode) {
    case 16: case 18: case 21: case 22: case 23: case 24: case 25: case 54: case 55: case 56: case 57: case 58:
    case 169: case 188:
        return 2;
    case 17: case 19: case 20: case 132: case 178: case 179: case 180: case 181: case 182: case 183: case 184:
    case 187: case 189: case 192: case 193: case 198: case 199:
        return 3;
    case 197:
        return 4;
    case 185: case 186: case 200: case 201:
        return 5;
    case op::kTableswitch: case op::kLookupswitch: case op::kWide:
        return 0;
    default:
        if (opcode >= 153 && opcode <= 168) return 3;  // branches, goto, jsr
        return opcode <= op::kLastOpcode ? 1 : 0;
    }
}

std::int32_t s4At(const std::vector<std::uint8_t>& code, std::size_t pc) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(code[pc]) << 24 | static_cast<std::uint32_t>(code[pc + 1]) << 16 |
                                     static_cast<std::uint32_t>(code[pc + 2]) << 8 | code[pc + 3]);
}

}  // namespace

const char* mnemonic(std::uint8_t opcode) {
    return opcode <= op::kLastOpcode ? kMnemonics[opcode] : "an unknown instruction";
}

std::size_t instructionLength(const std::vector<std::uint8_t>& code, std::size_t pc) {
    if (pc >= code.size()) return 0;
    std::uint8_t opcode = code[pc];
    std::size_t length = 0;
    if (int fixed = fixedLength(opcode); fixed > 0) {
        length = static_cast<std::size_t>(fixed);
    } else if (opcode == op::kWide) {
        if (pc + 1 >= code.size()) return 0;
        length = code[pc + 1] == op::kIinc ? 6 : 4;
    } else if (opcode == op::kTableswitch || opcode == op::kLookupswitch) {
        std::size_t base = (pc + 4) & ~static_cast<std::size_t>(3);  // after the padding
        if (base + 12 > code.size()) return 0;
        if (opcode == op::kTableswitch) {
            std::int64_t low = s4At(code, base + 4), high = s4At(code, base + 8);
            if (high < low || high - low > 65535) return 0;
            length = base + 12 + 4 * static_cast<std::size_t>(high - low + 1) - pc;
        } else {
            std::int64_t pairs = s4At(code, base + 4);
            if (pairs < 0 || pairs > 65535) return 0;
            length = base + 8 + 8 * static_cast<std::size_t>(pairs) - pc;
        }
    } else {
        return 0;
    }
    return pc + length <= code.size() ? length : 0;
}

bool refusal(std::uint8_t opcode, bool strict, Refusal& out) {
    bool longArithmetic = false;
    switch (opcode) {
    case 97: case 101: case 105: case 109: case 113: case 117: case 121: case 123: case 125: case 127: case 129:
    case 131: case op::kLcmp:
        longArithmetic = true;
        break;
    default:
        break;
    }
    if (strict && (opcode == op::kTableswitch || opcode == op::kLookupswitch)) {
        out = {"a switch statement", "is", "the original instruction set has no switch: use if and else instead"};
    } else if (strict && longArithmetic) {
        out = {"arithmetic, shifts and comparisons on long", "are",
               "the original instruction set has no 64-bit arithmetic: compute with int, "
               "e.g. (int) System.currentTimeMillis()"};
    } else if (strict && (opcode == op::kFrem || opcode == op::kDrem)) {
        out = {"% on float or double", "is",
               "the original instruction set has no remainder of floats: compute a - b * (int) (a / b) instead"};
    } else if (opcode == op::kInvokedynamic) {
        out = {"a lambda, a method reference or string concatenation by invokedynamic", "is",
               "use a named or anonymous class, and compile with lejosc"};
    } else if (opcode == 200 || opcode == 201) {
        out = {"a method this long", "is", "split the method"};
    } else if (opcode > op::kLastOpcode) {
        out = {"an unknown instruction", "is", "the class file is damaged or from a newer compiler"};
    } else {
        return false;
    }
    return true;
}

}  // namespace vandu::lejos
