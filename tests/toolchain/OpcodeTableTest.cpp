// The opcode table that the engine and the link tool share, against the
// JDK's own disassembler: every instruction of the class library and of a
// program that uses the long forms must have javap's mnemonic and start
// where javap says.

#include "rcx/Opcodes.h"
#include "tests/toolchain/JavaWorkspace.h"
#include "tools/lejos/linker/Bytecode.h"
#include "tools/lejos/linker/ClassFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace vandu::lejos {
namespace {

namespace fs = std::filesystem;
using test::JavaWorkspace;
using test::ToolchainPaths;

using Listing = std::vector<std::pair<std::size_t, std::string>>;  // position, mnemonic

// "  12: invokevirtual #5 ...": the position and the mnemonic. A switch's
// cases ("  3: 28") and "default:" lines have no mnemonic after a position.
bool instructionLine(const std::string& line, std::size_t& pc, std::string& mnemonic) {
    std::size_t at = line.find_first_not_of(' ');
    const std::size_t digits = at == std::string::npos ? at : line.find_first_not_of("0123456789", at);
    if (digits == std::string::npos || digits == at || line.compare(digits, 2, ": ") != 0) return false;
    pc = std::stoul(line.substr(at, digits - at));
    at = line.find_first_not_of(' ', digits + 2);
    if (at == std::string::npos || line[at] < 'a' || line[at] > 'z') return false;
    const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_", at);
    mnemonic = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    return true;
}

// The instructions of each method with code, as javap -c -p lists them, in
// the order of the class file; one list of methods per class file, in the
// order given (javap runs once: it takes a while to start).
std::vector<std::vector<Listing>> javapListings(const std::vector<std::string>& classFiles) {
    std::vector<std::string> argv{(fs::path(VANDU_TEST_JAVAC).parent_path() / "javap").string(), "-c", "-p"};
    argv.insert(argv.end(), classFiles.begin(), classFiles.end());
    test::ProcessResult r = test::runProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::vector<Listing>> classes;
    for (const std::string& line : test::splitLines(r.out)) {
        std::size_t pc = 0;
        std::string mnemonic;
        if (!line.empty() && line[0] != ' ' && line.back() == '{') {
            classes.emplace_back();  // "public class java.lang.Object {"
        } else if (line.find_first_not_of(' ') != std::string::npos &&
                   line.substr(line.find_first_not_of(' ')) == "Code:") {
            if (!classes.empty()) classes.back().emplace_back();
        } else if (!classes.empty() && !classes.back().empty() && instructionLine(line, pc, mnemonic)) {
            classes.back().back().emplace_back(pc, mnemonic);
        }
    }
    return classes;
}

// The same listing from the shared table: javap names a wide instruction
// by the instruction it widens.
std::vector<Listing> tableListings(const ClassFile& cf) {
    std::vector<Listing> methods;
    for (const MethodInfo& m : cf.methods) {
        if (!m.hasCode) continue;
        Listing& listing = methods.emplace_back();
        for (std::size_t pc = 0; pc < m.code.size();) {
            const std::uint8_t opcode = m.code[pc];
            std::string name = mnemonicOf(opcode);
            if (opcode == WIDE && pc + 1 < m.code.size()) name = std::string(mnemonicOf(m.code[pc + 1])) + "_w";
            listing.emplace_back(pc, name);
            const std::size_t length = instructionLength(m.code, pc);
            if (length == 0) break;
            pc += length;
        }
    }
    return methods;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ClassFile parsed(const std::string& path) {
    ClassFile cf;
    std::string error;
    EXPECT_TRUE(parseClassFile(readFile(path), cf, error)) << path << ": " << error;
    return cf;
}

// A method with more than 256 locals (wide loads, stores and iinc), both
// switches, long and double arithmetic, an interface call, a lambda and a
// multi-dimensional array.
std::string longFormsSource() {
    std::string locals;
    for (int i = 0; i < 300; ++i) locals += "        int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    return "import java.util.function.IntSupplier;\n"
           "public class LongForms {\n"
           "    static int wide(int k) {\n" + locals +
           "        v299 += 1000;\n"
           "        v299++;\n"
           "        long w = v298 * 3L;\n"
           "        double d = w / 2.0;\n"
           "        return v299 + (int) d + (int) (w % 7);\n"
           "    }\n"
           "    static int table(int k) {\n"
           "        switch (k) { case 1: return 5; case 2: return 7; case 3: return 9; default: return 0; }\n"
           "    }\n"
           "    static int lookup(int k) {\n"
           "        switch (k) { case -100: return 5; case 2000: return 7; default: return 0; }\n"
           "    }\n"
           "    static int lambda() { IntSupplier s = () -> 3; return s.getAsInt(); }\n"
           "    static int[][] grid() { return new int[2][3]; }\n"
           "}\n";
}

TEST(OpcodeTable, NamesAndLengthsAreThoseOfTheJdksDisassembler) {
    JavaWorkspace ws;
    ws.write("LongForms.java", longFormsSource());
    test::ProcessResult compiled =
        test::runProcess({VANDU_TEST_JAVAC, "--release", "8", "-d", ws.folder(), ws.path("LongForms.java")});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;

    std::vector<std::string> files{ws.path("LongForms.class")};
    for (const auto& entry : fs::recursive_directory_iterator(ToolchainPaths::libraryClasses())) {
        if (entry.path().extension() == ".class") files.push_back(entry.path().string());
    }
    const std::vector<std::vector<Listing>> disassembled = javapListings(files);
    ASSERT_EQ(disassembled.size(), files.size());
    std::set<int> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ClassFile cf = parsed(files[i]);
        EXPECT_EQ(tableListings(cf), disassembled[i]) << files[i];
        for (const MethodInfo& m : cf.methods) {
            for (std::size_t pc = 0; pc < m.code.size() && instructionLength(m.code, pc) > 0;
                 pc += instructionLength(m.code, pc))
                seen.insert(m.code[pc]);
        }
    }
    // The instructions whose length their operands tell, and the longest
    // fixed ones, were among them.
    for (int opcode : {WIDE, TABLESWITCH, LOOKUPSWITCH, INVOKEDYNAMIC, INVOKEINTERFACE, MULTIANEWARRAY, LDC2_W})
        EXPECT_EQ(seen.count(opcode), 1u) << mnemonicOf(std::uint8_t(opcode));
}

// Numbers that are no opcode have no name and no length, so the link tool
// refuses them and the engine's padding stops a program.
TEST(OpcodeTable, NumbersBeyondTheInstructionSetAreNoOpcodes) {
    for (int number : {kLastOpcode + 1, 0xCA, 0xFE, 0xFF}) {
        EXPECT_FALSE(isOpcode(number)) << number;
        EXPECT_STREQ(mnemonicOf(std::uint8_t(number)), "") << number;
        EXPECT_EQ(lengthOf(std::uint8_t(number)), 0) << number;
        EXPECT_EQ(instructionLength({std::uint8_t(number), 0, 0, 0, 0, 0}, 0), 0u) << number;
    }
}

}  // namespace
}  // namespace vandu::lejos
