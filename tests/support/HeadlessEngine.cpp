/*
 * Brings OGRE up without a display and takes it down in the reverse order. The caller supplies a
 * start function that yields the owner of a root; the constructor runs it once the hardware
 * buffers exist, then puts the optional texture, overlay and resource parts on top. Without a
 * root, construction stops early and ok_ stays false. Trouble with the resources also clears ok_,
 * but the root is kept.
 */
#include "tests/support/HeadlessEngine.h"

#include "base/ResourceLocations.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreException.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>

namespace vandu::testing {

namespace {

// A root of OGRE's own, with a log manager made before it so that the root
// writes no log file of its default name.
class PlainRoot : public HeadlessEngine::RootOwner {
public:
    PlainRoot(const std::string& logFile, const std::vector<std::string>& plugins, Ogre::LogListener* listener) {
        logs_ = std::make_unique<Ogre::LogManager>();
        const bool inMemory = logFile.empty();
        // The flags make this the default log, keep it off the debugger output and, for an empty
        // logFile, suppress the file, so that the name then only identifies the log.
        Ogre::Log* log = logs_->createLog(inMemory ? "headless-engine.log" : logFile, true, false, inMemory);
        if (listener != nullptr) log->addListener(listener);
        root_ = std::make_unique<Ogre::Root>("", "", "");
        try {
            for (const std::string& plugin : plugins) root_->loadPlugin(VANDU_OGRE_PLUGIN_DIR "/" + plugin);
        } catch (const Ogre::Exception& error) {
            log->logMessage("Cannot load a plug-in: " + error.getDescription(), Ogre::LML_CRITICAL);
            // Without its root, root() returns null, which the engine's constructor takes as a
            // failed start.
            root_.reset();
        }
    }
    ~PlainRoot() override {
        // The root still logs while it shuts down, so the log manager must outlast it.
        root_.reset();
        logs_.reset();
    }

    Ogre::Root* root() override { return root_.get(); }

private:
    std::unique_ptr<Ogre::LogManager> logs_;
    std::unique_ptr<Ogre::Root> root_;
};

}  // namespace

HeadlessEngine::RootStart HeadlessEngine::plainRoot(const std::string& logFile,
                                                    const std::vector<std::string>& plugins,
                                                    Ogre::LogListener* listener) {
    // The strings are captured by value, so the start may run after the caller's arguments are
    // gone; listener is a bare pointer and must outlive the root and its log.
    return [logFile, plugins, listener] { return std::make_unique<PlainRoot>(logFile, plugins, listener); };
}

HeadlessEngine::HeadlessEngine(const RootStart& start, const HeadlessParts& parts) {
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    owner_ = start();
    root_ = owner_ != nullptr ? owner_->root() : nullptr;
    if (root_ == nullptr) return;
    if (parts.textures) textures_ = std::make_unique<Ogre::DefaultTextureManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::MeshManager::getSingleton()._initialise();
    if (parts.overlays) overlays_ = std::make_unique<Ogre::OverlaySystem>();
    ok_ = true;
    if (!parts.generalGroup) return;

    std::vector<ResourceLocation> locations;
    // A failed read clears ok_ but does not return: the locations gathered so far, if any, are
    // still added and the group is still initialised.
    if (!parts.resourcesFile.empty()) ok_ = readResourceLocations(parts.resourcesFile, locations);
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    try {
        for (const ResourceLocation& location : locations) {
            if (location.group == "General") resources.addResourceLocation(location.location, location.type, location.group);
        }
        resources.initialiseResourceGroup("General");
    } catch (const Ogre::Exception& error) {
        Ogre::LogManager::getSingleton().logMessage("Cannot ready the resources: " + error.getDescription(),
                                                    Ogre::LML_CRITICAL);
        ok_ = false;
    }
}

HeadlessEngine::~HeadlessEngine() {
    // Overlays and textures were made on the running root, so they go before its owner; the
    // buffers go last because meshes freed with the root still release theirs.
    overlays_.reset();
    textures_.reset();
    owner_.reset();
    buffers_.reset();
}

}  // namespace vandu::testing
