/*
 * Checks the shortest path from builder to engine: an image made directly with ImageBuilder adds
 * 40 and 2, stores the sum in a static, and the harness reads back 42.
 */
#include "tests/rcx/EngineHarness.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

TEST(Smoke, AddsAndStores) {
    ImageBuilder b;
    int c = b.addClass();
    int f = b.addStatic(image::kInt);
    Code code;
    code.iconst(40).iconst(2).op(op::iadd).putstatic(c, f).op(op::return_);
    b.addMethod(c, {image::kSigMain, 1, 4, 1, 0, code.bytes(), {}});
    b.setEntryClass(c);
    EngineHarness h;
    auto lines = h.run(b);
    for (auto& l : lines) std::printf("%s\n", l.c_str());
    EXPECT_EQ(h.staticInt(b, f), 42);
}

}  // namespace
}  // namespace vandu::testing
