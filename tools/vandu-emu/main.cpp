// vandu-emu: runs leJOS program images in emulated RCX bricks without the
// simulator's windows, printing what the programs log.
#include "rcx/Console.h"
#include "tools/vandu-emu/EmuOptions.h"
#include "tools/vandu-emu/EmuSession.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace vandu;
    std::vector<std::string> args(argv + 1, argv + argc);
    emu::EmuOptions options;
    std::string error;
    if (!emu::parseEmuOptions(args, options, error)) {
        std::fprintf(stderr, "vandu-emu: %s\n%s", error.c_str(), emu::kUsage);
        return 64;
    }
    if (options.help) {
        std::fputs(emu::kUsage, stdout);
        return 0;
    }
    if (options.console) {
        setConsoleSink([](const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        });
    } else {
        setConsoleSink({});
    }
    emu::EmuSession session(options);
    return session.run();
}
