// Writes the seed images of the fuzz_image target into the folder given as
// the only argument.

#include "tests/rcx/SamplePrograms.h"
#include "tests/rcx/StaticAreaOverlays.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using namespace vandu::testing::samples;
    namespace overlays = vandu::testing::overlays;
    const std::string folder = argv[1];
    const std::pair<const char*, vandu::testing::ImageBuilder> seeds[] = {
        {"arithmetic.emu", arithmeticLoop(50)}, {"arrays.emu", arrayWork(20)},
        {"calls.emu", methodCalls(20)},         {"allocation.emu", allocation(30)},
        {"pingpong.emu", monitorPingPong(5)},   {"sleepers.emu", sleepers(2, 0)},
        {"mixed.emu", mixedFeatures()},
    };
    // Images whose program writes its static area over another part of the
    // image: the fuzzer mutates the writes, the area and the parts under it.
    const std::pair<const char*, std::vector<std::uint8_t>> overlaySeeds[] = {
        {"static-area-over-method-record.emu", overlays::overMethodRecord()},
        {"static-area-over-exception-table.emu", overlays::overExceptionTable()},
        {"static-area-over-code.emu", overlays::overCode()},
        {"static-area-over-constant-record.emu", overlays::overConstantRecord()},
    };
    for (const auto& [name, image] : seeds) {
        if (!image.writeFile(folder + "/" + name)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    for (const auto& [name, bytes] : overlaySeeds) {
        if (!writeBytes(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
