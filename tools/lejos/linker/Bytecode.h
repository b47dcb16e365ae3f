#pragma once

#include "rcx/Opcodes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandu::lejos {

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
