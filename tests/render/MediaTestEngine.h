#pragma once

#include <OgreLog.h>
#include <OgreSceneManager.h>

#include <string>
#include <vector>

#include "tests/support/HeadlessEngine.h"

namespace vandu::test {

// OGRE without a render system (testing::HeadlessEngine: nothing needs a
// display), with the overlay system, the image codec plug-in and the media
// folder's "General" resource group initialised, as the program's scenes
// will find them, and one scene manager. Every log line at error level and
// every script compiler complaint is kept, so a test can show that the
// media's scripts parsed cleanly.
class MediaTestEngine : public Ogre::LogListener {
public:
    explicit MediaTestEngine(const std::string& mediaFolder);
    ~MediaTestEngine() override;

    const std::vector<std::string>& errors() const { return errors_; }
    Ogre::SceneManager& scene() { return *scene_; }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool& skip) override;

private:
    std::vector<std::string> errors_;
    testing::HeadlessEngine headless_;
    Ogre::SceneManager* scene_ = nullptr;
};

}  // namespace vandu::test
