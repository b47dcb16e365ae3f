/*
 * Turns a configuration text into a flat list of locations in file order, read whole into memory
 * and then parsed line by line, with the latest section name carried onto each pair.
 */
#include "base/ResourceLocations.h"

#include "base/RegularFile.h"

#include <sstream>

namespace vandu {
namespace {

constexpr const char* kWhiteSpace = " \t\r\n";
constexpr const char* kSeparators = "\t:=";

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool readResourceLocations(const std::string& path, std::vector<ResourceLocation>& locations) {
    locations.clear();
    // A configuration of a few lines; anything else is not one.
    constexpr std::size_t maxBytes = 1u << 20;
    std::string text;
    if (readRegularFile(path, maxBytes, text) != FileReadStatus::Read) return false;
    std::istringstream in(text);
    std::string group;
    std::string line;
    while (std::getline(in, line)) {
        // Also drops the "\r" of CRLF files, and lets indented comments and sections be recognised
        // by their first character.
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        // One character cannot be both brackets, so size() - 2 never wraps; "[]" sets the group
        // back to "".
        if (line.front() == '[' && line.back() == ']') {
            group = trim(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t separator = line.find_first_of(kSeparators);
        if (separator == std::string::npos) continue;
        // Skips a run of separators, yet keeps later ones: "Zip=:a:b" gives "a:b", and "Zip=" an
        // empty location.
        const std::size_t value = line.find_first_not_of(kSeparators, separator);
        locations.push_back(ResourceLocation{
            group, trim(line.substr(0, separator)),
            value == std::string::npos ? std::string() : trim(line.substr(value))});
    }
    return true;
}

}  // namespace vandu
