/*
 * Fills a robot's settings with defaults and turns them into a "robot" XML element and back.
 * Construction ends in restoreDefaults, so a new record is complete before anything is read into
 * it. toXml writes each list under a container element; fromXml walks the children by tag and
 * hands the nested ones to the read helpers. An element missing from the file leaves its field as
 * it was, so a fresh record keeps the default there. No lock is taken here: whoever shares a
 * record between threads guards it from outside.
 */
#include "model/RobotSettings.h"

#include "model/MessageSink.h"
#include "model/XmlFields.h"

#include <wx/xml/xml.h>

namespace vandu {
namespace {
constexpr const char* kRecord = "RobotSettings";
// Opaque yellow; restoreDefaults takes only r, g and b from it, so this alpha is not copied into a
// record.
constexpr Colour kDefaultColour{1.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

// Indexed by port. The strings are built during start-up, so a RobotSettings must not be created
// by a static initialiser of another source file, which could run before this one.
const std::array<std::string, RobotSettings::kSensorPortCount> RobotSettings::kDefaultSensorNames = {
    "Right Touch Sensor", "Compass Sensor", "Left Touch Sensor"};

std::array<MotorSettings, RobotSettings::kMotorCount> RobotSettings::defaultMotors() {
    return {MotorSettings(0), MotorSettings(1)};
}

std::array<WheelSettings, RobotSettings::kWheelCount> RobotSettings::defaultWheels() {
    // The first argument is 0 for the two wheels at 6.5 and 1 for the two at -6.5. The order
    // matters: toXml writes the wheels in index order and readWheels assigns them by position, so
    // swapping entries here would pair a file's entries with different defaults.
    return {WheelSettings(0, 6.5f, -2.5f, 2.5f), WheelSettings(0, 6.5f, -2.5f, -6.0f),
            WheelSettings(1, -6.5f, -2.5f, 2.5f), WheelSettings(1, -6.5f, -2.5f, -6.0f)};
}

RobotSettings::RobotSettings(const std::string& robotId)
    : id(robotId), name("Robot: " + robotId), motors(defaultMotors()), wheels(defaultWheels()) {
    restoreDefaults();
}

// The members are listed by hand because alpha is forced to 1 and programSources is left empty. A
// field added to the class must be added here too; otherwise the copy still compiles and silently
// gets that field's default.
RobotSettings::RobotSettings(const RobotSettings& other)
    : SettingsRecord(other),
      id(other.id),
      name(other.name),
      programBinary(other.programBinary),
      position(other.position),
      sensorNames(other.sensorNames),
      mesh(other.mesh),
      mass(other.mass),
      centreOfGravity(other.centreOfGravity),
      colour{other.colour.r, other.colour.g, other.colour.b, 1.0f},
      spring(other.spring),
      damping(other.damping),
      step(other.step),
      motors(other.motors),
      wheels(other.wheels) {}

void RobotSettings::restoreDefaults() {
    mesh = kDefaultMesh;
    programBinary.clear();
    position = Vector3f{};
    mass = kDefaultMass;
    centreOfGravity = kDefaultCentreOfGravity;
    spring = kDefaultSpring;
    damping = kDefaultDamping;
    step = kDefaultStep;
    wheels = defaultWheels();
    motors = defaultMotors();
    sensorNames = kDefaultSensorNames;
    // Set by component, since assigning the whole colour would overwrite the alpha, which has to
    // survive.
    colour.r = kDefaultColour.r;
    colour.g = kDefaultColour.g;
    colour.b = kDefaultColour.b;
}

WheelSettings* RobotSettings::wheel(int index) {
    // Both bounds are tested before the cast is used, as -1 converted to size_t would become a
    // huge index. Index 3 gives the last wheel, 4 gives null.
    return index >= 0 && index < kWheelCount ? &wheels[static_cast<std::size_t>(index)] : nullptr;
}

const WheelSettings* RobotSettings::wheel(int index) const {
    return index >= 0 && index < kWheelCount ? &wheels[static_cast<std::size_t>(index)] : nullptr;
}

MotorSettings* RobotSettings::motor(int index) {
    return index >= 0 && index < kMotorCount ? &motors[static_cast<std::size_t>(index)] : nullptr;
}

const MotorSettings* RobotSettings::motor(int index) const {
    return index >= 0 && index < kMotorCount ? &motors[static_cast<std::size_t>(index)] : nullptr;
}

// An empty result is ambiguous: the port may be out of range or may simply hold an empty name.
std::string RobotSettings::sensorName(int port) const {
    return port >= 0 && port < kSensorPortCount ? sensorNames[static_cast<std::size_t>(port)]
                                                : std::string();
}

bool RobotSettings::setSensorName(int port, const std::string& sensor) {
    if (port < 0 || port >= kSensorPortCount) return false;
    sensorNames[static_cast<std::size_t>(port)] = sensor;
    return true;
}

std::unique_ptr<wxXmlNode> RobotSettings::toXml() const {
    auto element = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "robot");
    xml::appendText(*element, "name", name);
    xml::appendText(*element, "mesh", mesh, "builtin");
    xml::appendNumber(*element, "mass", mass);
    xml::appendVector(*element, "position", position);
    appendColour(*element);
    xml::appendNumber(*element, "spring", spring);
    xml::appendNumber(*element, "damping", damping);
    xml::appendNumber(*element, "step", step);

    wxXmlNode* binary = xml::appendText(*element, "programbinary", std::string());
    xml::appendText(*binary, "file", programBinary, "extern");

    wxXmlNode* sources = xml::appendText(*element, "programsource", std::string());
    for (const std::string& source : programSources) xml::appendText(*sources, "file", source, "extern");

    wxXmlNode* wheelList = xml::appendText(*element, "wheels", std::string());
    // The list node deletes its children, so release() hands ownership over; a unique_ptr that
    // kept the node would delete it a second time.
    for (const WheelSettings& each : wheels) wheelList->AddChild(each.toXml().release());

    wxXmlNode* motorList = xml::appendText(*element, "motors", std::string());
    for (const MotorSettings& each : motors) motorList->AddChild(each.toXml().release());

    wxXmlNode* sensorList = xml::appendText(*element, "sensors", std::string());
    for (int port = 0; port < kSensorPortCount; ++port) {
        wxXmlNode* sensor = xml::appendText(*sensorList, "sensor", sensorNames[static_cast<std::size_t>(port)]);
        // Sensors carry their port as an attribute, so unlike wheels and motors they can be
        // reordered in the file.
        sensor->AddAttribute("number", std::to_string(port));
    }
    return element;
}

// An unknown tag is reported without ending the loop, so the elements after it are still read.
// Different tags fill different fields and can come in any order; when "name" or "mesh" appears
// twice, the later one wins.
void RobotSettings::fromXml(const wxXmlNode& element, MessageSink& messages) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& tag = child->GetName();
        if (tag == "name") name = xml::text(*child);
        else if (tag == "mesh") mesh = xml::text(*child);
        else if (tag == "mass") xml::readFloat(*child, mass, kRecord, &messages);
        else if (tag == "position") xml::readVector(*child, position, kRecord, &messages);
        else if (tag == "colour") readColour(*child, messages);
        else if (tag == "spring") xml::readFloat(*child, spring, kRecord, &messages);
        else if (tag == "damping") xml::readFloat(*child, damping, kRecord, &messages);
        else if (tag == "step") xml::readFloat(*child, step, kRecord, &messages);
        else if (tag == "programbinary") readProgramBinary(*child);
        else if (tag == "programsource") readProgramSources(*child);
        else if (tag == "wheels") readWheels(*child, messages);
        else if (tag == "motors") readMotors(*child, messages);
        else if (tag == "sensors") readSensors(*child);
        else messages.showMessage("Unexpected Element in RobotSettings: " + xml::toStd(tag), kMessageCaption);
    }
}

// Written like the start position: one child per component, "r", "g", "b".
void RobotSettings::appendColour(wxXmlNode& parent) const {
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "colour");
    xml::appendNumber(*element, "r", colour.r);
    xml::appendNumber(*element, "g", colour.g);
    xml::appendNumber(*element, "b", colour.b);
    // Until this call nothing owns the element; from here on the parent deletes it.
    parent.AddChild(element);
}

// A component outside 0..1 (or no number at all) keeps its previous value,
// as any other unusable number does; a missing component keeps it silently.
void RobotSettings::readColour(const wxXmlNode& element, MessageSink& messages) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& component = child->GetName();
        float* field = component == "r" ? &colour.r : component == "g" ? &colour.g : component == "b" ? &colour.b
                                                                                                        : nullptr;
        if (field == nullptr) continue;
        // Starts from the current component, so a failed read that leaves value alone writes the
        // same number back.
        float value = *field;
        xml::readFloat(*child, value, kRecord, &messages);
        // Both ends are allowed. With g at 1.0, a file value of 1.5 is reported and g stays 1.0,
        // while r and b are still read.
        if (value < 0.0f || value > 1.0f) {
            messages.showMessage(std::string("Invalid Number in ") + kRecord + ": " + xml::toStd(component),
                                 kMessageCaption);
            continue;
        }
        *field = value;
    }
}

void RobotSettings::readProgramBinary(const wxXmlNode& element) {
    // Cleared first, so an element without a "file" child means no program. Of several files the
    // last one counts.
    programBinary.clear();
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (xml::isElement(*child) && child->GetName() == "file") programBinary = xml::text(*child);
    }
}

void RobotSettings::readProgramSources(const wxXmlNode& element) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        // Entries are added in file order to those the record already holds; nothing is cleared
        // first.
        if (xml::isElement(*child) && child->GetName() == "file") programSources.push_back(xml::text(*child));
    }
}

// Wheels and motors are matched by position, whatever the children's names;
// children beyond the robot's fixed count are ignored.
void RobotSettings::readWheels(const wxXmlNode& element, MessageSink& messages) {
    std::size_t index = 0;
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr && index < wheels.size();
         child = child->GetNext()) {
        // The index moves on only for elements, so a comment between two wheels uses up no slot.
        // With two elements, wheels 0 and 1 are read and 2 and 3 keep their values.
        if (xml::isElement(*child)) wheels[index++].fromXml(*child, messages);
    }
}

void RobotSettings::readMotors(const wxXmlNode& element, MessageSink& messages) {
    std::size_t index = 0;
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr && index < motors.size();
         child = child->GetNext()) {
        if (xml::isElement(*child)) motors[index++].fromXml(*child, messages);
    }
}

// A sensor without "number" names port 0; a number outside the robot's
// ports is ignored.
void RobotSettings::readSensors(const wxXmlNode& element) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child) || child->GetName() != "sensor") continue;
        int port = 0;
        wxString number;
        // A missing attribute skips the parse and leaves port at 0, whereas one that is present
        // but not a number drops the whole sensor. So "2" renames the last port, and "7" parses
        // but is refused by setSensorName.
        if (child->GetAttribute("number", &number) && !xml::parseInt(xml::toStd(number), port)) continue;
        setSensorName(port, xml::text(*child));
    }
}

}  // namespace vandu
