/*
 * Starts the program's RenderEngine on a freshly written configuration folder and hands it to
 * HeadlessEngine as the owner of the root. The start function given to headless_ writes the
 * folder, makes the owner and notes the engine in engine_, all while headless_ is being
 * constructed. This relies on engine_ being declared before headless_: its null initialiser then
 * runs first and cannot wipe the pointer.
 */
#include "tests/support/HeadlessProgramEngine.h"

#include "render/RenderEngine.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace vandu::testing {

namespace {

bool writeEngineFolder(const std::string& folder, const std::vector<std::string>& plugins,
                       const std::string& mediaFolder) {
    std::error_code error;
    // A missing folder is no error here; an existing one loses all its contents, so folder must
    // hold nothing worth keeping.
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    if (error) return false;
    std::ofstream list(folder + "/plugins.cfg");
    list << "PluginFolder=" VANDU_OGRE_PLUGIN_DIR "\n";
    for (const std::string& plugin : plugins) list << "Plugin=" << plugin << "\n";
    // Closing flushes the buffered text, so the check after it also catches a write that fails
    // only at the end.
    list.close();
    if (!list) return false;
    if (mediaFolder.empty()) return true;
    return std::filesystem::copy_file(mediaFolder + "/config/resources.cfg", folder + "/resources.cfg", error);
}

class ProgramEngineRoot : public HeadlessEngine::RootOwner {
public:
    ProgramEngineRoot(const std::string& folder, Ogre::LogListener* listener)
        : engine_(std::make_unique<RenderEngine>(folder)), listener_(listener) {
        // The listener joins once the engine is constructed, so it does not hear lines logged
        // during that construction.
        if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr(); logs != nullptr && listener_ != nullptr)
            logs->getDefaultLog()->addListener(listener_);
    }
    ~ProgramEngineRoot() override {
        // Taken off before the engine ends, so that the listener is not called during the
        // shutdown.
        if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr(); logs != nullptr && listener_ != nullptr)
            logs->getDefaultLog()->removeListener(listener_);
        engine_.reset();
    }

    // An engine that is not ok counts as no root, so HeadlessEngine reports a failed start.
    Ogre::Root* root() override { return engine_->ok() ? &engine_->root() : nullptr; }
    RenderEngine& engine() { return *engine_; }

private:
    std::unique_ptr<RenderEngine> engine_;
    Ogre::LogListener* listener_;
};

}  // namespace

HeadlessProgramEngine::HeadlessProgramEngine(const std::string& folder, const std::vector<std::string>& plugins,
                                             const std::string& mediaFolder, const HeadlessParts& parts,
                                             Ogre::LogListener* listener)
    : headless_(
          [&]() -> std::unique_ptr<HeadlessEngine::RootOwner> {
              if (!writeEngineFolder(folder, plugins, mediaFolder)) return nullptr;
              auto owner = std::make_unique<ProgramEngineRoot>(folder, listener);
              // The pointer outlives the move of owner, since the engine stays in place on the
              // heap; after a failed folder write it remains null.
              engine_ = &owner->engine();
              return owner;
          },
          parts) {}

}  // namespace vandu::testing
