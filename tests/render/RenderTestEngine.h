#pragma once

#include <memory>
#include <string>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>

#include "render/RenderEngine.h"
#include "tests/support/ProgramLog.h"

namespace vandu::test {

// A render engine without a render system (no display needed), started from
// a configuration folder of its own in the build folder: "plugins.cfg"
// loads only the octree scene manager, the other files are absent. The
// program's log is read back from "VanduMain.log".
class RenderTestEngine : public testing::ProgramLog {
public:
    explicit RenderTestEngine(const std::string& name);
    ~RenderTestEngine();

    RenderEngine& engine() { return *engine_; }

private:
    // Stands in for a render system's buffers (cameras need one); made
    // before the root and gone after it.
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<RenderEngine> engine_;
};

}  // namespace vandu::test
