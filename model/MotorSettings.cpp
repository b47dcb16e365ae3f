/*
 * Writes one motor's values to a "motor" XML element, reads them back, and resets or compares
 * them. Both directions use the same five child names, so a name changed in toXml must change in
 * fromXml too, or saved files lose that value on reading.
 */
#include "model/MotorSettings.h"

#include "model/MessageSink.h"
#include "model/XmlFields.h"

#include <wx/xml/xml.h>

namespace vandu {
namespace {
constexpr const char* kRecord = "MotorSettings";
}

std::unique_ptr<wxXmlNode> MotorSettings::toXml() const {
    auto element = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "motor");
    xml::appendInt(*element, "engineid", engineid);
    xml::appendNumber(*element, "redline", redline);
    xml::appendNumber(*element, "brake", brake);
    xml::appendNumber(*element, "mintorque", mintorque);
    xml::appendNumber(*element, "maxtorque", maxtorque);
    return element;
}

// Children may come in any order, and a value whose element is absent keeps what it had. An
// unknown element is reported and reading goes on with the next.
void MotorSettings::fromXml(const wxXmlNode& element, MessageSink& messages) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        // Other nodes are skipped here, or they would be reported as unexpected elements below.
        if (!xml::isElement(*child)) continue;
        const wxString& name = child->GetName();
        if (name == "engineid") xml::readInt(*child, engineid, kRecord, &messages);
        else if (name == "redline") xml::readFloat(*child, redline, kRecord, &messages);
        else if (name == "brake") xml::readFloat(*child, brake, kRecord, &messages);
        else if (name == "mintorque") xml::readFloat(*child, mintorque, kRecord, &messages);
        else if (name == "maxtorque") xml::readFloat(*child, maxtorque, kRecord, &messages);
        else messages.showMessage("Unexpected Element in MotorSettings: " + xml::toStd(name), kMessageCaption);
    }
}

void MotorSettings::restoreDefaults() {
    redline = kDefaultRedline;
    brake = kDefaultBrake;
    mintorque = kDefaultMinTorque;
    maxtorque = kDefaultMaxTorque;
}

// Floats are compared exactly, so the smallest difference counts as a change.
bool MotorSettings::operator==(const MotorSettings& other) const {
    return engineid == other.engineid && redline == other.redline && brake == other.brake &&
           mintorque == other.mintorque && maxtorque == other.maxtorque;
}

}  // namespace vandu
