#include "tests/physics/HeadlessOgre.h"

#include <gtest/gtest.h>

namespace vandu::test {
namespace {

// Ends the shared headless root after the last test.
class HeadlessOgreEnvironment : public ::testing::Environment {
public:
    void TearDown() override { shutdownHeadlessRoot(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessOgreEnvironment);

}  // namespace
}  // namespace vandu::test
