// Frees the image handlers the tests and the terrain reader registered,
// after the last test (a running application's exit does that), so that the
// leak checker sees none. Linked into each test program that reads pictures.
#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

class ImageHandlerCleanup : public ::testing::Environment {
public:
    void TearDown() override { wxImage::CleanUpHandlers(); }
};

[[maybe_unused]] ::testing::Environment* const imageHandlerCleanup =
    ::testing::AddGlobalTestEnvironment(new ImageHandlerCleanup);

}  // namespace
