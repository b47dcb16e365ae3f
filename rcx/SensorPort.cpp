#include "rcx/SensorPort.h"

#include <algorithm>

namespace vandu {
namespace {

// The boolean's thresholds without a slope: below the first the value is 1,
// above the second 0, in between it keeps what it was.
constexpr int kTrueBelow = 460;
constexpr int kFalseAbove = 562;
// A closed switch pulls the input down, an open one leaves it up.
constexpr int kTouchPressedRaw = 0;
// The rotation sensor's four states, one per step of a sixteenth of a turn.
constexpr int kRotationRaw[4] = {1023, 780, 525, 370};

int clampRaw(long value) { return int(std::clamp<long>(value, 0, SensorPort::kMaxRaw)); }

}  // namespace

int SensorPort::rawFromReading(int type, int reading) {
    switch (type) {
    case kTypeTouch: return reading != 0 ? kTouchPressedRaw : kMaxRaw;
    case kTypeLight: return clampRaw((146L - reading) * 7);
    case kTypeTemperature: return clampRaw(785L - long(reading) * 4 / 5);
    case kTypeRotation: return kRotationRaw[reading & 3];
    default: return clampRaw(reading);
    }
}

void SensorPort::setType(int type) {
    if (type < kTypeRaw || type > kTypeRotation) return;
    type_ = type;
    if (!seen_) return;
    raw_ = rawFromReading(type_, lastReading_);
    decideBoolean(raw_, true);
    if (!counting()) value_ = convertedValue();
}

void SensorPort::setMode(int modeByte) {
    mode_ = modeByte & 0xEF;
    value_ = counting() ? 0 : convertedValue();
}

void SensorPort::setValue(std::int32_t value) { value_ = value; }

void SensorPort::setBoolean(bool value) { boolean_ = value; }

bool SensorPort::counting() const {
    const int m = mode();
    return m == kModeEdge || m == kModePulse || m == kModeAngle;
}

std::int32_t SensorPort::convertedValue() const {
    switch (mode()) {
    case kModeBoolean: return boolean_ ? 1 : 0;
    case kModePercent:
        if (type_ == kTypeLight) return std::clamp(146 - raw_ / 7, 0, 100);
        return (kMaxRaw - raw_) * 100 / kMaxRaw;
    case kModeCelsius: return (785 - raw_) * 5 / 4;
    case kModeFahrenheit: return (785 - raw_) * 5 / 4 * 9 / 5 + 320;
    case kModeRaw: return raw_;
    default: return value_;
    }
}

void SensorPort::decideBoolean(int previousRaw, bool fresh) {
    if (slope() == 0 || fresh) {
        if (raw_ < kTrueBelow) boolean_ = true;
        else if (raw_ > kFalseAbove) boolean_ = false;
        return;
    }
    const int change = raw_ - previousRaw;
    if (change < -slope()) boolean_ = true;
    else if (change > slope()) boolean_ = false;
}

void SensorPort::sample(std::uint16_t reading) {
    const int now = std::int16_t(reading);
    if (seen_ && now == lastReading_) return;
    const bool fresh = !seen_;
    const int previousRaw = raw_;
    const bool wasTrue = boolean_;
    raw_ = rawFromReading(type_, now);
    decideBoolean(previousRaw, fresh);
    switch (mode()) {
    case kModeEdge:
        if (!fresh && boolean_ != wasTrue) ++value_;
        break;
    case kModePulse:
        if (!fresh && boolean_ && !wasTrue) ++value_;
        break;
    case kModeAngle:
        // The reading's steps since the last one, across its 16-bit wrap.
        if (!fresh) value_ += std::int16_t(std::uint16_t(now - lastReading_));
        break;
    default: value_ = convertedValue(); break;
    }
    lastReading_ = now;
    seen_ = true;
}

std::int32_t SensorPort::read(int reading) const {
    switch (reading) {
    case kReadRaw: return raw_;
    case kReadBoolean: return boolean_ ? 1 : 0;
    default: return value_;
    }
}

}  // namespace vandu
