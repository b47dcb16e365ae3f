// The debug map beside a program image: written by the link tool, read by
// the engine as untrusted input.

#include "rcx/DebugMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vandu {
namespace {

// The image line of the written map starts with this array's length, 7, and the malformed cases
// below search for the text "image\t7\t", so a change in length means changing them too.
const std::vector<std::uint8_t> kImage = {0xDA, 0xDA, 1, 2, 3, 4, 5};

// Indexes 1, 2 and 4 stay unnamed, and the tests use 4 as a class the map does not know. Class 5
// has an empty source file and no methods, as it serves only as an exception.
DebugMap sampleMap() {
    DebugMap map;
    map.classes.resize(6);
    map.classes[0] = {"java.lang.Object", "Object.java", {}};
    map.classes[5] = {"java.lang.OutOfMemoryError", "", {}};
    map.classes[3] = {"Chatty", "Chatty.java",
                      {{0, "main", "([Ljava/lang/String;)V", {{0, 3}, {8, 4}, {15, 5}}},
                       {60, "<init>", "()V", {}}}};
    map.setImage(kImage.data(), kImage.size());
    return map;
}

TEST(DebugMapTest, WrittenMapReadsBackAndNamesThePlaceOfAnException) {
    DebugMap read;
    ASSERT_TRUE(DebugMap::parse(sampleMap().write(), read));
    // The maps are compared through their written text, so anything lost in parsing that write()
    // puts out shows up here.
    EXPECT_EQ(read.write(), sampleMap().write());
    struct Case {
        int exceptionClass, classIndex, methodIndex, pc;
        const char* text;
    };
    const Case cases[] = {
        {5, 3, 0, 16, "java.lang.OutOfMemoryError in Chatty.main (Chatty.java:5)"},
        {5, 3, 0, 15, "java.lang.OutOfMemoryError in Chatty.main (Chatty.java:5)"},
        {5, 3, 0, 14, "java.lang.OutOfMemoryError in Chatty.main (Chatty.java:4)"},
        {5, 3, 0, 0, "java.lang.OutOfMemoryError in Chatty.main (Chatty.java:3)"},
        // A method without a line table, an exception the map does not name.
        {5, 3, 1, 2, "java.lang.OutOfMemoryError in Chatty.<init> (Chatty.java)"},
        {9, 3, 0, 8, "exception of class 9 in Chatty.main (Chatty.java:4)"},
        // A method the map does not know: the exception alone, or nothing.
        {5, 3, 2, 0, "java.lang.OutOfMemoryError"},
        {9, 4, 0, 0, ""},
        {-1, -1, -1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read.describe(c.exceptionClass, c.classIndex, c.methodIndex, c.pc), c.text)
            << c.classIndex << "/" << c.methodIndex << "@" << c.pc;
    }
}

// A caller's place in a chain of calls, and the source place a line of the
// report names (what a double-click in the robot's log opens).
TEST(DebugMapTest, CallsAreNamedAndReportLinesGiveTheirSourcePlace) {
    const DebugMap map = sampleMap();
    EXPECT_EQ(map.describeCall(3, 0, 9), "Chatty.main (Chatty.java:4)");
    EXPECT_EQ(map.describeCall(3, 1, 0), "Chatty.<init> (Chatty.java)");
    EXPECT_EQ(map.describeCall(3, 2, 0), "");
    EXPECT_EQ(map.describeCall(4, 0, 0), "");

    struct Case {
        const char* line;
        bool names;
        const char* file;
        int number;
    };
    // A place needs an opening parenthesis, a file name, a colon and a number of at least 1 that
    // fits an int; 99999999999 does not.
    const Case cases[] = {
        {"java.lang.OutOfMemoryError in Chatty.main (Chatty.java:5)", true, "Chatty.java", 5},
        {"    called from Robot.Worker.run (Robot.java:123)", true, "Robot.java", 123},
        {"Chatty.<init> (Chatty.java)", false, "", 0},
        {"in main (line 12)", false, "", 0},
        {"Set LCD Number (unsigned) 42", false, "", 0},
        {"(Robot.java:0)", false, "", 0},
        {"(Robot.java:-3)", false, "", 0},
        {"(Robot.java:99999999999)", false, "", 0},
        {"(:12)", false, "", 0},
        {"Robot.java:12)", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string file;
        int number = 0;
        EXPECT_EQ(DebugMap::sourcePlace(c.line, file, number), c.names) << c.line;
        // The outputs are checked only for accepted lines; what a refused line leaves in them is
        // not laid down here.
        if (c.names) {
            EXPECT_EQ(file, c.file) << c.line;
            EXPECT_EQ(number, c.number) << c.line;
        }
    }
}

TEST(DebugMapTest, MalformedMapsAreRefusedWhole) {
    const std::string good = sampleMap().write();
    // Each call edits the first match in a fresh copy of the good text. The check for a match is
    // an EXPECT because ASSERT cannot be used in a lambda that returns a value.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another format", replaced("VANDU-DEBUG-MAP\t1", "VANDU-DEBUG-MAP\t2")},
        {"no image line", replaced("image\t", "imagine\t")},
        {"short hash", replaced("image\t7\t", "image\t7\t1\t")},
        {"class index too large", replaced("class\t3\t", "class\t300\t")},
        {"class twice", good + "class\t3\tAgain\tAgain.java\n"},
        {"method of an unnamed class", good + "method\t4\t0\t1\tx\t()V\t\n"},
        {"method out of order", replaced("method\t3\t1\t", "method\t3\t2\t")},
        {"lines not ascending", replaced("0:3 8:4 15:5", "0:3 15:4 8:5")},
        {"line beyond 16 bits", replaced("15:5", "15:70000")},
        {"negative number", replaced("8:4", "-8:4")},
        {"missing field", replaced("\t()V\t", "\t")},
        {"control character in a name", replaced("Chatty\tChatty.java", "Cha\x01tty\tChatty.java")},
        {"unknown record", good + "note\tsomething\n"},
        {"too large", good + std::string(DebugMap::kMaxFileBytes, '#')},
    };
    for (const Case& c : cases) {
        // The map starts out filled, so the checks below show that a failed parse empties it
        // rather than leaving old entries behind.
        DebugMap map = sampleMap();
        EXPECT_FALSE(DebugMap::parse(c.text, map)) << c.name;
        EXPECT_TRUE(map.empty()) << c.name;
        EXPECT_EQ(map.describe(5, 3, 0, 16), "") << c.name;
    }
}

TEST(DebugMapTest, MapIsReadOnlyForItsOwnImage) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vandu-debug-map-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Chatty.emu.map").string();
    {
        // Binary mode keeps the line ends exactly as written, and the enclosing block closes the
        // file before it is read.
        std::ofstream out(path, std::ios::binary);
        out << sampleMap().write();
    }
    DebugMap map;
    EXPECT_TRUE(DebugMap::readFor(path, kImage.data(), kImage.size(), map));
    EXPECT_FALSE(map.empty());

    std::vector<std::uint8_t> changed = kImage;
    // This turns the 2 into a 3 and keeps the size, so only the hash can tell the images apart.
    // The map still holds the previous successful read, which the refusal must clear.
    changed[3] ^= 1;
    EXPECT_FALSE(DebugMap::readFor(path, changed.data(), changed.size(), map));
    EXPECT_TRUE(map.empty());
    // Here the bytes agree but the length is 6 instead of the recorded 7.
    EXPECT_FALSE(DebugMap::readFor(path, kImage.data(), kImage.size() - 1, map));
    EXPECT_FALSE(DebugMap::readFor((folder / "missing.map").string(), kImage.data(), kImage.size(), map));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandu
