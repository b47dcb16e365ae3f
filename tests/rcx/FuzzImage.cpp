// Loads arbitrary bytes as a program image and runs what loads for a bounded
// number of instructions on the calling thread.

#include "rcx/Console.h"
#include "rcx/Emulator.h"
#include "rcx/Engine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = [] {
        vandu::setConsoleSink({});
        return true;
    }();
    (void)silenced;
    vandu::Emulator emulator;
    vandu::Engine engine(emulator);
    engine.openImage(std::vector<std::uint8_t>(data, data + size), "fuzz.emu");
    engine.runEngine(50000);
    emulator.takeLogLines();
    return 0;
}
