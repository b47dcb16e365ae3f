#pragma once

#include <cstdint>
#include <functional>

namespace vandu {

// The time in whole seconds that stamps received infrared bytes and decides
// when they are too old to read. It follows the host's monotonic clock; tests
// install their own source to age bytes without waiting.
using InfraredClockSource = std::function<std::int64_t()>;

std::int64_t infraredNow();
void setInfraredClock(InfraredClockSource source);  // an empty source restores the host's

}  // namespace vandu
