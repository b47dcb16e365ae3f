#pragma once

#include "model/SettingsRecord.h"
#include "model/Vector3f.h"

#include <string>

namespace vandu {

// The world of one simulation: terrain configuration and gravity.
class WorldSettings : public SettingsRecord {
public:
    static constexpr Vector3f kDefaultGravity{0.0f, -9.80665f, 0.0f};
    // The media folder's "/config/terrain.cfg", as the media folder is now.
    static std::string defaultTerrain();

    WorldSettings();

    std::unique_ptr<wxXmlNode> toXml() const override;
    void fromXml(const wxXmlNode& element, MessageSink& messages) override;

    void restoreDefaults();

    std::string terrain;
    Vector3f gravity = kDefaultGravity;
};

}  // namespace vandu
