#include "tests/render/StudioTestEngine.h"

namespace vandu::test {

StudioTestEngine::StudioTestEngine(const std::string& testFolder, const std::string& name,
                                   Ogre::LogListener* listener)
    : ProgramLog(testFolder + "/" + name + "/"),
      headless_(folder(), {"Plugin_OctreeSceneManager", "Codec_STBI"}, VANDU_MEDIA_DIR,
                // The media's own resource locations; only its "General" group
                // is initialised, the shader library's needs a render system.
                testing::HeadlessParts{true, true, true, ""}, listener) {
    if (!headless_.ok()) return;
    registry_.setEngine(&headless_.root(), nullptr);
    ok_ = registry_.addView(kStudioScene);
    ok_ = registry_.addView(kSimulationScene) && ok_;
}

StudioTestEngine::~StudioTestEngine() { registry_.clear(); }

}  // namespace vandu::test
