#pragma once

#include "model/SettingsRecord.h"
#include "model/Vector3f.h"

#include <string>

namespace vandu {

// One wheel of a robot. It remembers the engine index and position it was
// built with, and returns to them when its defaults are restored.
class WheelSettings : public SettingsRecord {
public:
    static constexpr const char* kDefaultMesh = "Wheel.mesh";
    static constexpr float kDefaultMass = 0.01f;
    static constexpr float kDefaultPower = 1.0f;
    static constexpr float kDefaultBreak = 0.001f;
    static constexpr float kDefaultBouncyness = 0.0f;
    static constexpr float kDefaultFriction = 100.0f;
    static constexpr float kDefaultFds = 1.0f;

    WheelSettings(int engineIndex, float x, float y, float z);

    std::unique_ptr<wxXmlNode> toXml() const override;
    void fromXml(const wxXmlNode& element, MessageSink& messages) override;

    void restoreDefaults();

    // Compares every field, the construction values included.
    bool operator==(const WheelSettings& other) const;
    bool operator!=(const WheelSettings& other) const { return !(*this == other); }

    int engineid;
    int defaultEngineId;
    std::string mesh = kDefaultMesh;
    Vector3f position;
    Vector3f defaultPosition;
    float mass = kDefaultMass;
    float power = kDefaultPower;
    // The wheel's "break" value (a C++ keyword, hence the underscore); not
    // the motor's brake.
    float break_ = kDefaultBreak;
    float bouncyness = kDefaultBouncyness;
    float friction = kDefaultFriction;
    float fds = kDefaultFds;
};

}  // namespace vandu
