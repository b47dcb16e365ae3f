// Writes the seed images of the fuzz_image target into the folder given as
// the only argument.

#include "tests/rcx/SamplePrograms.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using namespace vandu::testing::samples;
    const std::string folder = argv[1];
    const std::pair<const char*, vandu::testing::ImageBuilder> seeds[] = {
        {"arithmetic.emu", arithmeticLoop(50)}, {"arrays.emu", arrayWork(20)},
        {"calls.emu", methodCalls(20)},         {"allocation.emu", allocation(30)},
        {"pingpong.emu", monitorPingPong(5)},   {"sleepers.emu", sleepers(2, 0)},
        {"mixed.emu", mixedFeatures()},
    };
    for (const auto& [name, image] : seeds) {
        if (!image.writeFile(folder + "/" + name)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
