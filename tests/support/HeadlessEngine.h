#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class DefaultHardwareBufferManager;
class DefaultTextureManager;
class LogListener;
class OverlaySystem;
class Root;
}  // namespace Ogre

namespace vandu::testing {

// What a headless engine readies beyond its root's material and mesh
// managers.
struct HeadlessParts {
    // A texture manager standing in for a render system's: pictures are
    // read into textures, never handed to a graphics card.
    bool textures = false;
    bool overlays = false;
    // Initialises the "General" resource group, after adding the "General"
    // locations of this resources.cfg (when not empty; the root's owner may
    // have added them). The other groups of the media folder need a render
    // system (the shader library).
    bool generalGroup = false;
    std::string resourcesFile;
};

// OGRE for tests that need no display: a root without a render system, the
// stand-in hardware buffers a render system would own (meshes and cameras
// need them), made before the root and gone after it, the material and mesh
// managers initialised, and the parts asked for. A process has one root at
// a time.
class HeadlessEngine {
public:
    // Makes the root and ends it when destroyed: a plain OGRE root, or the
    // program's own render engine.
    class RootOwner {
    public:
        virtual ~RootOwner() = default;
        // Null when the root could not be made.
        virtual Ogre::Root* root() = 0;
    };
    using RootStart = std::function<std::unique_ptr<RootOwner>()>;

    // A plain root with the named plug-ins of OGRE's plug-in folder (such as
    // "Codec_STBI"). Its log is written to logFile, or kept in memory when
    // logFile is empty; listener, if any, hears every line of it.
    static RootStart plainRoot(const std::string& logFile, const std::vector<std::string>& plugins = {},
                               Ogre::LogListener* listener = nullptr);

    HeadlessEngine(const RootStart& start, const HeadlessParts& parts);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    // False when the root could not be made or the resources not read.
    bool ok() const { return ok_; }
    // Whether there is a root at all (there may be when ok() is false).
    bool started() const { return root_ != nullptr; }
    Ogre::Root& root() { return *root_; }
    RootOwner& owner() { return *owner_; }

private:
    bool ok_ = false;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<RootOwner> owner_;
    Ogre::Root* root_ = nullptr;
    std::unique_ptr<Ogre::DefaultTextureManager> textures_;
    std::unique_ptr<Ogre::OverlaySystem> overlays_;
};

}  // namespace vandu::testing
