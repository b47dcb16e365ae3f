#pragma once

#include <memory>

class wxXmlNode;

namespace vandu {

class MessageSink;

// A record of the simulation's settings that the project file stores.
class SettingsRecord {
public:
    virtual ~SettingsRecord() = default;

    // A new element describing the record; the caller owns it.
    virtual std::unique_ptr<wxXmlNode> toXml() const = 0;
    // Reads the record's fields from the element's children. Children that
    // do not belong to the record are reported to messages and skipped.
    virtual void fromXml(const wxXmlNode& element, MessageSink& messages) = 0;

protected:
    SettingsRecord() = default;
    SettingsRecord(const SettingsRecord&) = default;
    SettingsRecord& operator=(const SettingsRecord&) = default;
};

}  // namespace vandu
