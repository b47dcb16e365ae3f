#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandu::lejos {

// JVM opcodes the linker treats specially.
namespace op {
constexpr std::uint8_t kNop = 0;
constexpr std::uint8_t kLcmp = 148;
constexpr std::uint8_t kFrem = 114;
constexpr std::uint8_t kDrem = 115;
constexpr std::uint8_t kIconst0 = 3;
constexpr std::uint8_t kLdc = 18;
constexpr std::uint8_t kLdcW = 19;
constexpr std::uint8_t kLdc2W = 20;
constexpr std::uint8_t kIinc = 132;
constexpr std::uint8_t kTableswitch = 170;
constexpr std::uint8_t kLookupswitch = 171;
constexpr std::uint8_t kGetstatic = 178;
constexpr std::uint8_t kPutstatic = 179;
constexpr std::uint8_t kGetfield = 180;
constexpr std::uint8_t kPutfield = 181;
constexpr std::uint8_t kInvokevirtual = 182;
constexpr std::uint8_t kInvokespecial = 183;
constexpr std::uint8_t kInvokestatic = 184;
constexpr std::uint8_t kInvokeinterface = 185;
constexpr std::uint8_t kInvokedynamic = 186;
constexpr std::uint8_t kNew = 187;
constexpr std::uint8_t kNewarray = 188;
constexpr std::uint8_t kAnewarray = 189;
constexpr std::uint8_t kCheckcast = 192;
constexpr std::uint8_t kInstanceof = 193;
constexpr std::uint8_t kWide = 196;
constexpr std::uint8_t kMultianewarray = 197;
constexpr std::uint8_t kLastOpcode = 201;  // jsr_w
}  // namespace op

// The JVM mnemonic of an opcode ("opcode 203" style text for unknown ones).
const char* mnemonic(std::uint8_t opcode);

// Length in bytes of the instruction at pc, or 0 when it is unknown or runs
// past the end of the code.
std::size_t instructionLength(const std::vector<std::uint8_t>& code, std::size_t pc);

// What the virtual machine cannot run, in the words of the Java source: the
// construct (`what`), the verb agreeing with it (`verb`, "is" or "are") and
// what to write instead (`hint`).
struct Refusal {
    const char* what = nullptr;
    const char* verb = "is";
    const char* hint = nullptr;
};

// True, with the refusal filled in, when the virtual machine cannot run the
// opcode (after the linker's rewrites). With `strict`, the instructions
// beyond the brick's original instruction set (switch, long arithmetic, %
// on float and double) are refused too.
bool refusal(std::uint8_t opcode, bool strict, Refusal& out);

inline std::uint16_t u2At(const std::vector<std::uint8_t>& code, std::size_t pc) {
    return static_cast<std::uint16_t>(code[pc] << 8 | code[pc + 1]);
}

}  // namespace vandu::lejos
