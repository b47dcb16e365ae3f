#include "tests/render/RenderTestEngine.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace vandu::test {

// The test runner starts each test as a process of its own, several at once:
// the process id keeps tests of one fixture out of each other's folder.
RenderTestEngine::RenderTestEngine(const std::string& name)
    : ProgramLog(VANDU_RENDER_TEST_DIR "/" + name + "-" + std::to_string(::getpid()) + "/"),
      headless_(folder(), {"Plugin_OctreeSceneManager"}, "", testing::HeadlessParts{}) {}

RenderTestEngine::~RenderTestEngine() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

}  // namespace vandu::test
