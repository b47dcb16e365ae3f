#pragma once

#include <memory>
#include <string>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include "render/RenderEngine.h"
#include "render/SceneRegistry.h"

namespace vandu::test {

// The program's render engine without a render system (no display needed),
// with the media folder's resources, the image codec, the overlay system and
// scenes 0 and 1 in a registry, as the scenes find them once the render
// window exists. The program's log is read back from "VanduMain.log".
class StudioTestEngine {
public:
    explicit StudioTestEngine(const std::string& name);
    ~StudioTestEngine();
    StudioTestEngine(const StudioTestEngine&) = delete;
    StudioTestEngine& operator=(const StudioTestEngine&) = delete;

    Ogre::Root& root() { return engine_->root(); }
    SceneRegistry& registry() { return registry_; }
    const std::string& folder() const { return folder_; }
    // The messages of the program's log, without their time stamps.
    std::vector<std::string> logLines() const;
    int countLines(const std::string& text) const;
    int countContaining(const std::string& text) const;

private:
    std::string folder_;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<RenderEngine> engine_;
    std::unique_ptr<Ogre::DefaultTextureManager> textures_;
    std::unique_ptr<Ogre::OverlaySystem> overlays_;
    SceneRegistry registry_;
};

}  // namespace vandu::test
