// Images whose static area lies over other parts of the image. The running
// program writes the static area, so the loader refuses it over what the
// interpreter reads without checking again (method records, exception
// tables); over code and constants, which the interpreter checks as it reads
// them, the program runs and meets a guard. The sanitizer builds check that
// nothing outside the image is read on the way.

#include "tests/rcx/EngineHarness.h"
#include "tests/rcx/StaticAreaOverlays.h"

#include <gtest/gtest.h>

namespace vandu::testing {
namespace {

using namespace image;

struct Overlay {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    const char* refusal;  // the loader's line, or nullptr when the image loads
    int guard;            // the assertion code a loaded program ends with
};

std::ostream& operator<<(std::ostream& out, const Overlay& o) { return out << o.name; }

class StaticAreaOverlay : public ::testing::TestWithParam<Overlay> {};

TEST_P(StaticAreaOverlay, IsRefusedOrEndsWithAGuard) {
    const Overlay& o = GetParam();
    const std::vector<std::uint8_t> bytes = o.make();
    EngineHarness h;
    if (o.refusal != nullptr) {
        EXPECT_EQ(h.engine.openImage(bytes, "overlay.emu"), EmulatorState::LoadFailed);
        EXPECT_EQ(h.emulator.takeLogLines().back(), o.refusal);
        ProgramImage image(bytes);
        std::string problem;
        EXPECT_EQ(image.validate(problem), kLoadBadStatics);
        EXPECT_EQ(h.engine.runEngine(1000), -1);
        return;
    }
    ASSERT_EQ(h.engine.openImage(bytes, "overlay.emu"), EmulatorState::ProgramLoaded);
    h.engine.runEngine(EngineHarness::kBudget);
    const std::vector<std::string> lines = h.emulator.takeLogLines();
    EXPECT_TRUE(EngineHarness::contains(lines, "Engine finished."));
    EXPECT_EQ(EngineHarness::programLines(lines),
              std::vector<std::string>{"Assertion violation: " + std::to_string(o.guard)});
}

INSTANTIATE_TEST_SUITE_P(Regions, StaticAreaOverlay, ::testing::Values(
    Overlay{"method_record", overlays::overMethodRecord,
            "Fatal: bad image: class 18: static area overlaps the method table", 0},
    Overlay{"exception_table", overlays::overExceptionTable,
            "Fatal: bad image: class 17: method 0: static area overlaps the exception table", 0},
    Overlay{"code", overlays::overCode, nullptr, kGuardCode},
    Overlay{"constant_record", overlays::overConstantRecord, nullptr, kGuardStatic}
));

}  // namespace
}  // namespace vandu::testing
