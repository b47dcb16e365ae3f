/*
 * Gives the toolchain tests a throwaway folder in which Java sources are written, compiled, linked
 * and emulated by running the real tools as child processes. The steps share that folder: compile
 * leaves class files there, link reads them and leaves an .emu image, and emulate runs there too,
 * so images can be named without a path. The exit code comes back in the ProcessResult, so a
 * caller checks it before taking the next step.
 */
#include "tests/toolchain/JavaWorkspace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vandu::test {

std::string ToolchainPaths::lejosHome() { return VANDU_TEST_LEJOS_HOME; }
std::string ToolchainPaths::vanduEmu() { return VANDU_TEST_EMU; }
std::string ToolchainPaths::programs() { return VANDU_TEST_SOURCE_DIR "/programs"; }
std::string ToolchainPaths::hostApi() { return VANDU_TEST_SOURCE_DIR "/host"; }
std::string ToolchainPaths::examples() { return VANDU_TEST_EXAMPLES; }

JavaWorkspace::JavaWorkspace() {
    std::string pattern = (fs::temp_directory_path() / "vandu-toolchain-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so folder_ can take the name only after the
    // call.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
}

JavaWorkspace::~JavaWorkspace() {
    // A destructor must not throw, so a failed removal is passed over.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void JavaWorkspace::write(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(path(name)).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // tool reads it.
    std::ofstream(path(name), std::ios::binary) << text;
}

void JavaWorkspace::writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> JavaWorkspace::readBytes(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool JavaWorkspace::exists(const std::string& name) const { return fs::exists(path(name)); }

void JavaWorkspace::copyProgram(const std::string& name) const {
    fs::copy_file(ToolchainPaths::programs() + "/" + name, path(name), fs::copy_options::overwrite_existing);
}

ProcessResult JavaWorkspace::compile(const std::vector<std::string>& files) const {
    std::vector<std::string> argv{ToolchainPaths::lejosc(), "-target", "1.1"};
    for (const std::string& f : files) argv.push_back(path(f));
    argv.push_back("-d");
    argv.push_back(folder_);
    return runProcess(argv, folder_);
}

ProcessResult JavaWorkspace::link(const std::string& entryClass) const {
    return runProcess({ToolchainPaths::emuLejos(), entryClass, "-o", entryClass + ".emu"}, folder_,
                      {{"CLASSPATH", folder_}});
}

ProcessResult JavaWorkspace::emulate(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{ToolchainPaths::vanduEmu()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProcess(argv, folder_);
}

std::vector<std::string> programLines(const std::string& emulatorOutput) {
    static const char* const kEngineLines[] = {
        "Reading binary: ", "Installing binary ", "Checking validity of magic number", "Engine starting.",
        "Engine finished.", "Open file: ", "State: ", "[DEBUG]", "Poller: ",
    };
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(emulatorOutput)) {
        bool engine = false;
        for (const char* prefix : kEngineLines) {
            // Only a match at position 0 counts: a program line with "State: " further on is kept,
            // one that starts with it is dropped.
            if (line.rfind(prefix, 0) == 0) engine = true;
        }
        if (!engine) lines.push_back(line);
    }
    return lines;
}

}  // namespace vandu::test
