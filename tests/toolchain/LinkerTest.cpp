// The link tool's library on small programs compiled by the real javac
// through lejosc: layout, numbering, bytecode rewriting and rejections.

#include "rcx/ImageFormat.h"
#include "tests/toolchain/JavaWorkspace.h"
#include "tools/lejos/linker/Bytecode.h"
#include "tools/lejos/linker/ClassFile.h"
#include "tools/lejos/linker/Descriptor.h"
#include "tools/lejos/linker/Linker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace vandu::lejos {
namespace {

namespace img = vandu::image;
using test::JavaWorkspace;
using test::ToolchainPaths;

// Links small Java programs in this process and inspects the resulting tables, bytecode, messages
// and image bytes. A test first calls the fixture's compile, which writes the sources and runs
// lejosc; then link builds a LinkResult from the workspace and the class library, while classFile
// parses what javac produced. Many tests find an instruction in the class file and look at the
// same position in the linked method, which works because the linker keeps each instruction in its
// place and pads with nops. Refusals are checked by their text, with file, line and method. This
// helper turns lists of messages into text that can be searched or shown on failure.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty workspace and
// class names such as Plain can be used again in another test.
class LinkerTest : public ::testing::Test {
protected:
    // Compiles the sources (name -> text) in one javac run.
    void compile(const std::vector<std::pair<std::string, std::string>>& sources) {
        // The name given with a source becomes its file name, so it must match the public class
        // inside, or javac refuses the file.
        std::vector<std::string> files;
        for (const auto& [name, text] : sources) {
            ws.write(name + ".java", text);
            files.push_back(name + ".java");
        }
        test::ProcessResult r = ws.compile(files);
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // to link and fails there again, so the javac output shown here is the failure to read
        // first.
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }

    // Calls the linker's library directly instead of running emu-lejos, so that a test can look at
    // classes, methods and constants as well as at the finished image. Compile must have run
    // first, as the class files are looked for in the workspace folder and in the class library.
    LinkResult link(const std::string& entry, const LinkOptions& options = {}) {
        return linkProgram(ClassPath({ws.folder(), ToolchainPaths::libraryClasses()}), entry, options);
    }

    // Gives the class as javac wrote it, before linking, as the other side of the comparisons. A
    // parse error is recorded as a failure, but the object is returned all the same.
    ClassFile classFile(const std::string& name) {
        std::vector<std::uint8_t> bytes = ws.readBytes(name + ".class");
        ClassFile cf;
        std::string error;
        EXPECT_TRUE(parseClassFile(bytes, cf, error)) << error;
        return cf;
    }

    // Code position of the first instruction with this opcode in a method of the class file.
    static std::size_t findOpcode(const MethodInfo& m, std::uint8_t opcode) {
        // Moves from instruction to instruction, because an operand byte may happen to have the
        // value of the wanted opcode.
        for (std::size_t pc = 0; pc < m.code.size(); pc += instructionLength(m.code, pc)) {
            if (m.code[pc] == opcode) return pc;
            // A length of 0 would leave pc where it is and the loop would not end; the search then
            // gives up and reports SIZE_MAX, as for an opcode that is not there.
            if (instructionLength(m.code, pc) == 0) break;
        }
        return SIZE_MAX;
    }

    // Returns a reference into cf, so the caller has to keep the class file in a variable for as
    // long as it uses the method. The first method of that name wins, whatever its parameters are.
    static const MethodInfo& method(const ClassFile& cf, const std::string& name) {
        for (const MethodInfo& m : cf.methods) {
            if (m.name == name) return m;
        }
        // Static, so that the reference returned after a failure still points to a living object.
        static MethodInfo none;
        ADD_FAILURE() << "no method " << name;
        return none;
    }

    // Finds main by its fixed signature id, since linked methods are told apart by number. The
    // pointer leads into r and is valid only while r lives unchanged; null means the entry class
    // has no main, which callers check before using it.
    static const LinkedMethod* entryMain(const LinkResult& r) {
        for (const LinkedMethod& m : r.program.classes.at(r.program.entryClass).methods) {
            if (m.signatureId == img::kSigMain) return &m;
        }
        return nullptr;
    }

    JavaWorkspace ws;
};

// Looks at the numbers the engine relies on: class indices, object sizes, signature ids and field
// offsets. Worker extends Thread so that its own field has to be placed behind the fields of a
// class the engine knows.
TEST_F(LinkerTest, PlacesWellKnownClassesAndThreadFields) {
    compile({{"Worker", R"(
public class Worker extends Thread {
    int count;
    static int started;
    static { started = 0; }
    public void run() { count++; }
    public static void main(String[] args) throws InterruptedException {
        Worker w = new Worker();
        w.start();
        Thread.sleep(5);
        started = w.count + "abc".length();
    }
})"}});
    LinkResult r = link("Worker");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const auto& classes = r.program.classes;
    // The classes are picked below by their fixed indices, so the table must be long enough first.
    ASSERT_GT(classes.size(), 17u);
    // Thread objects keep the engine's record in bytes 4..30.
    EXPECT_GE(classes[img::kThreadClass].instanceWords, img::threadrec::kMinInstanceWords);
    EXPECT_EQ(classes[img::kStringClass].instanceWords, img::kStringMinInstanceWords);
    const LinkedClass& worker = classes[r.program.entryClass];
    EXPECT_EQ(worker.superclass, img::kThreadClass);
    // Sizes count 16-bit words: the int field count adds 4 bytes, which is 2 words. The static
    // field started takes no room in the object.
    EXPECT_EQ(worker.instanceWords, classes[img::kThreadClass].instanceWords + 2);
    EXPECT_TRUE(worker.flags & img::classrec::kFlagHasClinit);
    // run() is signature 1, main 0, the static initializer 3, Thread.sleep the sleep native.
    std::vector<int> ids;
    for (const LinkedMethod& m : worker.methods) ids.push_back(m.signatureId);
    EXPECT_NE(std::find(ids.begin(), ids.end(), img::kSigRun), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), img::kSigMain), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), img::kSigClinit), ids.end());
    bool sleepNative = false;
    // sleep takes a long, which fills two parameter words, and no receiver is counted because the
    // method is static. The flag shows that the engine runs it rather than bytecode.
    for (const LinkedMethod& m : classes[img::kThreadClass].methods) {
        if (m.signatureId == img::kNativeSleep) {
            sleepNative = (m.flags & img::methodrec::kFlagNative) && m.parameterWords == 2;
        }
    }
    EXPECT_TRUE(sleepNative);
    // The field count of the worker is written into the thread's first free bytes.
    ClassFile cf = classFile("Worker");
    const MethodInfo& run = method(cf, "run");
    // count++ in run() first reads the field, so the first getfield there is the access to count.
    std::size_t at = findOpcode(run, GETFIELD);
    ASSERT_NE(at, SIZE_MAX);
    for (const LinkedMethod& m : worker.methods) {
        // If no method matched, this loop would check nothing; the search for kSigRun in ids above
        // makes sure that run() is there.
        if (m.signatureId != img::kSigRun) continue;
        // The two operand bytes hold the type in the top 4 bits and the byte offset in the lower
        // 12. The instance size is in words, hence the doubling in the comparison: count starts
        // right where the Thread part ends.
        int offset = (m.code[at + 1] & 0x0F) << 8 | m.code[at + 2];
        EXPECT_EQ(m.code[at + 1] >> 4, img::kInt);
        EXPECT_EQ(offset, classes[img::kThreadClass].instanceWords * 2);
    }
}

// A field beyond the first 256 bytes of its object, and calls beyond the
// first 256 signatures, one with several argument words: the operands split
// a type or a count (4 bits) from an offset or a signature id (12 bits),
// high byte first.
TEST_F(LinkerTest, FieldAndVirtualCallOperandsKeepTheirTwelveBitPart) {
    // A class holds at most 255 methods: the calls go to two.
    std::string members, others, calls;
    // Seventy int fields push f69 past byte 255 of the object, and the 260 methods made below push
    // signature ids past 255, so both operands need more than their low byte.
    for (int i = 0; i < 70; ++i) members += "    int f" + std::to_string(i) + ";\n";
    for (int i = 0; i < 260; ++i) {
        const std::string name = (i < 200 ? "m" : "n") + std::to_string(i);
        (i < 200 ? members : others) += "    int " + name + "() { return " + std::to_string(i) + "; }\n";
        // Methods m0 to m199 belong to Wide and are called on w, n200 to n259 belong to Other and
        // are called on o.
        calls += std::string(i < 200 ? " w." : " o.") + name + "();";
    }
    compile({{"Wide", "public class Wide {\n" + members +
                          "    int sum(int a, long b) { return f69 + a + (int) b; }\n"
                          "    public static void main(String[] args) { Wide w = new Wide(); Other o = new Other(); "
                          "w.f69 = 5;" + calls + " w.sum(1, 2L); }\n}\n"
                          "class Other {\n" + others + "}\n"}});
    LinkResult r = link("Wide");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const LinkedMethod* linked = entryMain(r);
    ASSERT_NE(linked, nullptr);
    const ClassFile cf = classFile("Wide");
    const MethodInfo& original = method(cf, "main");

    std::size_t at = findOpcode(original, PUTFIELD);
    ASSERT_NE(at, SIZE_MAX);
    EXPECT_EQ(linked->code[at + 1] >> 4, img::kInt);
    // The fields start at byte 4 and take 4 bytes each, so f69 lies at 4 + 69 * 4 = 280, or 0x118:
    // the low half of the first operand byte is 1 and the second byte is 0x18.
    EXPECT_EQ((linked->code[at + 1] & 0x0F) << 8 | linked->code[at + 2], 4 + 69 * 4);

    // Each call names a method by its signature id, with the argument words
    // of that method (the receiver not counted).
    std::map<int, int> parameterWords;  // by signature id
    // Starts behind the well-known classes and takes methods that have code, giving a table from
    // signature id to parameter words to check the calls against.
    for (std::size_t c = img::kWellKnownClassCount; c < r.program.classes.size(); ++c) {
        for (const LinkedMethod& m : r.program.classes[c].methods) {
            if (!m.code.empty()) parameterWords[m.signatureId] = m.parameterWords;
        }
    }
    int highest = 0;
    // Walks the class file's code to find the calls and reads the linked code at the same pc. The
    // length test also stops the walk at an instruction whose length is not known.
    for (std::size_t pc = 0; pc < original.code.size() && instructionLength(original.code, pc) > 0;
         pc += instructionLength(original.code, pc)) {
        if (original.code[pc] != INVOKEVIRTUAL) continue;
        const int signature = (linked->code[pc + 1] & 0x0F) << 8 | linked->code[pc + 2];
        ASSERT_EQ(parameterWords.count(signature), 1u) << signature;
        // parameterWords counts the receiver and the operand does not, hence the 1 taken off. For
        // sum(int, long) that is 1 + 2 = 3 argument words out of 4.
        EXPECT_EQ(linked->code[pc + 1] >> 4, parameterWords[signature] - 1) << signature;
        highest = std::max(highest, signature);
    }
    // Makes sure the test did reach an id that needs the upper 4 bits; with smaller ids the checks
    // above would pass without testing them.
    EXPECT_GT(highest, 255);
}

// The switch tables are aligned from the image's start, so a method with a
// switch starts its code on four bytes; the features byte tells the engine
// the image computes longs as a JVM does. A strict link writes the same
// image without the feature: nothing else differs.
TEST_F(LinkerTest, SwitchCodeIsAlignedAndStrictImagesCarryNoFeature) {
    // The neighbouring cases in pick make javac write a tableswitch, the far-apart ones in sparse
    // a lookupswitch, so both forms are linked. Plain has no switch and computes with int alone,
    // which is why a strict link accepts it too.
    compile({{"Gears", R"(public class Gears {
    static int pick(int k) {
        switch (k) { case 1: return 5; case 2: return 7; case 3: return 1; default: return 0; }
    }
    static int sparse(int k) {
        switch (k) { case 1: return 5; case 1000: return 7; default: return 0; }
    }
    static char c;
    static int plain(int k) { return k + 1; }
    public static void main(String[] args) {
        c = 'x';
        pick(plain(sparse(args.length)));
    }
})"},
             {"Plain", R"(public class Plain {
    public static void main(String[] args) {
        int k = args.length;
        long t = System.currentTimeMillis();
        k = k * 3 + (int) t;
    }
})"}});
    LinkResult r = link("Gears");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    EXPECT_EQ(r.image[img::header::kFeatures], img::header::kFeatureJvmLongs);
    // Numbers in the image's records are stored low byte first, unlike the operands in the
    // bytecode, which are high byte first.
    auto u16 = [&](std::size_t at) { return std::size_t(r.image[at] | r.image[at + 1] << 8); };
    int aligned = 0;
    for (std::size_t c = 0; c < r.program.classes.size(); ++c) {
        // Follows the image as it is stored: class records come right after the header, each
        // points to its method table, and each method record there holds the offset of its code.
        // This checks the written bytes and not only the linker's own tables.
        const std::size_t record = img::header::kSize + c * img::classrec::kSize;
        const std::size_t table = u16(record + img::classrec::kMethodTableOffset);
        for (std::size_t m = 0; m < r.program.classes[c].methods.size(); ++m) {
            if (!r.program.classes[c].methods[m].alignCode) continue;
            ++aligned;
            EXPECT_EQ(u16(table + m * img::methodrec::kSize + img::methodrec::kCodeOffset) % 4, 0u) << c << " " << m;
        }
    }
    // Without this count the loop would pass if no method were marked for alignment at all.
    EXPECT_GE(aligned, 2);  // pick and sparse; the class library may add more

    LinkOptions strict;
    strict.strict = true;
    LinkResult plain = link("Plain");
    LinkResult original = link("Plain", strict);
    ASSERT_TRUE(plain.ok) << joined(plain.errors);
    ASSERT_TRUE(original.ok) << joined(original.errors);
    EXPECT_EQ(original.image[img::header::kFeatures], 0);
    // Equal sizes are required first, since the loop below reads both images with the same index.
    ASSERT_EQ(plain.image.size(), original.image.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < plain.image.size(); ++i) {
        if (plain.image[i] != original.image[i]) differing.push_back(i);
    }
    // The list must hold the features byte and nothing else, so a strict link may not move or
    // change any other part of the image.
    EXPECT_EQ(differing, std::vector<std::size_t>{std::size_t(img::header::kFeatures)});
}

// main holds one example of each instruction the linker has to replace. The checks compare the
// class file with the linked code at equal positions.
TEST_F(LinkerTest, RewritesInstructionsTheMachineLacksWithoutMovingCode) {
    compile({{"Rewrites", R"(
public class Rewrites {
    interface Shape { int area(); }
    static class Square implements Shape { public int area() { return 4; } }
    static String unused() {
        return "a0" + "a1" + "a2";
    }
    public static void main(String[] args) {
        Shape s = new Square();
        int x = s.area();
        String[] names = new String[3];
        int big = 0;
        big += 200;
        big -= 250;
        int[][] grid = new int[2][3];
        Object o = names;
        String[] again = (String[]) o;
        try {
            x = x / big;
        } finally {
            x++;
        }
    }
})"}});
    LinkResult r = link("Rewrites");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const LinkedMethod* linked = entryMain(r);
    ASSERT_NE(linked, nullptr);
    const ClassFile cf = classFile("Rewrites");
    const MethodInfo& original = method(cf, "main");
    // Jumps, handler ranges and the line table refer to code positions, so a replacement must fill
    // exactly the bytes of what it replaces. This also allows positions from the class file to be
    // used on the linked code below.
    ASSERT_EQ(linked->code.size(), original.code.size());

    std::size_t at = findOpcode(original, INVOKEINTERFACE);
    ASSERT_NE(at, SIZE_MAX);
    // invokeinterface is 5 bytes long and invokevirtual 3, so two nops make up the difference.
    EXPECT_EQ(linked->code[at], INVOKEVIRTUAL);
    EXPECT_EQ(linked->code[at + 1] >> 4, 0);  // no argument words
    EXPECT_EQ(linked->code[at + 3], NOP);
    EXPECT_EQ(linked->code[at + 4], NOP);

    at = findOpcode(original, ANEWARRAY);
    ASSERT_NE(at, SIZE_MAX);
    // anewarray has a two-byte class index, newarray a one-byte type code. The code for a
    // reference takes its place, the class of the elements is dropped and the spare byte becomes a
    // nop.
    EXPECT_EQ(linked->code[at], NEWARRAY);
    EXPECT_EQ(linked->code[at + 1], img::kReference);
    EXPECT_EQ(linked->code[at + 2], NOP);

    // wide iinc 200 and -250 become two iincs each, the halves adding up.
    std::vector<int> wideSums;
    // A wide iinc is 6 bytes long, just room for two plain ones of 3 bytes. A plain iinc adds a
    // signed byte, -128 to 127, so neither 200 nor -250 fits into one. Both halves must name the
    // same local variable.
    for (std::size_t pc = 0; pc < original.code.size(); pc += instructionLength(original.code, pc)) {
        if (original.code[pc] != WIDE) continue;
        EXPECT_EQ(linked->code[pc], IINC);
        EXPECT_EQ(linked->code[pc + 3], IINC);
        EXPECT_EQ(linked->code[pc + 1], linked->code[pc + 4]);
        // The casts restore the sign of each half before adding; as unsigned bytes, the halves of
        // -250 would give a positive sum.
        wideSums.push_back(static_cast<std::int8_t>(linked->code[pc + 2]) + static_cast<std::int8_t>(linked->code[pc + 5]));
    }
    EXPECT_EQ(wideSums, (std::vector<int>{200, -250}));

    at = findOpcode(original, MULTIANEWARRAY);
    ASSERT_NE(at, SIZE_MAX);
    EXPECT_EQ(linked->code[at + 1], img::kInt);  // innermost element type
    EXPECT_EQ(linked->code[at + 2], 2);          // dimensions of the type
    EXPECT_EQ(linked->code[at + 3], 2);          // dimensions given

    // A checkcast to an array type cannot be checked and becomes nops.
    at = findOpcode(original, CHECKCAST);
    ASSERT_NE(at, SIZE_MAX);
    EXPECT_EQ(linked->code[at], NOP);
    EXPECT_EQ(linked->code[at + 2], NOP);

    // finally: the catch-all handler catches every object (class 0); the
    // covered positions are those after the opcode of each covered instruction.
    ASSERT_FALSE(linked->handlers.empty());
    ASSERT_EQ(linked->handlers.size(), original.exceptions.size());
    for (std::size_t i = 0; i < linked->handlers.size(); ++i) {
        // Take a class file range from 10 up to but not including 14. An opcode at 10 gives
        // position 11, one at 13 gives 14, and one at 14, no longer covered, gives 15. The covered
        // positions are thus 11 to 14: the start moves by one and the end keeps its number.
        EXPECT_EQ(linked->handlers[i].startPc, original.exceptions[i].startPc + 1);
        EXPECT_EQ(linked->handlers[i].endPc, original.exceptions[i].endPc);
        EXPECT_EQ(linked->handlers[i].handlerPc, original.exceptions[i].handlerPc);
        EXPECT_EQ(linked->handlers[i].catchClass, img::kRootClass);
    }
}

TEST_F(LinkerTest, LdcWBecomesLdcWhenFewConstantsAreLinked) {
    // Many constants in the class file push the used one past index 255, so
    // javac emits ldc_w; only the reachable ones reach the image.
    std::string unused = "    static void unused() {\n";
    // 300 different values make 300 entries in the class file's constant pool, and they come ahead
    // of the constant of main, which is declared later. Values this large do not fit sipush, so
    // each has to be a constant.
    for (int i = 0; i < 300; ++i) unused += "        Integer.valueOf(" + std::to_string(100000 + i) + ");\n";
    unused += "    }\n";
    compile({{"ManyConstants", "public class ManyConstants {\n" + unused +
                                   "    public static void main(String[] args) { int x = 99999; x++; }\n}\n"}});
    const ClassFile cf = classFile("ManyConstants");
    const MethodInfo& original = method(cf, "main");
    std::size_t at = findOpcode(original, LDC_W);
    // Checks the test's own premise: if javac placed the constant below index 256, it would write
    // a plain ldc and there would be nothing to rewrite.
    ASSERT_NE(at, SIZE_MAX) << "javac did not emit ldc_w";
    LinkResult r = link("ManyConstants");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const LinkedMethod* linked = entryMain(r);
    ASSERT_NE(linked, nullptr);
    // ldc_w takes 3 bytes and ldc 2, so a nop fills the third. The new operand is an index into
    // the image's constants, not into those of the class file.
    EXPECT_EQ(linked->code[at], LDC);
    EXPECT_EQ(linked->code[at + 2], NOP);
    const LinkedConstant& k = r.program.constants.at(linked->code[at + 1]);
    EXPECT_EQ(k.type, img::kConstantInt);
    // 99999 is 0x0001869F, stored high byte first.
    EXPECT_EQ(k.value, (std::vector<std::uint8_t>{0x00, 0x01, 0x86, 0x9F}));
}

TEST_F(LinkerTest, AssertStatementsLinkAsDisabled) {
    compile({{"Checked", R"(
public class Checked {
    public static void main(String[] args) {
        assert args == null : "never checked";
    }
})"}});
    // For a class with an assert, javac adds a static initializer that asks Checked.class for
    // desiredAssertionStatus() and stores the opposite in a static field. A class literal is
    // refused elsewhere, so this pattern has to be recognised for the program to link.
    LinkResult r = link("Checked");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const ClassFile cf = classFile("Checked");
    const MethodInfo& clinit = method(cf, "<clinit>");
    ASSERT_EQ(clinit.code[0], LDC);  // Checked.class
    const LinkedMethod* linked = nullptr;
    for (const LinkedMethod& m : r.program.classes[r.program.entryClass].methods) {
        if (m.signatureId == img::kSigClinit) linked = &m;
    }
    ASSERT_NE(linked, nullptr);
    // desiredAssertionStatus() answers false: iconst_0 in place of the class constant and the call.
    EXPECT_EQ(std::vector<std::uint8_t>(linked->code.begin(), linked->code.begin() + 5),
              (std::vector<std::uint8_t>{ICONST_0, NOP, NOP, NOP, NOP}));
    // The branches on the answer stay as they were (only the putstatic at the end is rewritten).
    ASSERT_EQ(linked->code.size(), clinit.code.size());
    // The 5 bytes left out at the front were checked above; the 4 left out at the end are the
    // putstatic, 3 bytes with a rewritten operand, and the return.
    EXPECT_EQ(std::vector<std::uint8_t>(linked->code.begin() + 5, linked->code.end() - 4),
              std::vector<std::uint8_t>(clinit.code.begin() + 5, clinit.code.end() - 4));
}

TEST_F(LinkerTest, ConstantsAreStoredInTheMachinesForms) {
    compile({{"Constants", R"(
public class Constants {
    static long l;
    static double d;
    static float f;
    static String s;
    public static void main(String[] args) {
        l = 0x123456789AL;
        d = 2.5;
        f = 1.5f;
        s = "h\u00e9!";
    }
})"}});
    LinkResult r = link("Constants");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    // Looks for a constant with this type and exactly these bytes, wherever it stands in the
    // table, so the test does not depend on the order of the constants.
    auto has = [&](int type, std::vector<std::uint8_t> value) {
        for (const LinkedConstant& k : r.program.constants) {
            if (k.type == type && k.value == value) return true;
        }
        return false;
    };
    // 0x123456789A needs five bytes; the three in front are zero, with the high byte first.
    EXPECT_TRUE(has(img::kLong, {0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}));
    // A double lives as a float in its second word.
    EXPECT_TRUE(has(img::kDouble, {0, 0, 0, 0, 0x40, 0x20, 0x00, 0x00}));
    EXPECT_TRUE(has(img::kConstantFloat, {0x3F, 0xC0, 0x00, 0x00}));
    // The character U+00E9 is stored as the single byte 0xE9, not as the two bytes it has in the
    // class file's UTF-8.
    EXPECT_TRUE(has(img::kConstantString, {'h', 0xE9, '!'}));
    // Static fields: 8-byte values take 8 bytes, offsets stay inside the area.
    std::vector<int> types;
    for (const LinkedStatic& s : r.program.statics) {
        types.push_back(s.typeCode);
        // Adding the size to the offset tests the field's last byte as well: an 8-byte value that
        // starts inside the area but runs over its end would fail.
        EXPECT_LE(s.offset + img::typeSize(s.typeCode), r.program.staticBytes);
    }
    for (int t : {img::kLong, img::kDouble, img::kFloat, img::kReference}) {
        EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << t;
    }
}

// Each case is a class whose main holds one construct the machine cannot run,
// or (strictOnly) one beyond the brick's original instruction set, which
// links unless the link is strict.
struct RejectCase {
    // Used as class and file name, so it also appears at the start of the expected message.
    const char* name;
    const char* body;
    const char* message;  // expected in the error, after "Name.java:LINE: in main: "
    bool strictOnly = false;
};

// Messages are matched as a part of the error, so an entry may give just the telling beginning.
// WideIinc shows the limit of the iinc rewriting: two signed bytes reach at most 127 + 127 = 254,
// and 1000 is beyond that.
const RejectCase kRejectCases[] = {
    {"Switch", "int k = args.length; switch (k) { case 1: k = 5; break; case 2: k = 7; break; case 3: k = 1; break; case 4: k = 9; break; }",
     "a switch statement is not supported (the original instruction set has no switch: use if and else instead)",
     true},
    {"Sparse", "int k = args.length; switch (k) { case 1: k = 5; break; case 1000: k = 7; break; }",
     "a switch statement is not supported", true},
    {"LongMath", "long a = args.length; a = a * 3;",
     "arithmetic, shifts and comparisons on long are not supported (the original instruction set has no 64-bit "
     "arithmetic: compute with int, e.g. (int) System.currentTimeMillis())",
     true},
    {"LongCompare", "long a = args.length; if (a > 2) a = 1;", "comparisons on long are not supported", true},
    {"FloatRem", "float a = args.length; a = a % 2.0f;", "% on float or double is not supported", true},
    {"DoubleRem", "double a = args.length; a = a % 2.0;", "% on float or double is not supported", true},
    {"Lambda", "Runnable r = () -> {}; r.run();",
     "a lambda, a method reference or string concatenation by invokedynamic is not supported"},
    {"ClassLiteral", "Object c = String.class;", "a class literal (Foo.class) is not supported"},
    {"WideIinc", "int k = args.length; k += 1000;", "adding more than 254 to a local variable at once, is not supported"},
    {"ArrayInstanceof", "Object o = args; boolean b = o instanceof int[];",
     "instanceof with an array type is not supported"},
    {"WideChar", "String s = \"\\u0100\";",
     "string constant with a character above 255 is not supported (the brick keeps 8-bit characters"},
    {"ArrayClone", "int[] a = new int[2]; int[] b = a.clone();", "clone of an array is not supported"},
    {"Missing", "Nowhere.call();", "class Nowhere not found"},
};

// Links every case twice, strict and plain. The strict link must refuse all of them, the plain one
// only those that are not marked strictOnly.
TEST_F(LinkerTest, RejectsWhatTheMachineCannotRunWithFileLineAndMethod) {
    std::vector<std::pair<std::string, std::string>> sources;
    for (const RejectCase& c : kRejectCases) {
        std::string source = std::string("public class ") + c.name +
                             " {\n    public static void main(String[] args) {\n        " + c.body + "\n    }\n}\n";
        // javac needs Nowhere in order to compile the call. Its class file is deleted after
        // compiling and before linking, so the linker is the first to miss it.
        if (std::string(c.name) == "Missing") source += "class Nowhere { static void call() {} }\n";
        sources.emplace_back(c.name, source);
    }
    compile(sources);
    std::remove(ws.path("Nowhere.class").c_str());
    for (const RejectCase& c : kRejectCases) {
        SCOPED_TRACE(c.name);
        LinkOptions strict;
        strict.strict = true;
        LinkResult r = link(c.name, strict);
        EXPECT_FALSE(r.ok);
        // A refused program must not leave a partial image behind for a caller to write out.
        EXPECT_TRUE(r.image.empty());
        ASSERT_FALSE(r.errors.empty());
        std::string prefix = std::string(c.name) + ".java:3: in main: ";
        EXPECT_EQ(r.errors[0].rfind(prefix, 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
        LinkResult plain = link(c.name);
        // One comparison covers both kinds: a strictOnly case must link here, any other must fail.
        EXPECT_EQ(plain.ok, c.strictOnly) << joined(plain.errors);
        if (!c.strictOnly) {
            // What the machine cannot run in either mode must be reported in the same words,
            // whether or not the link is strict.
            EXPECT_EQ(plain.errors, r.errors);
        }
    }
}

// Methods are named as the source names them: the file's own class by the
// method alone, nested and anonymous classes by their source names.
TEST_F(LinkerTest, NamesTheMethodAsTheSourceDoes) {
    // A class literal, which the linker refuses, stands in for a mistake in four different places.
    // All four are expected from a single link, so the linker has to go on after the first error.
    compile({{"Places", R"(public class Places {
    static class Inner {
        Inner() { Object c = String.class; }
        static { Object c = Integer.class; }
        void work() { Object c = Long.class; }
    }
    public static void main(String[] args) {
        new Inner().work();
        Runnable r = new Runnable() { public void run() { Object c = Short.class; } };
        r.run();
    }
})"}});
    LinkResult r = link("Places");
    ASSERT_FALSE(r.ok);
    const std::string all = joined(r.errors);
    // The binary names Places$Inner and Places$1 must appear with dots, and <init> and <clinit> in
    // words.
    for (const char* where : {"Places.java:3: in the constructor of Places.Inner: ",
                              "Places.java:4: in the static initializer of Places.Inner: ",
                              "Places.java:5: in Places.Inner.work: ", "Places.java:9: in Places.1.run: "}) {
        EXPECT_NE(all.find(where), std::string::npos) << where << "\n" << all;
    }
}

TEST_F(LinkerTest, RejectsDefaultMethodsAndTooLongStrings) {
    // Plain leaves greet() to the interface, so the call could only run the body in Greeter.
    // LongText holds a literal of 300 characters against a limit of 255.
    compile({{"Defaults", R"(
public class Defaults {
    interface Greeter { default int greet() { return 1; } }
    static class Plain implements Greeter {}
    public static void main(String[] args) {
        Greeter g = new Plain();
        g.greet();
    }
})"},
             {"LongText", "public class LongText {\n    public static void main(String[] args) {\n        String s = \"" +
                              std::string(300, 'x') + "\";\n    }\n}\n"}});
    LinkResult r = link("Defaults");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("default methods are not supported"), std::string::npos) << joined(r.errors);
    r = link("LongText");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("string constant of 300 characters is too long (at most 255 on the brick"), std::string::npos)
        << joined(r.errors);
}

TEST_F(LinkerTest, WarnsAboutSynchronizedMethodsCalledDirectly) {
    compile({{"Locks", R"(
public class Locks {
    static int n;
    static synchronized void bump() { n++; }
    private synchronized void own() { n--; }
    synchronized void shared() { n += 2; }
    public static void main(String[] args) {
        bump();
        Locks l = new Locks();
        l.own();
        l.shared();
    }
})"}});
    // Warnings do not stop the link, so the result is ok and the list is filled. The exact
    // comparison also shows that shared(), neither static nor private, gets no warning.
    LinkResult r = link("Locks");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{
                  "Locks.java:4: in bump: warning: synchronized has no effect on a static method on the brick "
                  "(use a synchronized block)",
                  "Locks.java:5: in own: warning: synchronized has no effect on a private method on the brick "
                  "(use a synchronized block)"}));
    // The class library itself uses blocks where it needs a lock.
    compile({{"Quiet", "public class Quiet { public static void main(String[] a) { josx.platform.rcx.Serial.isPacketAvailable(); "
                       "josx.platform.rcx.Sensor.S1.addSensorListener(null); new josx.util.Timer(1, null).start(); } }"}});
    // Quiet calls into the serial port, a sensor and a timer, so that library code is linked as
    // well; a warning about code the user did not write would show up here.
    r = link("Quiet");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
}

// A strict link of a program that prints a long: the class library needs
// 64-bit arithmetic for it, and the error names the program's own call.
TEST_F(LinkerTest, StrictRefusalsInsideTheClassLibraryNameTheProgramsCall) {
    compile({{"Clock", "public class Clock {\n    public static void main(String[] args) {\n"
                       "        System.out.println(System.currentTimeMillis());\n"
                       "        System.out.println((int) System.currentTimeMillis());\n    }\n}\n"}});
    LinkOptions strict;
    strict.strict = true;
    LinkResult r = link("Clock", strict);
    ASSERT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u) << joined(r.errors);
    EXPECT_EQ(r.errors[0].rfind("Clock.java:3: in main: this call needs arithmetic, shifts and comparisons on long, "
                                "which are not supported (",
                                0),
              0u)
        << r.errors[0];
    // After the reason the message also says where in the class library the arithmetic is, here
    // somewhere in java.lang.
    EXPECT_NE(r.errors[0].find("), inside java.lang."), std::string::npos) << r.errors[0];
    // Without the strict option the same program links, so the refusal comes from the instruction
    // set chosen and not from the call itself.
    EXPECT_TRUE(link("Clock").ok);
}

// The brick has no garbage collector: what a loop makes on every round is
// named at link time; what is made once, or thrown, is not.
TEST_F(LinkerTest, WarnsAboutObjectsMadeOnEveryRoundOfALoop) {
    // Thrown creates its exception inside the loop, but the throw leaves the loop, so it is made
    // at most once. Once makes its array before the loop and then just fills it.
    struct Case {
        const char* name;
        const char* body;
        const char* warning;  // expected after "Name.java:4: in main: warning: ", or empty for none
    };
    const Case cases[] = {
        {"Concat", "for (int i = 0; i < 3; i++) {\n            String s = \"n\" + i;\n        }",
         "this makes a new string on every round of the loop; the brick has 16 KB of memory and no garbage "
         "collector (make it once, before the loop, and reuse one StringBuffer for the text)"},
        {"Arrays", "int[] a = null;\n        while (a == null || a.length < 3) {\n            a = new int[a == null ? 1 : 3];\n        }",
         "this makes a new object on every round of the loop"},
        {"Objects", "Object o = null;\n        do {\n            o = new Object();\n        } while (args == null);",
         "this makes a new object on every round of the loop"},
        {"Thrown", "for (int i = 0; i < 3; i++) {\n            if (i > 5) throw new IllegalStateException();\n        }", ""},
        {"Once", "int[] a = new int[3];\n        for (int i = 0; i < 3; i++) {\n            a[i] = i;\n        }", ""},
    };
    std::vector<std::pair<std::string, std::string>> sources;
    for (const Case& c : cases) {
        sources.emplace_back(c.name, std::string("public class ") + c.name +
                                         " {\n    public static void main(String[] args) {\n        " + c.body +
                                         "\n    }\n}\n");
    }
    compile(sources);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkResult r = link(c.name);
        ASSERT_TRUE(r.ok) << joined(r.errors);
        // An empty text means that the link must give no warning whatever, so the class library's
        // own loops have to stay quiet too.
        if (std::string(c.warning).empty()) {
            EXPECT_TRUE(r.warnings.empty()) << joined(r.warnings);
            continue;
        }
        ASSERT_EQ(r.warnings.size(), 1u) << joined(r.warnings);
        const std::string prefix = std::string(c.name) + ".java:";
        EXPECT_EQ(r.warnings[0].rfind(prefix, 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find(": in main: warning: " + std::string(c.warning)), std::string::npos) << r.warnings[0];
    }
}

TEST_F(LinkerTest, ReportsProgramsBeyondTheFormatsLimits) {
    // 260 classes, each used by main: more than the 256 class indices.
    std::string many = "public class ManyClasses {\n    public static void main(String[] args) {\n";
    std::vector<std::pair<std::string, std::string>> sources;
    // Every class is created in main, because a class that nothing reaches would not need an
    // index.
    for (int i = 0; i < 260; ++i) {
        many += "        new K" + std::to_string(i) + "();\n";
        sources.emplace_back("K" + std::to_string(i), "class K" + std::to_string(i) + " {}\n");
    }
    many += "    }\n}\n";
    sources.emplace_back("ManyClasses", many);
    // Methods of about 5.6 KB of code each, all called: more than 64 KB of image.
    std::string big = "public class BigProgram {\n";
    // 14 methods of 800 statements make 11200 statements. At 7 bytes or more for each that is at
    // least 78400 bytes of code, above the 65536 an image can have. The code is spread over
    // several methods since a Java method must itself stay below 64 KB.
    for (int m = 0; m < 14; ++m) {
        big += "    static int m" + std::to_string(m) + "(int x) {\n";
        for (int i = 0; i < 800; ++i) big += "        x = x * 31 + " + std::to_string(i % 100) + ";\n";
        big += "        return x;\n    }\n";
    }
    big += "    public static void main(String[] args) {\n        int x = 0;\n";
    // Calls all 14 methods, so that none can be left out of the image as unreachable.
    for (int m = 0; m < 14; ++m) big += "        x = m" + std::to_string(m) + "(x);\n";
    big += "    }\n}\n";
    sources.emplace_back("BigProgram", big);
    compile(sources);

    LinkResult r = link("ManyClasses");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("more than a program image holds (256)"), std::string::npos) << joined(r.errors);
    r = link("BigProgram");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("too large for a program image"), std::string::npos) << joined(r.errors);
}

// The class library has every class the engine knows by index, so none
// becomes a placeholder: the exceptions the engine throws are the ones a
// program catches, and they are throwables.
TEST_F(LinkerTest, EveryWellKnownClassComesFromTheClassLibrary) {
    compile({{"Plain", "public class Plain { public static void main(String[] args) { int x = 1; } }\n"}});
    LinkResult r = link("Plain");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    // Both the names and the superclasses are read below by index, up to the last well-known
    // class.
    ASSERT_GT(r.debugMap.classes.size(), std::size_t(img::kLastWellKnownClass));
    for (int i = 0; i <= img::kLastWellKnownClass; ++i) {
        const DebugMap::Class& named = r.debugMap.classes[std::size_t(i)];
        EXPECT_EQ(named.name, dotted(img::kWellKnownClassNames[i])) << i;
        // A placeholder has no class file behind it and so no source file name, which is how one
        // would be noticed here.
        EXPECT_FALSE(named.sourceFile.empty()) << named.name << " is a placeholder";
        // From kThrowableClass on, the well-known classes are expected to be throwables; those
        // before it are checked for name and source only.
        if (i < img::kThrowableClass) continue;
        int c = i;
        // Climbs from superclass to superclass until it meets Throwable or the root. The limit of
        // 256 steps, as many as an image can hold classes, ends the climb if the links ever formed
        // a circle.
        for (int steps = 0; c != img::kThrowableClass && c != img::kRootClass && steps < 256; ++steps)
            c = r.program.classes.at(std::size_t(c)).superclass;
        EXPECT_EQ(c, img::kThrowableClass) << named.name << " is no throwable";
    }
}

TEST_F(LinkerTest, MissingWellKnownClassesGetPlaceholdersExceptTheEssentialOnes) {
    compile({{"Plain", "public class Plain { public static void main(String[] args) { int x = 1; } }\n"}});
    // A class library without the silent thread-death class.
    std::filesystem::copy(ToolchainPaths::libraryClasses(), ws.path("lib"), std::filesystem::copy_options::recursive);
    // Removed from a copy of the library in the workspace, as the built one is shared with the
    // other tests.
    std::filesystem::remove(ws.path("lib/java/lang/ThreadDeath.class"));
    // Calls linkProgram itself, because the fixture's link would search the complete class
    // library.
    LinkResult r = linkProgram(ClassPath({ws.folder(), ws.path("lib")}), "Plain");
    ASSERT_TRUE(r.ok) << joined(r.errors);
    const LinkedClass& placeholder = r.program.classes.at(img::kThreadDeath);
    EXPECT_EQ(placeholder.superclass, img::kRootClass);
    // 2 words are 4 bytes, the part that comes before the first field, so a placeholder has no
    // fields of its own.
    EXPECT_EQ(placeholder.instanceWords, 2);
    EXPECT_TRUE(placeholder.methods.empty());

    // The engine cannot do without String, so for this class the linker reports an error instead
    // of making a placeholder.
    std::filesystem::remove(ws.path("lib/java/lang/String.class"));
    r = linkProgram(ClassPath({ws.folder(), ws.path("lib")}), "Plain");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("java.lang.String not found"), std::string::npos) << joined(r.errors);
}

// Helper.class is replaced by one bad thing after another while Broken.class stays good, so each
// error must come from reading Helper and has to name that file.
TEST_F(LinkerTest, BrokenClassFilesAreReportedNotTrusted) {
    compile({{"Broken", "public class Broken {\n    public static void main(String[] args) { Helper.go(); }\n}\n"
                        "class Helper { static void go() {} }\n"}});
    std::vector<std::uint8_t> helper = ws.readBytes("Helper.class");
    // Makes sure that half the file is still well past the magic number, so that the cut version
    // fails as truncated and not as something that is no class file.
    ASSERT_GT(helper.size(), 100u);

    ws.write("Helper.class", "this is not a class file");
    LinkResult r = link("Broken");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("Helper.class: not a class file (bad magic number)"), std::string::npos)
        << joined(r.errors);

    helper.resize(helper.size() / 2);
    ws.writeBytes("Helper.class", helper);
    r = link("Broken");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("Helper.class: truncated"), std::string::npos) << joined(r.errors);

    // A FIFO is refused at once instead of waited on; a folder likewise.
    std::filesystem::remove(ws.path("Helper.class"));
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here; a linker that just opened the file would hang the test. The regular file is
    // removed first because mkfifo fails on a name that exists.
    ASSERT_EQ(::mkfifo(ws.path("Helper.class").c_str(), 0600), 0);
    r = link("Broken");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("Helper.class is not a regular file"), std::string::npos) << joined(r.errors);
    std::filesystem::remove(ws.path("Helper.class"));
    std::filesystem::create_directory(ws.path("Helper.class"));
    r = link("Broken");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(joined(r.errors).find("Helper.class is not a regular file"), std::string::npos) << joined(r.errors);

    r = link("NoSuchEntry");
    ASSERT_FALSE(r.ok);
    // The whole message is compared: nothing in the program refers to the entry class, so there is
    // no file, line or method to put in front.
    EXPECT_EQ(r.errors.at(0), "class NoSuchEntry not found");
}

}  // namespace
}  // namespace vandu::lejos
