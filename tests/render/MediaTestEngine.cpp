#include "tests/render/MediaTestEngine.h"

#include <OgreRoot.h>

namespace vandu::test {

MediaTestEngine::MediaTestEngine(const std::string& mediaFolder)
    : headless_(testing::HeadlessEngine::plainRoot(mediaFolder + "/../media-test-ogre.log", {"Codec_STBI"}, this),
                testing::HeadlessParts{true, true, true, mediaFolder + "/config/resources.cfg"}) {
    if (!headless_.ok()) errors_.push_back("the headless engine did not start");
    if (headless_.started()) scene_ = headless_.root().createSceneManager();
}

MediaTestEngine::~MediaTestEngine() {
    if (scene_ != nullptr) headless_.root().destroySceneManager(scene_);
}

void MediaTestEngine::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                                    const Ogre::String&, bool&) {
    // Script warnings (deprecated syntax, say) count too: the next OGRE may
    // not read what this one only warns about.
    if (level >= Ogre::LML_CRITICAL || message.find("ScriptCompiler") != Ogre::String::npos)
        errors_.push_back(message);
}

}  // namespace vandu::test
