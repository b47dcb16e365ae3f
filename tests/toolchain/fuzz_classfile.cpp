// libFuzzer target: arbitrary bytes as a user's class file, parsed and, when
// they parse, linked as the entry class against the real class library.

#include "tools/lejos/linker/ClassFile.h"
#include "tools/lejos/linker/Linker.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    vandu::lejos::ClassFile cf;
    std::string error;
    if (!vandu::lejos::parseClassFile(bytes, cf, error)) return 0;
    vandu::lejos::ClassPath classPath({VANDU_TEST_LEJOS_HOME "/lib/classes"});
    classPath.addClass(cf.name, bytes);
    vandu::lejos::LinkResult result = vandu::lejos::linkProgram(classPath, cf.name);
    if (result.ok == result.image.empty()) __builtin_trap();
    return 0;
}
