#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/render/MediaTestEngine.h"

namespace vandu::test {

// A suite whose tests share one headless engine on the build's media folder,
// made before the suite's first test and gone after its last (loading the
// media takes a while).
class MediaOgreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ogre = std::make_unique<MediaTestEngine>(VANDU_MEDIA_DIR); }
    static void TearDownTestSuite() { ogre.reset(); }

    static inline std::unique_ptr<MediaTestEngine> ogre;
};

}  // namespace vandu::test
