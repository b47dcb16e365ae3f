// Reading program images: status codes, log and console lines, and the
// rejection of images whose structure cannot be trusted.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/Program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace vandu::testing {
namespace {

using namespace image;

// Builds small program images, sometimes damages their bytes, and checks what the loader returns,
// logs and keeps. Each test starts from validProgram(), whose main class has one static int, one
// constant and one method with one exception entry, so the damage cases have each of these
// structures to break. Bytes reach the engine either in memory through openImage() or through a
// TempFile and load() or open(). load() gives the detailed status code, while open() and
// openImage() give only the resulting EmulatorState. Log lines are drained with takeLogLines(), so
// a test that drops earlier lines sees just those of its next step.
Program validProgram() {
    Program p;
    p.image.addStatic(kInt);
    p.image.addInt(1);
    Code c;
    c.mark("a").iconst(1).op(op::pop).mark("b").op(op::return_).mark("h").op(op::pop).op(op::return_);
    p.addMain(c, 1, 2, {{c.at("a"), c.at("b"), c.at("h"), 3}});
    return p;
}

// Writes the low byte first, the order the image's 16-bit fields use: 0xFFF0 becomes F0 FF.
// Nothing checks the range, so both at and at + 1 must lie inside the vector; a case that also
// shrinks the image would have to write first.
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t v) {
    bytes[at] = std::uint8_t(v);
    bytes[at + 1] = std::uint8_t(v >> 8);
}

// Owns a file on disk for the length of a scope. The object's address is part of the name, so two
// that are alive together in one process, such as same and other below, get different files.
class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("vandu-loader-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".emu")).string();
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before a test hands its path to the engine.
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(Loader, AValidImageLoadsWithItsProgressLinesAndConsoleLines) {
    Program p = validProgram();
    TempFile file(p.image.build());
    std::string console;
    // The sink captures a local by reference, so it has to be replaced by an empty one before the
    // test returns; otherwise later console output would write to a dead string.
    setConsoleSink([&](const std::string& text) { console += text; });
    Emulator emulator;
    Engine engine(emulator);
    EXPECT_EQ(engine.open(file.path()), EmulatorState::ProgramLoaded);
    setConsoleSink({});
    EXPECT_EQ(console, "Open file: " + file.path() + "\nState: 0\nOpen: " + file.path() + " succeeded \n");
    auto lines = emulator.takeLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Reading binary: " + file.path());
    // Only the prefix is compared, because the number after it depends on the image. The next test
    // looks at that number.
    EXPECT_EQ(lines[1].rfind("Installing binary ", 0), 0u);
    EXPECT_EQ(lines[2], "Checking validity of magic number");
}

// The number names the image, not where the host's memory put it: the same
// image gives the same line in every engine (and every run), another image
// another number. The engines stay loaded side by side, so that no buffer
// can take the place of an earlier one.
TEST(Loader, TheInstallingLineNamesTheImageTheSameWayEveryTime) {
    Program p = validProgram();
    Program q = validProgram();
    // One more constant is enough to make the bytes of q differ from those of p, which needs to
    // give another number.
    q.image.addInt(2);
    TempFile same(p.image.build());
    TempFile other(q.image.build());
    const std::string paths[] = {same.path(), same.path(), other.path()};
    // Declared before the engines, so destroyed after them: an engine never outlives the emulator
    // it was built on. The unique_ptrs keep both kinds of object at a fixed address while the
    // vectors grow.
    std::vector<std::unique_ptr<Emulator>> emulators;
    std::vector<std::unique_ptr<Engine>> engines;
    std::vector<std::string> lines;
    for (const std::string& path : paths) {
        emulators.push_back(std::make_unique<Emulator>());
        engines.push_back(std::make_unique<Engine>(*emulators.back()));
        EXPECT_EQ(engines.back()->open(path), EmulatorState::ProgramLoaded);
        const std::vector<std::string> logged = emulators.back()->takeLogLines();
        // With fewer than two log lines an empty string is kept, so a missing line shows up as a
        // failed check below and not as an index past the end.
        lines.push_back(logged.size() > 1 ? logged[1] : std::string());
    }
    // This must stop the test on failure, since substr() below throws when its start lies beyond
    // the end of the string.
    ASSERT_EQ(lines[0].rfind("Installing binary ", 0), 0u) << lines[0];
    const std::string number = lines[0].substr(std::string("Installing binary ").size());
    EXPECT_FALSE(number.empty());
    // An empty string has no character that is not a digit either and would pass this check, hence
    // the separate test for emptiness.
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_NE(lines[2], lines[0]);
}

TEST(Loader, AFileThatCannotBeOpenedKeepsThePreviousImage) {
    Program p = validProgram();
    EngineHarness h;
    ASSERT_EQ(h.load(p.image), EmulatorState::ProgramLoaded);
    const std::size_t size = h.engine.image().size();
    // Drops the lines of the successful load, so that the comparison below sees the failed one
    // alone.
    h.emulator.takeLogLines();
    EXPECT_EQ(h.engine.load("/nonexistent/program.emu"), kLoadCannotOpen);
    EXPECT_EQ(h.emulator.takeLogLines(), std::vector<std::string>{"Error opening file"});
    EXPECT_EQ(h.engine.image().size(), size);
    // The same failure seen through open(): the status code is turned into the LoadFailed state.
    EXPECT_EQ(h.engine.open("/nonexistent/program.emu"), EmulatorState::LoadFailed);
}

// A FIFO would block the caller in open() for good, and a folder is no
// image of any size: both are refused at once and the image stays.
TEST(Loader, OnlyRegularFilesAreReadAsImages) {
    Program p = validProgram();
    EngineHarness h;
    ASSERT_EQ(h.load(p.image), EmulatorState::ProgramLoaded);
    const std::size_t size = h.engine.image().size();
    // mkdtemp() overwrites the X characters in place, so the template has to be a writable array
    // and not a pointer to a literal.
    char folderTemplate[] = "/tmp/vandu-loader-XXXXXX";
    ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const std::string fifo = folder + "/program.emu";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device is the third kind of path: reading it would never reach an end. All three must
    // give the same status and message and leave the loaded image's size as it was.
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        h.emulator.takeLogLines();
        EXPECT_EQ(h.engine.load(path), kLoadCannotOpen);
        EXPECT_EQ(h.emulator.takeLogLines(), std::vector<std::string>{path + " is not a regular file"});
        EXPECT_EQ(h.engine.image().size(), size);
    }
    ::unlink(fifo.c_str());
    ::rmdir(folder.c_str());
}

TEST(Loader, AnImageLinkedForTheRcxIsRejectedByItsMagicNumber) {
    // The first two bytes hold the magic number, low byte first, so CA F6 is reported as 0xF6CA.
    std::vector<std::uint8_t> bytes = validProgram().image.build();
    bytes[0] = 0xCA;
    bytes[1] = 0xF6;
    TempFile file(bytes);
    EngineHarness h;
    EXPECT_EQ(h.engine.load(file.path()), kLoadBadMagic);
    EXPECT_EQ(h.emulator.takeLogLines().back(), "Fatal: bad magic number: 0xF6CA. Linked for RCX?");
}

// One way to break a valid image. The damage function changes the bytes in place and may use the
// builder's layout to find tables whose offsets depend on the program. The status is what load()
// returns, the message the last line logged.
struct Malformation {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const ImageBuilder::Layout&)> damage;
    int status;
    const char* message;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name in place
// of raw bytes. It is found by argument lookup and has to stay in the namespace of the type.
std::ostream& operator<<(std::ostream& out, const Malformation& m) { return out << m.name; }

class MalformedImage : public ::testing::TestWithParam<Malformation> {};

// Checks each damaged image twice. openImage() must fail and log the message, after which
// runEngine() must return -1 without logging a line. Then the same bytes go through a file,
// because only load() shows the status code.
TEST_P(MalformedImage, FailsToLoadWithItsStatusAndNeverRuns) {
    const Malformation& m = GetParam();
    Program p = validProgram();
    std::vector<std::uint8_t> bytes = p.image.build();
    m.damage(bytes, p.image.layout());
    EngineHarness h;
    EXPECT_EQ(h.engine.openImage(bytes, "bad.emu"), EmulatorState::LoadFailed);
    auto lines = h.emulator.takeLogLines();
    EXPECT_EQ(lines.back(), m.message);
    EXPECT_EQ(h.engine.runEngine(1000), -1);
    EXPECT_TRUE(h.emulator.takeLogLines().empty());

    // The loader's own status code, through the file path.
    TempFile file(bytes);
    EXPECT_EQ(h.engine.load(file.path()), m.status);
}

constexpr std::size_t kClass0 = header::kSize;
// Class records follow the header directly and have a fixed size, so record c starts at kSize of
// the header plus c times the record size. Class 17, the program's own, is the first after the 17
// classes the engine needs.
std::size_t classAt(int c) { return kClass0 + std::size_t(c) * classrec::kSize; }

// Each case damages one structure and leaves the rest valid, so that the expected check is the one
// that fires. The last class index is stored, not the count: 10 means 11 classes.
INSTANTIATE_TEST_SUITE_P(Structure, MalformedImage, ::testing::Values(
    Malformation{"shorter_than_the_header", [](auto& b, auto&) { b.resize(10); }, kLoadTruncatedHeader,
                 "Fatal: bad image: shorter than its header"},
    Malformation{"class_records_past_the_end", [](auto& b, auto&) { b.resize(100); }, kLoadTruncatedHeader,
                 "Fatal: bad image: class records outside the file"},
    Malformation{"too_few_classes", [](auto& b, auto&) { b[header::kLastClassIndex] = 10; }, kLoadMissingWellKnown,
                 "Fatal: bad image: only 11 classes, the engine needs 17"},
    Malformation{"thread_class_too_small", [](auto& b, auto&) { put16(b, classAt(1), 8); }, kLoadMissingWellKnown,
                 "Fatal: bad image: thread class too small for the thread record"},
    Malformation{"string_class_too_small", [](auto& b, auto&) { put16(b, classAt(2), 3); }, kLoadMissingWellKnown,
                 "Fatal: bad image: string class too small for its char array"},
    Malformation{"method_table_past_the_end", [](auto& b, auto&) { put16(b, classAt(17) + classrec::kMethodTableOffset, 0xFFF0); },
                 kLoadBadClass, "Fatal: bad image: class 17: method table outside the file"},
    Malformation{"superclass_out_of_range", [](auto& b, auto&) { b[classAt(5) + classrec::kSuperclass] = 200; },
                 kLoadBadClass, "Fatal: bad image: class 5: superclass 200 does not exist"},
    Malformation{"superclass_cycle", [](auto& b, auto&) {
                     // Classes 5 and 6 name each other, so following the chain from either never
                     // arrives at class 0. Both numbers exist, which keeps the out-of-range check
                     // quiet.
                     b[classAt(5) + classrec::kSuperclass] = 6;
                     b[classAt(6) + classrec::kSuperclass] = 5;
                 }, kLoadBadClass, "Fatal: bad image: class 5: superclass chain does not end at class 0"},
    Malformation{"static_initializer_flag_without_method", [](auto& b, auto&) { b[classAt(9) + classrec::kFlags] = classrec::kFlagHasClinit; },
                 kLoadBadClass, "Fatal: bad image: class 9: static initializer missing"},
    Malformation{"code_past_the_end", [](auto& b, const ImageBuilder::Layout& l) {
                     // The offset equals the image size, the first position that is no longer
                     // inside.
                     put16(b, l.methodTables[17] + methodrec::kCodeOffset, std::uint16_t(b.size()));
                 }, kLoadBadMethod, "Fatal: bad image: class 17: method 0: code outside the file"},
    Malformation{"exception_table_past_the_end", [](auto& b, const ImageBuilder::Layout& l) {
                     // The table starts inside the image, but its one entry needs more than the
                     // four bytes left.
                     put16(b, l.methodTables[17] + methodrec::kExceptionTableOffset, std::uint16_t(b.size() - 4));
                 }, kLoadBadMethod, "Fatal: bad image: class 17: method 0: exception table outside the file"},
    Malformation{"handler_past_the_end", [](auto& b, const ImageBuilder::Layout& l) {
                     // Reads back the table offset the builder wrote, the reverse of put16():
                     // bytes 34 12 give 0x1234.
                     std::size_t table = b[l.methodTables[17] + methodrec::kExceptionTableOffset] |
                                         (b[l.methodTables[17] + methodrec::kExceptionTableOffset + 1] << 8);
                     put16(b, table + exceptionrec::kHandlerPc, 0xF000);
                 }, kLoadBadMethod, "Fatal: bad image: class 17: method 0: handler outside the file"},
    Malformation{"catch_class_out_of_range", [](auto& b, const ImageBuilder::Layout& l) {
                     std::size_t table = b[l.methodTables[17] + methodrec::kExceptionTableOffset] |
                                         (b[l.methodTables[17] + methodrec::kExceptionTableOffset + 1] << 8);
                     b[table + exceptionrec::kCatchClass] = 99;
                 }, kLoadBadMethod, "Fatal: bad image: class 17: method 0: catch class does not exist"},
    Malformation{"static_area_past_the_end", [](auto& b, auto&) { put16(b, header::kStaticStateWords, 0x4000); },
                 kLoadBadStatics, "Fatal: bad image: static area outside the file"},
    Malformation{"static_area_over_the_class_records", [](auto& b, auto&) {
                     // The area lies wholly inside the file here, so only the overlap with the
                     // record of class 5 is wrong.
                     put16(b, header::kStaticStateOffset, std::uint16_t(classAt(5)));
                     put16(b, header::kStaticStateWords, 2);
                 }, kLoadBadStatics, "Fatal: bad image: static area overlaps the header, the class records or the entry class"},
    Malformation{"static_area_over_the_entry_class", [](auto& b, const ImageBuilder::Layout& l) {
                     // One word starting a byte before the entry table reaches into the table's
                     // first byte.
                     put16(b, header::kStaticStateOffset, std::uint16_t(l.entryTable - 1));
                     put16(b, header::kStaticStateWords, 1);
                 }, kLoadBadStatics, "Fatal: bad image: static area overlaps the header, the class records or the entry class"},
    Malformation{"constant_table_past_the_end", [](auto& b, auto&) { put16(b, header::kConstantTableOffset, 0xFFFF); },
                 kLoadBadConstant, "Fatal: bad image: constant table outside the file"},
    Malformation{"entry_table_past_the_end", [](auto& b, auto&) { put16(b, header::kEntryClassTableOffset, std::uint16_t(b.size())); },
                 kLoadBadEntry, "Fatal: bad image: entry class table outside the file"},
    Malformation{"entry_class_out_of_range", [](auto& b, const ImageBuilder::Layout& l) { b[l.entryTable] = 30; },
                 kLoadBadEntry, "Fatal: bad image: entry class 30 does not exist"},
    Malformation{"entry_class_without_entry_method", [](auto& b, const ImageBuilder::Layout& l) { b[l.entryTable] = 3; },
                 kLoadBadEntry, "Fatal: bad image: entry class 3 has no entry method"},
    Malformation{"native_entry_method", [](auto& b, const ImageBuilder::Layout& l) {
                     // The assignment replaces all flags of the method. A native method does not
                     // count as an entry method, so the message is the one for a class without
                     // any.
                     b[l.methodTables[17] + methodrec::kFlags] = methodrec::kFlagNative;
                 }, kLoadBadEntry, "Fatal: bad image: entry class 17 has no entry method"}
));

// A program without static fields writes no static area, wherever its
// empty area is said to start.
TEST(Loader, AnEmptyStaticAreaMayStartAnywhere) {
    std::vector<std::uint8_t> bytes = validProgram().image.build();
    // The same offset is refused in the overlap case above, where the area has two words. With
    // zero words there is nothing to overlap.
    put16(bytes, header::kStaticStateOffset, std::uint16_t(classAt(5)));
    put16(bytes, header::kStaticStateWords, 0);
    EngineHarness h;
    EXPECT_EQ(h.engine.openImage(bytes, "empty-statics.emu"), EmulatorState::ProgramLoaded);
}

TEST(Loader, OversizedFilesAreRefusedBeforeReading) {
    std::vector<std::uint8_t> bytes = validProgram().image.build();
    // One byte over the limit is the smallest size refused. The added bytes are zeros behind an
    // otherwise valid image, so the size alone decides.
    bytes.resize(ProgramImage::kMaxSize + 1);
    TempFile file(bytes);
    EngineHarness h;
    EXPECT_EQ(h.engine.load(file.path()), kLoadTooLarge);
}

}  // namespace
}  // namespace vandu::testing
