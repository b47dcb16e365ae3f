#include "base/RecoveryFolder.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The folder of recovery copies: what a copy holds, whose copies are left
// over, and what is not a copy at all.
namespace vandu {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

class RecoveryFolderTest : public ::testing::Test {
protected:
    void SetUp() override { RecoveryFolder::setLocation(temp.file("recovery")); }
    void TearDown() override { RecoveryFolder::setLocation(""); }

    // A copy written as another program (by its number) would have written it.
    std::string copyOf(long pid, const std::string& original, const std::string& content) {
        RecoveryCopy copy{"page", original, "UTF-8", content,
                          RecoveryFolder::location() + "/" + std::to_string(pid) + "-1.page"};
        EXPECT_TRUE(RecoveryFolder::write(copy));
        return copy.path;
    }
    std::vector<std::string> leftoverOriginals() {
        std::vector<std::string> originals;
        for (const RecoveryCopy& copy : RecoveryFolder::leftovers()) originals.push_back(copy.original);
        std::sort(originals.begin(), originals.end());
        return originals;
    }

    TempFolder temp;
};

TEST_F(RecoveryFolderTest, ACopyKeepsItsTextByteForByte) {
    const std::string text = std::string("line one\r\nline two\n\0 and \xC3\xA9\n\n", 29);
    RecoveryCopy copy{"page", "/home/user/robots/IrSender.java", "Latin-1", text, RecoveryFolder::newCopyPath("page")};
    ASSERT_FALSE(copy.path.empty());
    ASSERT_TRUE(RecoveryFolder::write(copy));
    RecoveryCopy read;
    ASSERT_TRUE(RecoveryFolder::read(copy.path, read));
    EXPECT_EQ(read.kind, "page");
    EXPECT_EQ(read.original, copy.original);
    EXPECT_EQ(read.encoding, "Latin-1");
    EXPECT_EQ(read.content, text);
    EXPECT_EQ(read.path, copy.path);

    // A header field holds one line.
    copy.original = "/a\nb";
    EXPECT_FALSE(RecoveryFolder::write(copy));
    RecoveryFolder::remove(copy.path);
    EXPECT_FALSE(fs::exists(copy.path));
}

// Copies of a program that still runs (its lock is held) or of this program
// are not left over; those of a program that ended are, until adopted.
TEST_F(RecoveryFolderTest, OnlyCopiesOfEndedProgramsAreLeftOver) {
    const std::string folder = RecoveryFolder::location();
    const long running = 999990;
    const long ended = 999991;
    copyOf(running, "/running.java", "r");
    copyOf(ended, "/ended.java", "e");
    copyOf(getpid(), "/own.java", "o");
    std::ofstream(folder + "/" + std::to_string(ended) + ".lock");
    const int held = open((folder + "/" + std::to_string(running) + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(leftoverOriginals(), std::vector<std::string>{"/ended.java"});
    EXPECT_FALSE(fs::exists(folder + "/" + std::to_string(ended) + ".lock")) << "an ended program's lock goes";
    EXPECT_TRUE(fs::exists(folder + "/" + std::to_string(running) + ".lock"));

    close(held);  // as when that program ends
    EXPECT_EQ(leftoverOriginals(), (std::vector<std::string>{"/ended.java", "/running.java"}));

    // Adopted, a copy is this program's own: not left over while it runs.
    std::vector<RecoveryCopy> copies = RecoveryFolder::leftovers();
    ASSERT_EQ(copies.size(), 2u);
    const std::string before = copies[0].path;
    ASSERT_TRUE(RecoveryFolder::adopt(copies[0]));
    EXPECT_FALSE(fs::exists(before));
    EXPECT_TRUE(fs::exists(copies[0].path));
    EXPECT_EQ(fs::path(copies[0].path).filename().string().rfind(std::to_string(getpid()) + "-", 0), 0u);
    EXPECT_EQ(leftoverOriginals().size(), 1u);
    RecoveryFolder::discard(copies[1]);
    EXPECT_TRUE(leftoverOriginals().empty());
}

TEST_F(RecoveryFolderTest, FilesThatAreNoCopiesAreLeftAlone) {
    const std::string folder = RecoveryFolder::location();
    struct Case {
        const char* name;
        std::string content;
    };
    for (const Case& c : {Case{"999992-1.page", "not a copy"}, Case{"999993-1.page", "VANDU recovery copy 1\nkind=page\n"},
                          Case{"999994-1.page", "VANDU recovery copy 1\nkind=page\noriginal=/x\nencoding=UTF-8\nno gap"},
                          Case{"notes.txt", "VANDU recovery copy 1\nkind=page\noriginal=/x\nencoding=UTF-8\n\ntext"},
                          Case{"x-1.page", "VANDU recovery copy 1\nkind=page\noriginal=/x\nencoding=UTF-8\n\ntext"},
                          Case{"-1.page", ""}}) {
        std::ofstream(folder + "/" + c.name, std::ios::binary) << c.content;
    }
    fs::create_directories(folder + "/999995-2.page");
    EXPECT_TRUE(RecoveryFolder::leftovers().empty());
    copyOf(999996, "/real.java", "text");
    EXPECT_EQ(leftoverOriginals(), std::vector<std::string>{"/real.java"});
}

}  // namespace
}  // namespace vandu
