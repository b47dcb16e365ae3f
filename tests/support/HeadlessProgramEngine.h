#pragma once

#include "tests/support/HeadlessEngine.h"

#include <string>
#include <vector>

namespace Ogre {
class LogListener;
}

namespace vandu {
class RenderEngine;
}

namespace vandu::testing {

// The program's own render engine started headless (HeadlessEngine), from
// the configuration folder given, made afresh: "plugins.cfg" loads the named
// plug-ins of OGRE's plug-in folder, "resources.cfg" is the media folder's
// when one is given, and "ogre.cfg" is absent. The program's log goes to
// "VanduMain.log" there; listener, if any, hears the engine's default log
// until the engine ends.
class HeadlessProgramEngine {
public:
    HeadlessProgramEngine(const std::string& folder, const std::vector<std::string>& plugins,
                          const std::string& mediaFolder, const HeadlessParts& parts,
                          Ogre::LogListener* listener = nullptr);

    // False when the folder could not be written or the engine not started.
    bool ok() const { return engine_ != nullptr && headless_.ok(); }
    RenderEngine& engine() { return *engine_; }
    Ogre::Root& root() { return headless_.root(); }

private:
    RenderEngine* engine_ = nullptr;  // owned by headless_
    HeadlessEngine headless_;
};

}  // namespace vandu::testing
