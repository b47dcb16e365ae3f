#pragma once

#include "model/SettingsRecord.h"
#include "model/Vector3f.h"

#include <memory>
#include <string>

class wxImage;

namespace vandu {

// An obstacle placed in the world, or an obstacle template of the
// ObstacleLibrary from which placed obstacles are copied.
class Obstacle : public SettingsRecord {
public:
    // The mass of an obstacle whose description gave none.
    static constexpr float kNoMass = -99.0f;

    Obstacle() = default;
    // A placed obstacle copied from a template: every field but position,
    // which starts at the origin until the scene places it.
    static Obstacle placedFrom(const Obstacle& templ);

    // The project file's "obstacle" element.
    std::unique_ptr<wxXmlNode> toXml() const override;
    // Reads one child of a template's description ("mass", "type"); other
    // elements are ignored.
    void fromXml(const wxXmlNode& element, MessageSink& messages) override;
    // Reads the project file's "obstacle" element; unknown children are
    // ignored without a message.
    void readProjectXml(const wxXmlNode& element, MessageSink& messages);

    std::string id;
    std::string label;
    std::string type;
    std::string mesh;
    std::string meshFile;
    // Shown by the obstacles panel; shared between a template and its copies.
    std::shared_ptr<const wxImage> picture;
    float mass = kNoMass;
    Vector3f position;
};

}  // namespace vandu
