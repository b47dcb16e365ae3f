// The class-file reader and the linker on damaged class files: every message
// is an error, never a crash or a read outside the file.

#include "tests/toolchain/JavaWorkspace.h"
#include "tools/lejos/linker/ClassFile.h"
#include "tools/lejos/linker/Linker.h"

#include <gtest/gtest.h>

namespace vandu::lejos {
namespace {

using test::JavaWorkspace;
using test::ToolchainPaths;

// The sample is compiled once for the suite and its bytes are shared; each test damages a copy, so
// the order of the tests does not matter.
class ClassFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        workspace_ = new JavaWorkspace();
        // The sample has an interface, a static and an instance field, and a try block, so that
        // the reader meets each of these structures.
        workspace_->write("Sample.java", R"(
public class Sample implements Runnable {
    private int count;
    static final String NAME = "sample";
    public void run() {
        try {
            count++;
        } catch (RuntimeException e) {
            count = -1;
        }
    }
    public static void main(String[] args) {
        new Sample().run();
        System.out.println(NAME + 1.5f);
    }
})");
        test::ProcessResult r = workspace_->compile({"Sample.java"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        sample_ = workspace_->readBytes("Sample.class");
    }
    static void TearDownTestSuite() {
        delete workspace_;
        workspace_ = nullptr;
    }

    static JavaWorkspace* workspace_;
    static std::vector<std::uint8_t> sample_;
};

JavaWorkspace* ClassFileTest::workspace_ = nullptr;
std::vector<std::uint8_t> ClassFileTest::sample_;

TEST_F(ClassFileTest, ReadsWhatTheLinkerNeeds) {
    ClassFile cf;
    std::string error;
    ASSERT_TRUE(parseClassFile(sample_, cf, error)) << error;
    EXPECT_EQ(cf.name, "Sample");
    EXPECT_EQ(cf.superName, "java/lang/Object");
    EXPECT_EQ(cf.interfaces, std::vector<std::string>{"java/lang/Runnable"});
    EXPECT_EQ(cf.sourceFile, "Sample.java");
    ASSERT_EQ(cf.fields.size(), 2u);
    EXPECT_EQ(cf.fields[0].name, "count");
    EXPECT_FALSE(cf.fields[0].isStatic());
    EXPECT_TRUE(cf.fields[1].isStatic());
    const MethodInfo* run = nullptr;
    for (const MethodInfo& m : cf.methods) {
        if (m.name == "run") run = &m;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->descriptor, "()V");
    // The single catch clause in run gives one entry in its exception table.
    ASSERT_EQ(run->exceptions.size(), 1u);
    EXPECT_EQ(run->lineAt(0), 7);  // count++ is on line 7
    MemberRef ref;
    bool sawFieldRef = false;
    // Constant pool indices start at 1 in the class-file format; entry 0 is not a constant.
    for (std::size_t i = 1; i < cf.pool.size(); ++i) {
        if (cf.pool[i].tag == CpTag::Fieldref && cf.memberRef(i, ref) && ref.name == "count") sawFieldRef = true;
    }
    EXPECT_TRUE(sawFieldRef);
}

// Cuts run from the empty file to one byte short of the whole, so every end of input inside a
// structure is met.
TEST_F(ClassFileTest, EveryTruncationIsRejected) {
    for (std::size_t size = 0; size < sample_.size(); ++size) {
        std::vector<std::uint8_t> cut(sample_.begin(), sample_.begin() + static_cast<std::ptrdiff_t>(size));
        ClassFile cf;
        std::string error;
        EXPECT_FALSE(parseClassFile(cut, cf, error)) << "accepted " << size << " bytes";
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ClassFileTest, RejectsForeignFilesWithClearMessages) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<std::uint8_t> newer = sample_;
    // The header is 4 bytes of magic, 2 of minor and 2 of major version, high byte first, so index
    // 7 is the low byte of the major version.
    newer[7] = 99;  // major version 99
    std::vector<std::uint8_t> trailing = sample_;
    trailing.push_back(0);
    // The first case has a complete but wrong magic number; the second has the right one and
    // nothing after it, so the two messages cannot be confused.
    const Case cases[] = {
        {{'P', 'K', 3, 4, 0, 0, 0, 0}, "not a class file (bad magic number)"},
        {{0xCA, 0xFE, 0xBA, 0xBE}, "truncated class file"},
        {newer, "unsupported class file version 99"},
        {trailing, "extra bytes after the class file"},
    };
    for (const Case& c : cases) {
        ClassFile cf;
        std::string error;
        EXPECT_FALSE(parseClassFile(c.bytes, cf, error));
        EXPECT_EQ(error, c.message);
    }
}

// Every single-byte change of a class file either fails to parse or links
// (or fails to link) with messages; the sanitizer builds catch bad accesses.
TEST_F(ClassFileTest, LinkerSurvivesEveryDamagedByte) {
    int parsed = 0;
    for (std::size_t at = 0; at < sample_.size(); ++at) {
        // 0xFF inverts the whole byte and 0x01 only its lowest bit: 0xCA becomes 0x35 and 0xCB.
        // The small change often gives a neighbouring index or tag, which gets further into the
        // reader.
        for (std::uint8_t flip : {std::uint8_t{0xFF}, std::uint8_t{0x01}}) {
            std::vector<std::uint8_t> damaged = sample_;
            damaged[at] ^= flip;
            ClassFile cf;
            std::string error;
            if (!parseClassFile(damaged, cf, error)) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            ++parsed;
            ClassPath classPath({ToolchainPaths::libraryClasses()});
            // The damage may have changed the class's own name, so the class is added and linked
            // under the name just parsed.
            classPath.addClass(cf.name, damaged);
            LinkResult r = linkProgram(classPath, cf.name);
            EXPECT_EQ(r.ok, r.errors.empty());
            // A link has either an image and no errors, or errors and no image; a half-made result
            // of either kind fails here.
            EXPECT_EQ(r.ok, !r.image.empty());
        }
    }
    // If no damaged file parsed, the linker would never have run and the test would have shown
    // nothing about it.
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace vandu::lejos
