// lejosc and emu-lejos as the editor runs them: command lines, environment,
// messages, exit codes, and no half-written images.

#include "tests/toolchain/JavaWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace vandu::test {
namespace {

namespace fs = std::filesystem;

const char* const kProgram = R"(
public class Blink {
    public static void main(String[] args) {
        josx.platform.rcx.LCD.showNumber(7);
    }
}
)";

// Calls lejosc directly so that the argument order is spelled out here. Both the source path and
// the -d folder contain a space, so splitting an argument at spaces on the way to javac would
// break the compile.
TEST(LejoscTest, CompilesTheEditorsCommandLineWithSpacesInPaths) {
    JavaWorkspace ws;
    ws.write("my programs/Blink.java", kProgram);
    ProcessResult r = runProcess({ToolchainPaths::lejosc(), "-target", "1.1", ws.path("my programs/Blink.java"), "-d",
                                  ws.path("my programs")});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Exit code 0 is not enough: a mere warning on stderr fails the test too.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(ws.exists("my programs/Blink.class"));
}

TEST(LejoscTest, CompilesAgainstItsOwnLibraryNotTheJdk) {
    JavaWorkspace ws;
    // java.util.ArrayList exists in the JDK but not on the brick.
    ws.write("UsesJdk.java", "public class UsesJdk { java.util.ArrayList<String> list; }\n");
    // The compile must fail because ArrayList cannot be resolved. The source is a single line,
    // hence the 1 in the expected position.
    ProcessResult r = ws.compile({"UsesJdk.java"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("UsesJdk.java:1: error: cannot find symbol"), std::string::npos) << r.err;
}

// Puts a recording script in place of javac and compares the arguments it received with the
// expected list, then tries the two other forms JAVAC can take.
TEST(LejoscTest, RunsTheJavacNamedByJavac) {
    JavaWorkspace ws;
    ws.write("Blink.java", kProgram);
    // A javac that notes its arguments, then runs the real one.
    ws.write("javac-wrapper", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\nexec " +
                                  std::string(VANDU_TEST_JAVAC) + " \"$@\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(ws.path("javac-wrapper").c_str(), 0755);
    ProcessResult r = runProcess({ToolchainPaths::lejosc(), "-target", "1.1", ws.path("Blink.java"), "-d", ws.folder()},
                                 ws.folder(), {{"JAVAC", ws.path("javac-wrapper")}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::uint8_t> noted = ws.readBytes("args.txt");
    std::vector<std::string> args = splitLines(std::string(noted.begin(), noted.end()));
    // The -target 1.1 given to lejosc must not reach javac: it is replaced by source and target 8,
    // and the boot class path points at the library classes. The source path and -d follow in the
    // order they were given.
    std::vector<std::string> expected{"-source", "8", "-target", "8", "-Xlint:-options", "-bootclasspath",
                                      ToolchainPaths::libraryClasses(), ws.path("Blink.java"), "-d", ws.folder()};
    // The home may be reached through another path spelling; compare the rest.
    ASSERT_EQ(args.size(), expected.size());
    // Index 6 is the value after -bootclasspath. The size assertion above must come first, or a
    // short list would be indexed past its end.
    args[6] = fs::canonical(args[6]).string();
    expected[6] = fs::canonical(expected[6]).string();
    EXPECT_EQ(args, expected);

    // An empty JAVAC means the javac on the PATH; a folder means the javac in it.
    for (const std::string& javac : {std::string(), fs::path(VANDU_TEST_JAVAC).parent_path().string()}) {
        // Removes the class left by the previous compile, which would otherwise satisfy the
        // existence check below even if this run wrote nothing.
        fs::remove(ws.path("Blink.class"));
        r = runProcess({ToolchainPaths::lejosc(), ws.path("Blink.java"), "-d", ws.folder()}, ws.folder(),
                       {{"JAVAC", javac}});
        EXPECT_EQ(r.exitCode, 0) << javac << ": " << r.err;
        EXPECT_TRUE(ws.exists("Blink.class")) << javac;
    }
}

TEST(EmuLejosTest, LinksWithTheClassPathFromTheEnvironment) {
    JavaWorkspace ws;
    ws.write("src/Blink.java", kProgram);
    ASSERT_EQ(runProcess({ToolchainPaths::lejosc(), ws.path("src/Blink.java"), "-d", ws.path("classes")}).exitCode, 0);
    // The editor sets CLASSPATH to the class folder and runs in the output folder.
    fs::create_directories(ws.path("out"));
    // Blink.emu is a relative name, so it lands in the working folder, out. The class is in
    // neither that folder nor the first CLASSPATH entry, so the linker has to go on to the second
    // entry.
    ProcessResult r = runProcess({ToolchainPaths::emuLejos(), "Blink", "-o", "Blink.emu"}, ws.path("out"),
                                 {{"CLASSPATH", ws.path("elsewhere") + ":" + ws.path("classes")}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::uint8_t> image = ws.readBytes("out/Blink.emu");
    // Stops the test here if the image is too short, before its first bytes are indexed.
    ASSERT_GE(image.size(), 16u);
    EXPECT_EQ(image[0], 0xF6);
    EXPECT_EQ(image[1], 0xCA);
    // The image and its debug map, nothing else (no temporary file).
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(ws.path("out"))) files.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Blink.emu", "Blink.emu.map"}));
}

// Links once successfully and keeps the bytes, then spoils Blink.class in two ways and checks that
// a failed link leaves those bytes in place.
TEST(EmuLejosTest, FailureKeepsTheOldImageAndExitsNonZero) {
    JavaWorkspace ws;
    ws.write("Blink.java", kProgram);
    ASSERT_EQ(ws.compile({"Blink.java"}).exitCode, 0);
    ASSERT_EQ(ws.link("Blink").exitCode, 0);
    std::vector<std::uint8_t> good = ws.readBytes("Blink.emu");

    struct Case {
        const char* what;
        std::string classFile;  // replaces Blink.class; empty removes it
        const char* message;
    };
    const Case cases[] = {
        {"not a class file", "garbage, not a class", "Blink.class: not a class file (bad magic number)"},
        {"missing class", "", "class Blink not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.classFile.empty()) {
            fs::remove(ws.path("Blink.class"));
        } else {
            ws.write("Blink.class", c.classFile);
        }
        // Counts the entries of the workspace folder. The first count is taken after Blink.class
        // has been replaced or removed, so that change is not mistaken for something the linker
        // did.
        auto files = [&] { return std::distance(fs::directory_iterator(ws.folder()), fs::directory_iterator()); };
        auto before = files();
        ProcessResult r = ws.link("Blink");
        // 1 means that linking failed; a bad command line gives 2, as RejectsBadCommandLines
        // checks.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("emu-lejos: Blink not linked"), std::string::npos) << r.err;
        EXPECT_EQ(ws.readBytes("Blink.emu"), good);
        EXPECT_EQ(files(), before);  // no temporary file left behind
    }
}

// Long arithmetic links; with --strict the link tool keeps to the original
// instruction set and says so in the compiler's format, in Java's words.
TEST(EmuLejosTest, StrictRefusesLongArithmeticInTheCompilersFormat) {
    JavaWorkspace ws;
    ws.write("Shift.java", R"(public class Shift {
    public static void main(String[] args) {
        long big = args.length;
        big = big << 40;
    }
}
)");
    ASSERT_EQ(ws.compile({"Shift.java"}).exitCode, 0);
    ProcessResult r = runProcess({ToolchainPaths::emuLejos(), "--strict", "Shift", "-o", "Shift.emu"}, ws.folder(),
                                 {{"CLASSPATH", ws.folder()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Shift.java:4: in main: arithmetic, shifts and comparisons on long are not supported ("),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(int) System.currentTimeMillis()"), std::string::npos) << r.err;
    EXPECT_FALSE(ws.exists("Shift.emu"));

    // Links the same class file without --strict, which shows that the option alone caused the
    // refusal. The image was just checked to be absent, so finding it now proves that this run
    // wrote it.
    r = ws.link("Shift");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ws.exists("Shift.emu"));
}

TEST(EmuLejosTest, RejectsBadCommandLines) {
    // The cases are no arguments, an unknown option, two class names, and -o without its value.
    // The first element spells out its type so that the type of the whole list can be deduced.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-x", "Blink"}, {"A", "B"}, {"Blink", "-o"}}) {
        std::vector<std::string> argv{ToolchainPaths::emuLejos()};
        argv.insert(argv.end(), args.begin(), args.end());
        ProcessResult r = runProcess(argv);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("usage: emu-lejos"), std::string::npos);
    }
}

TEST(LejosHomeTest, TheHomeFolderCanBeMoved) {
    JavaWorkspace ws;
    // The copy must be recursive: the tools are in the bin subfolder, and a plain copy would take
    // just the files at the top level.
    fs::copy(ToolchainPaths::lejosHome(), ws.path("moved home"), fs::copy_options::recursive);
    ws.write("Blink.java", kProgram);
    ProcessResult r = runProcess({ws.path("moved home/bin/lejosc"), ws.path("Blink.java"), "-d", ws.folder()});
    // The link below needs the class file from this step, so a failed compile ends the test.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = runProcess({ws.path("moved home/bin/emu-lejos"), "Blink", "-o", "Blink.emu"}, ws.folder(),
                   {{"CLASSPATH", ws.folder()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(ws.exists("Blink.emu"));
}

}  // namespace
}  // namespace vandu::test
