// An input port's conversions: the raw value each type of sensor gives for
// a reading, and what each mode makes of it, counts included.

#include "rcx/SensorPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandu::testing {
namespace {

struct Step {
    int reading;
    int raw;
    std::int32_t value;
    bool boolean;
};

struct PortCase {
    const char* name;
    int type;
    int mode;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const PortCase& c) { return out << c.name; }

class SensorPortTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(SensorPortTest, ConvertsEachReading) {
    const PortCase& c = GetParam();
    SensorPort port;
    port.setType(c.type);
    port.setMode(c.mode);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ", reading " + std::to_string(step.reading));
        port.sample(static_cast<std::uint16_t>(step.reading));
        EXPECT_EQ(port.read(SensorPort::kReadRaw), step.raw);
        EXPECT_EQ(port.read(SensorPort::kReadValue), step.value);
        EXPECT_EQ(port.read(SensorPort::kReadBoolean), step.boolean ? 1 : 0);
    }
}

using P = SensorPort;

INSTANTIATE_TEST_SUITE_P(Modes, SensorPortTest, ::testing::Values(
    // Raw type: the reading is the raw value, held to the converter's range.
    PortCase{"raw_passes_the_reading", P::kTypeRaw, P::kModeRaw,
             {{55, 55, 55, true}, {700, 700, 700, false}, {5000, 1023, 1023, false}, {-4, 0, 0, true}}},
    // The boolean keeps its value between the two thresholds.
    PortCase{"boolean_thresholds_with_hysteresis", P::kTypeRaw, P::kModeBoolean,
             {{600, 600, 0, false}, {500, 500, 0, false}, {459, 459, 1, true}, {520, 520, 1, true},
              {563, 563, 0, false}}},
    // With a slope the boolean follows fast changes, not levels.
    PortCase{"boolean_slope", P::kTypeRaw, P::kModeBoolean | 10,
             {{800, 800, 0, false}, {795, 795, 0, false}, {780, 780, 1, true}, {785, 785, 1, true},
              {900, 900, 0, false}}},
    PortCase{"touch_boolean", P::kTypeTouch, P::kModeBoolean,
             {{0, 1023, 0, false}, {1, 0, 1, true}, {0, 1023, 0, false}}},
    PortCase{"touch_percent", P::kTypeTouch, P::kModePercent, {{1, 0, 100, true}, {0, 1023, 0, false}}},
    // Three presses: the pulse count counts presses, the edge count both
    // ways; a reading that does not change is no press.
    PortCase{"touch_pulse_counts_presses", P::kTypeTouch, P::kModePulse,
             {{0, 1023, 0, false}, {1, 0, 1, true}, {1, 0, 1, true}, {0, 1023, 1, false}, {1, 0, 2, true},
              {0, 1023, 2, false}, {1, 0, 3, true}}},
    PortCase{"touch_edge_counts_both_ways", P::kTypeTouch, P::kModeEdge,
             {{0, 1023, 0, false}, {1, 0, 1, true}, {0, 1023, 2, false}, {1, 0, 3, true}}},
    // A sensor pressed when first seen has not been pressed yet.
    PortCase{"touch_pressed_at_start_is_no_pulse", P::kTypeTouch, P::kModePulse,
             {{1, 0, 0, true}, {0, 1023, 0, false}, {1, 0, 1, true}}},
    PortCase{"light_percent_gives_the_percentage_back", P::kTypeLight, P::kModePercent,
             {{0, 1022, 0, false}, {37, 763, 37, false}, {100, 322, 100, true}, {120, 182, 100, true}}},
    PortCase{"light_raw", P::kTypeLight, P::kModeRaw, {{50, 672, 672, false}}},
    PortCase{"raw_percent", P::kTypeRaw, P::kModePercent, {{0, 0, 100, true}, {1023, 1023, 0, false}, {512, 512, 49, false}}},
    // Temperatures in tenths of a degree, to the converter's resolution.
    PortCase{"temperature_celsius", P::kTypeTemperature, P::kModeCelsius,
             {{215, 613, 215, false}, {-100, 865, -100, false}, {0, 785, 0, false}}},
    PortCase{"temperature_fahrenheit", P::kTypeTemperature, P::kModeFahrenheit,
             {{200, 625, 680, false}, {0, 785, 320, false}}},
    // Counts from the first reading on, up and down, across the 16-bit wrap.
    PortCase{"rotation_angle_counts_steps", P::kTypeRotation, P::kModeAngle,
             {{100, 1023, 0, false}, {101, 780, 1, false}, {116, 1023, 16, false}, {90, 525, -10, false}}},
    PortCase{"rotation_angle_backwards_through_zero", P::kTypeRotation, P::kModeAngle,
             {{2, 525, 0, false}, {-3, 780, -5, false}}},
    PortCase{"rotation_angle_across_the_wrap", P::kTypeRotation, P::kModeAngle,
             {{32766, 525, 0, false}, {-32767, 780, 3, false}, {-32768, 1023, 2, false}}}),
    [](const ::testing::TestParamInfo<PortCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(SensorPortCounts, SetValueRebasesTheCountAndSettingTheModeStartsItAtZero) {
    SensorPort port;
    port.setType(SensorPort::kTypeRotation);
    port.setMode(SensorPort::kModeAngle);
    port.sample(0);
    port.sample(40);
    EXPECT_EQ(port.value(), 40);
    port.setValue(0);
    port.sample(60);
    EXPECT_EQ(port.value(), 20) << "counted on from the rebased value";
    port.setValue(-5);
    port.sample(61);
    EXPECT_EQ(port.value(), -4);
    port.setMode(SensorPort::kModeAngle);
    EXPECT_EQ(port.value(), 0);
    port.sample(64);
    EXPECT_EQ(port.value(), 3);
}

TEST(SensorPortCounts, ATypeOrModeSetLaterConvertsTheReadingThere) {
    SensorPort port;
    port.sample(1);
    EXPECT_EQ(port.value(), 1) << "raw type and mode at first";
    port.setType(SensorPort::kTypeTouch);
    EXPECT_EQ(port.value(), 0) << "a pressed touch sensor pulls the input to 0";
    EXPECT_TRUE(port.boolean());
    port.setMode(SensorPort::kModeBoolean);
    EXPECT_EQ(port.value(), 1);
    port.setType(9);  // no such type: nothing changes
    EXPECT_EQ(port.type(), SensorPort::kTypeTouch);
    port.setBoolean(false);
    EXPECT_FALSE(port.boolean());
}

}  // namespace
}  // namespace vandu::testing
