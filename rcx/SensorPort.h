#pragma once

#include <cstdint>

namespace vandu {

// One input port as the brick's firmware keeps it for a program: the type
// and mode the program set, the raw value (0..1023) the port's converter
// would give for the sensor's reading, and the value of the mode, counts
// included. The reading is what the sensor plug-in measures (a touch 0 or
// 1, a light percentage, a rotation count in 16ths of a turn, a temperature
// in tenths of a degree Celsius); the type says how that becomes a raw
// value, as the kind of sensor plugged in would drive the converter:
//
//   raw type          raw = the reading, held to 0..1023
//   touch             pressed (reading not 0) 0, released 1023
//   light             raw = (146 - percent) * 7
//   temperature       raw = 785 - tenths * 4 / 5
//   rotation          one of four raw values by the count's lowest two bits
//
// The mode then turns the raw value into the program's value:
//
//   raw               the raw value
//   boolean           1 below raw 460, 0 above 562, unchanged between; with a
//                     slope s, 1 when raw falls by more than s between two
//                     readings and 0 when it rises by more than s
//   edge, pulse       counts each change of the boolean value (edge) or each
//                     change to 1, a press (pulse)
//   percent           (1023 - raw) * 100 / 1023; for a light sensor
//                     146 - raw / 7, held to 0..100
//   Celsius, Fahrenheit  tenths of a degree: (785 - raw) * 5 / 4, and that
//                     * 9 / 5 + 320
//   angle             counts the reading's steps up and down (a rotation
//                     sensor's 16ths of a turn, with their direction)
//
// Setting the mode starts its count at 0; setting the value (the class
// library's setPreviousValue) rebases the count there.
class SensorPort {
public:
    enum Type { kTypeRaw = 0, kTypeTouch = 1, kTypeTemperature = 2, kTypeLight = 3, kTypeRotation = 4 };
    enum Mode {
        kModeRaw = 0x00,
        kModeBoolean = 0x20,
        kModeEdge = 0x40,
        kModePulse = 0x60,
        kModePercent = 0x80,
        kModeCelsius = 0xA0,
        kModeFahrenheit = 0xC0,
        kModeAngle = 0xE0,
    };
    // What a program reads: 0 raw, 1 the mode's value, 2 boolean.
    enum Reading { kReadRaw = 0, kReadValue = 1, kReadBoolean = 2 };

    static constexpr int kMaxRaw = 1023;

    // Types 0..4; others are ignored.
    void setType(int type);
    // The mode byte: mode in the high three bits, slope in the low four.
    void setMode(int modeByte);
    void setValue(std::int32_t value);
    void setBoolean(bool value);

    // Takes the sensor's reading (as the Emulator holds it, 16 bits); a
    // reading that did not change since the last one changes nothing.
    void sample(std::uint16_t reading);

    int type() const { return type_; }
    int mode() const { return mode_ & 0xE0; }
    int slope() const { return mode_ & 0x0F; }
    int raw() const { return raw_; }
    std::int32_t value() const { return value_; }
    bool boolean() const { return boolean_; }
    std::int32_t read(int reading) const;

    // The raw value a sensor of `type` gives for `reading`.
    static int rawFromReading(int type, int reading);

private:
    bool counting() const;
    // The value of a mode that follows the raw value (not a counting one).
    std::int32_t convertedValue() const;
    void decideBoolean(int previousRaw, bool fresh);

    int type_ = kTypeRaw;
    int mode_ = kModeRaw;
    bool seen_ = false;
    int lastReading_ = 0;
    int raw_ = kMaxRaw;
    std::int32_t value_ = 0;
    bool boolean_ = false;
};

}  // namespace vandu
