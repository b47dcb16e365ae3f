#pragma once

#include "tests/toolchain/ChildProcess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vandu::test {

// Where the build put the leJOS home, vandu-emu and the test programs.
struct ToolchainPaths {
    static std::string lejosHome();
    static std::string lejosc() { return lejosHome() + "/bin/lejosc"; }
    static std::string emuLejos() { return lejosHome() + "/bin/emu-lejos"; }
    static std::string libraryClasses() { return lejosHome() + "/lib/classes"; }
    static std::string vanduEmu();
    static std::string programs();   // tests/toolchain/programs
    static std::string hostApi();    // tests/toolchain/host
    static std::string examples();   // <build>/examples
};

// A temporary folder with Java sources, compiled and linked by the real tools.
// Removed with everything in it when the workspace goes.
class JavaWorkspace {
public:
    JavaWorkspace();
    ~JavaWorkspace();
    JavaWorkspace(const JavaWorkspace&) = delete;
    JavaWorkspace& operator=(const JavaWorkspace&) = delete;

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    void write(const std::string& name, const std::string& text) const;
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> readBytes(const std::string& name) const;
    bool exists(const std::string& name) const;
    void copyProgram(const std::string& name) const;  // from tests/toolchain/programs

    // lejosc -target 1.1 FILES -d FOLDER, as the editor runs it.
    ProcessResult compile(const std::vector<std::string>& files) const;
    // emu-lejos CLASS -o CLASS.emu with CLASSPATH = the folder, run in the folder.
    ProcessResult link(const std::string& entryClass) const;
    // vandu-emu [--seconds S] [extra...] IMAGES...
    ProcessResult emulate(const std::vector<std::string>& arguments) const;

private:
    std::string folder_;
};

// The lines a program logged in vandu-emu, without the engine's own progress lines.
std::vector<std::string> programLines(const std::string& emulatorOutput);

}  // namespace vandu::test
