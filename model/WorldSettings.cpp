/*
 * Holds the terrain path and gravity of a world and converts them to and from its XML element.
 * Reading changes just the fields it finds, so the constructor's defaults stand for whatever the
 * element leaves out.
 */
#include "model/WorldSettings.h"

#include "base/MediaPaths.h"
#include "model/MessageSink.h"
#include "model/XmlFields.h"

#include <wx/xml/xml.h>

namespace vandu {
namespace {
constexpr const char* kRecord = "WorldSettings";
}

std::string WorldSettings::defaultTerrain() { return mediaFolder() + "/config/terrain.cfg"; }

WorldSettings::WorldSettings() : terrain(defaultTerrain()) {}

std::unique_ptr<wxXmlNode> WorldSettings::toXml() const {
    auto element = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "world");
    xml::appendText(*element, "mesh", terrain, "extern");
    xml::appendVector(*element, "gravity", gravity);
    return element;
}

void WorldSettings::fromXml(const wxXmlNode& element, MessageSink& messages) {
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!xml::isElement(*child)) continue;
        const wxString& name = child->GetName();
        // With several mesh elements the last one wins.
        if (name == "mesh") terrain = xml::text(*child);
        else if (name == "gravity") xml::readVector(*child, gravity, kRecord, &messages);
        else messages.showMessage("Unexpected Element in WorldSettings: " + xml::toStd(name), kMessageCaption);
    }
}

void WorldSettings::restoreDefaults() {
    // The path is worked out again here, so it follows the media folder of the moment, not the one
    // at construction.
    terrain = defaultTerrain();
    gravity = kDefaultGravity;
}

}  // namespace vandu
