// Frees the image handlers the terrain reader registered, after the last
// test (a running application's exit does that).
#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

class StudioImageHandlerCleanup : public ::testing::Environment {
public:
    void TearDown() override { wxImage::CleanUpHandlers(); }
};

[[maybe_unused]] ::testing::Environment* const studioImageHandlerCleanup =
    ::testing::AddGlobalTestEnvironment(new StudioImageHandlerCleanup);

}  // namespace
