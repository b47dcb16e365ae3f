#pragma once

#include <string>

#include "render/RenderEngine.h"
#include "tests/support/HeadlessProgramEngine.h"
#include "tests/support/ProgramLog.h"

namespace vandu::test {

// The program's render engine without a render system (no display needed),
// started from a configuration folder of its own in the build folder that
// loads only the octree scene manager. The program's log is read back from
// "VanduMain.log".
class RenderTestEngine : public testing::ProgramLog {
public:
    explicit RenderTestEngine(const std::string& name);
    ~RenderTestEngine();

    RenderEngine& engine() { return headless_.engine(); }

private:
    testing::HeadlessProgramEngine headless_;
};

}  // namespace vandu::test
