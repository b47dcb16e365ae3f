#pragma once

#include <memory>
#include <string>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLog.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include "render/RenderEngine.h"
#include "tests/support/ProgramLog.h"
#include "render/SceneRegistry.h"

namespace vandu::test {

// The program's render engine without a render system (no display needed),
// with the media folder's resources, the image codec, the overlay system and
// scenes 0 and 1 in a registry, as the scenes find them once the render
// window exists. The program's log is read back from "VanduMain.log"; a
// listener given hears the engine's log from its start to the engine's end.
class StudioTestEngine : public testing::ProgramLog {
public:
    explicit StudioTestEngine(const std::string& name, Ogre::LogListener* listener = nullptr);
    ~StudioTestEngine();
    StudioTestEngine(const StudioTestEngine&) = delete;
    StudioTestEngine& operator=(const StudioTestEngine&) = delete;

    // False when the engine or the two views could not be made.
    bool ok() const { return ok_; }
    Ogre::Root& root() { return engine_->root(); }
    SceneRegistry& registry() { return registry_; }

private:
    Ogre::LogListener* listener_ = nullptr;
    bool ok_ = false;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<RenderEngine> engine_;
    std::unique_ptr<Ogre::DefaultTextureManager> textures_;
    std::unique_ptr<Ogre::OverlaySystem> overlays_;
    SceneRegistry registry_;
};

}  // namespace vandu::test
