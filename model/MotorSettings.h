#pragma once

#include "model/SettingsRecord.h"

namespace vandu {

// One drive motor of a robot; the robot vehicle gives the numbers meaning.
class MotorSettings : public SettingsRecord {
public:
    static constexpr float kDefaultRedline = 10.0f;
    static constexpr float kDefaultBrake = 1000.0f;
    static constexpr float kDefaultMinTorque = 0.25f;
    static constexpr float kDefaultMaxTorque = 0.4f;

    explicit MotorSettings(int engineIndex) : engineid(engineIndex) {}

    std::unique_ptr<wxXmlNode> toXml() const override;
    void fromXml(const wxXmlNode& element, MessageSink& messages) override;

    // Resets the physical values and keeps engineid.
    void restoreDefaults();

    bool operator==(const MotorSettings& other) const;
    bool operator!=(const MotorSettings& other) const { return !(*this == other); }

    int engineid;
    float redline = kDefaultRedline;
    float brake = kDefaultBrake;
    float mintorque = kDefaultMinTorque;
    float maxtorque = kDefaultMaxTorque;
};

}  // namespace vandu
