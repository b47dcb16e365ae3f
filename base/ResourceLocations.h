#pragma once

#include <string>
#include <vector>

namespace vandu {

// One line of "resources.cfg": a location of a type ("FileSystem", ...)
// that belongs to the resource group named by its section.
struct ResourceLocation {
    std::string group;
    std::string type;
    std::string location;

    bool operator==(const ResourceLocation& other) const {
        return group == other.group && type == other.type && location == other.location;
    }
};

// Reads "resources.cfg": sections in brackets name the groups; each other
// line is a pair split at the first tab, ":" or "=", trimmed. Lines that are
// empty, start with "#" or "@", or hold no separator are skipped; pairs
// before the first section belong to the group "". Returns false, with no
// locations, when the file cannot be read.
bool readResourceLocations(const std::string& path, std::vector<ResourceLocation>& locations);

}  // namespace vandu
