#pragma once

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <memory>
#include <string>
#include <vector>

namespace vandu::test {

// An OGRE root without a render system (nothing needs a display), with the
// overlay system, the image codec plug-in and the media folder's "General"
// resource group initialised, as the program's scenes will find them. Every
// log line at error level and every script compiler complaint is kept, so
// a test can show that the media's scripts parsed cleanly.
class HeadlessOgre : public Ogre::LogListener {
public:
    explicit HeadlessOgre(const std::string& mediaFolder);
    ~HeadlessOgre() override;

    const std::vector<std::string>& errors() const { return errors_; }
    Ogre::SceneManager& scene() { return *scene_; }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool& skip) override;

private:
    std::vector<std::string> errors_;
    std::unique_ptr<Ogre::LogManager> logs_;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<Ogre::Root> root_;
    std::unique_ptr<Ogre::DefaultTextureManager> textures_;
    std::unique_ptr<Ogre::OverlaySystem> overlays_;
    Ogre::SceneManager* scene_ = nullptr;
};

}  // namespace vandu::test
