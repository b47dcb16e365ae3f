#include "tests/physics/HeadlessOgre.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace vandu::test {
namespace {

// Ends the shared headless root after the last test, and frees the image
// handlers the terrain reader registered (a running application's exit does
// that).
class HeadlessOgreEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        shutdownHeadlessRoot();
        wxImage::CleanUpHandlers();
    }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessOgreEnvironment);

}  // namespace
}  // namespace vandu::test
