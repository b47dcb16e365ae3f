#pragma once

#include "model/Colour.h"
#include "model/MotorSettings.h"
#include "model/SettingsRecord.h"
#include "model/Vector3f.h"
#include "model/WheelSettings.h"

#include <array>
#include <string>
#include <vector>

namespace vandu {

// Everything that describes one robot: body, wheels, motors, the sensor
// plug-in on each RCX input port, colour, start position and program.
// It always holds four wheels, two motors and three sensor names.
class RobotSettings : public SettingsRecord {
public:
    static constexpr int kWheelCount = 4;
    static constexpr int kMotorCount = 2;
    static constexpr int kSensorPortCount = 3;

    static constexpr const char* kDefaultMesh = "Robot.mesh";
    static constexpr float kDefaultMass = 0.1f;
    static constexpr Vector3f kDefaultCentreOfGravity{0.0f, -0.5f, 0.0f};
    static constexpr float kDefaultSpring = 0.01f;
    static constexpr float kDefaultDamping = 0.1f;
    static constexpr float kDefaultStep = 0.01f;
    static const std::array<std::string, kSensorPortCount> kDefaultSensorNames;

    explicit RobotSettings(const std::string& robotId);
    // The copy the scenes and the robot vehicle work on: every field but
    // programSources, with the colour's alpha back at 1.
    RobotSettings(const RobotSettings& other);
    RobotSettings& operator=(const RobotSettings&) = delete;

    std::unique_ptr<wxXmlNode> toXml() const override;
    void fromXml(const wxXmlNode& element, MessageSink& messages) override;

    // Back to the defaults, keeping id, name, programSources and alpha.
    void restoreDefaults();

    // Null for an index outside the list.
    WheelSettings* wheel(int index);
    const WheelSettings* wheel(int index) const;
    MotorSettings* motor(int index);
    const MotorSettings* motor(int index) const;
    // An empty name for a port outside 0..2; setSensorName then does nothing
    // and returns false.
    std::string sensorName(int port) const;
    bool setSensorName(int port, const std::string& sensor);

    std::string id;
    std::string name;
    std::string programBinary;
    Vector3f position;
    std::vector<std::string> programSources;
    std::array<std::string, kSensorPortCount> sensorNames = kDefaultSensorNames;
    std::string mesh = kDefaultMesh;
    float mass = kDefaultMass;
    Vector3f centreOfGravity = kDefaultCentreOfGravity;
    Colour colour;
    float spring = kDefaultSpring;
    float damping = kDefaultDamping;
    float step = kDefaultStep;
    std::array<MotorSettings, kMotorCount> motors;
    std::array<WheelSettings, kWheelCount> wheels;

private:
    static std::array<MotorSettings, kMotorCount> defaultMotors();
    static std::array<WheelSettings, kWheelCount> defaultWheels();
    void appendColour(wxXmlNode& parent) const;
    void readColour(const wxXmlNode& element, MessageSink& messages);
    void readProgramBinary(const wxXmlNode& element);
    void readProgramSources(const wxXmlNode& element);
    void readWheels(const wxXmlNode& element, MessageSink& messages);
    void readMotors(const wxXmlNode& element, MessageSink& messages);
    void readSensors(const wxXmlNode& element);
};

}  // namespace vandu
