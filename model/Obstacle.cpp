/*
 * Turns an obstacle into XML and back. toXml writes the fields that readProjectXml reads again
 * from a project file, while fromXml takes a single child of a template's description, so its
 * caller does the looping. The label, mesh file and picture are not written, so a new obstacle
 * filled from a project has none of them.
 */
#include "model/Obstacle.h"

#include "model/MessageSink.h"
#include "model/XmlFields.h"

#include <wx/xml/xml.h>

namespace vandu {
namespace {
constexpr const char* kRecord = "Obstacle";
}

Obstacle Obstacle::placedFrom(const Obstacle& templ) {
    Obstacle placed(templ);
    placed.position = Vector3f{};
    return placed;
}

std::unique_ptr<wxXmlNode> Obstacle::toXml() const {
    auto element = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "obstacle");
    xml::appendText(*element, "name", id);
    xml::appendText(*element, "type", type);
    xml::appendText(*element, "mesh", mesh, "builtin");
    xml::appendNumber(*element, "mass", mass);
    xml::appendVector(*element, "position", position);
    return element;
}

void Obstacle::fromXml(const wxXmlNode& element, MessageSink& messages) {
    const wxString& name = element.GetName();
    if (name == "mass") xml::readFloat(element, mass, kRecord, &messages);
    else if (name == "type") type = xml::text(element);
}

void Obstacle::readProjectXml(const wxXmlNode& element, MessageSink& messages) {
    // A child that is absent leaves its field as it was: a new obstacle without a "mass" element
    // keeps kNoMass. A repeated text child overwrites the earlier one.
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& name = child->GetName();
        if (name == "name") id = xml::text(*child);
        else if (name == "type") type = xml::text(*child);
        else if (name == "mesh") mesh = xml::text(*child);
        else if (name == "mass") xml::readFloat(*child, mass, kRecord, &messages);
        else if (name == "position") xml::readVector(*child, position, kRecord, &messages);
    }
}

}  // namespace vandu
