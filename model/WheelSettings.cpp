/*
 * Moves one wheel's settings between memory and the "wheel" element of a project file. toXml and
 * fromXml use the same element names, so a new field needs a line in both, and also in
 * restoreDefaults and the comparison. The construction values defaultEngineId and defaultPosition
 * are not written, so reading a file leaves them as they are.
 */
#include "model/WheelSettings.h"

#include "model/MessageSink.h"
#include "model/XmlFields.h"

#include <wx/xml/xml.h>

namespace vandu {
namespace {
constexpr const char* kRecord = "WheelSettings";
}

WheelSettings::WheelSettings(int engineIndex, float x, float y, float z)
    : engineid(engineIndex), defaultEngineId(engineIndex), position{x, y, z}, defaultPosition{x, y, z} {
    // Sets position and engineid again from their defaults, so both defaults must be initialised
    // before this call.
    restoreDefaults();
}

std::unique_ptr<wxXmlNode> WheelSettings::toXml() const {
    auto element = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "wheel");
    xml::appendInt(*element, "engineid", engineid);
    // The "type" attribute goes into the file only; fromXml takes the text whatever the type says.
    xml::appendText(*element, "mesh", mesh, "builtin");
    // Numbers are written with six significant digits: a mass of 0.12345678 comes back as
    // 0.123457, and the reloaded wheel no longer equals the saved one.
    xml::appendNumber(*element, "mass", mass);
    xml::appendNumber(*element, "power", power);
    xml::appendNumber(*element, "break", break_);
    xml::appendNumber(*element, "bouncyness", bouncyness);
    xml::appendNumber(*element, "friction", friction);
    xml::appendNumber(*element, "fds", fds);
    xml::appendVector(*element, "position", position);
    return element;
}

// Changes only fields whose elements are present, and a repeated element overrides the earlier
// one. After a bad number or an unknown element, reading goes on with the next child.
void WheelSettings::fromXml(const wxXmlNode& element, MessageSink& messages) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& name = child->GetName();
        if (name == "engineid") xml::readInt(*child, engineid, kRecord, &messages);
        else if (name == "mesh") mesh = xml::text(*child);
        else if (name == "mass") xml::readFloat(*child, mass, kRecord, &messages);
        else if (name == "power") xml::readFloat(*child, power, kRecord, &messages);
        else if (name == "break") xml::readFloat(*child, break_, kRecord, &messages);
        else if (name == "bouncyness") xml::readFloat(*child, bouncyness, kRecord, &messages);
        else if (name == "friction") xml::readFloat(*child, friction, kRecord, &messages);
        else if (name == "fds") xml::readFloat(*child, fds, kRecord, &messages);
        else if (name == "position") xml::readVector(*child, position, kRecord, &messages);
        else messages.showMessage("Unexpected Element in WheelSettings: " + xml::toStd(name), kMessageCaption);
    }
}

void WheelSettings::restoreDefaults() {
    position = defaultPosition;
    engineid = defaultEngineId;
    mesh = kDefaultMesh;
    mass = kDefaultMass;
    power = kDefaultPower;
    break_ = kDefaultBreak;
    bouncyness = kDefaultBouncyness;
    friction = kDefaultFriction;
    fds = kDefaultFds;
}

// Floats are compared exactly, without a tolerance.
bool WheelSettings::operator==(const WheelSettings& other) const {
    return engineid == other.engineid && defaultEngineId == other.defaultEngineId &&
           mesh == other.mesh && position == other.position &&
           defaultPosition == other.defaultPosition && mass == other.mass &&
           power == other.power && break_ == other.break_ && bouncyness == other.bouncyness &&
           friction == other.friction && fds == other.fds;
}

}  // namespace vandu
