#pragma once

#include <string>

#include "render/SceneRegistry.h"
#include "tests/support/HeadlessProgramEngine.h"
#include "tests/support/ProgramLog.h"

namespace Ogre {
class LogListener;
}

namespace vandu::test {

// The program's render engine without a render system (no display needed),
// with the media folder's resources, the image codec, the overlay system and
// the simulation and studio views in a registry, as the scenes find them
// once the render window exists. Its folder is name under testFolder. The
// program's log is read back from "VanduMain.log"; a listener given hears
// the engine's log until the engine's end.
class StudioTestEngine : public testing::ProgramLog {
public:
    StudioTestEngine(const std::string& testFolder, const std::string& name, Ogre::LogListener* listener = nullptr);
    ~StudioTestEngine();
    StudioTestEngine(const StudioTestEngine&) = delete;
    StudioTestEngine& operator=(const StudioTestEngine&) = delete;

    // False when the engine or the two views could not be made.
    bool ok() const { return ok_; }
    Ogre::Root& root() { return headless_.root(); }
    SceneRegistry& registry() { return registry_; }

private:
    testing::HeadlessProgramEngine headless_;
    SceneRegistry registry_;
    bool ok_ = false;
};

}  // namespace vandu::test
