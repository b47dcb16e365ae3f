/*
 * Turns configuration text into typed fields in two passes: lines are gathered into a map of
 * strings, then the wanted keys are looked up and converted. Bad numbers do not stop the parse:
 * they fall back to 0 or -1, and isUsable decides afterwards whether the values will do.
 */
#include "physics/TerrainConfig.h"

#include "base/RegularFile.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vandu {

namespace {

constexpr int largestPageSize = 8193;

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

double toReal(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

int toInteger(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Checked before the cast so that a large long cannot turn into a plausible int: 40000 exceeds
    // 4 x 8193 = 32772 and gives -1, which isUsable refuses.
    if (value > largestPageSize * 4L || value < -1) {
        return -1;
    }
    return static_cast<int>(value);
}

}  // namespace

TerrainConfig TerrainConfig::parse(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        const auto separator = trimmed.find_first_of("\t:=");
        if (separator == std::string::npos) {
            continue;
        }
        // A repeated key keeps its last value, and later separators stay in the value:
        // "WorldTexture=a=b" gives "a=b".
        values[trim(trimmed.substr(0, separator))] = trim(trimmed.substr(separator + 1));
    }
    auto value = [&values](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    TerrainConfig config;
    config.heightMapImage = value("Heightmap.image");
    config.worldTexture = value("WorldTexture");
    config.detailTexture = value("DetailTexture");
    config.pageSize = toInteger(value("PageSize"));
    config.pageWorldX = toReal(value("PageWorldX"));
    config.pageWorldZ = toReal(value("PageWorldZ"));
    config.maxHeight = toReal(value("MaxHeight"));
    return config;
}

bool TerrainConfig::load(const std::string& path, TerrainConfig& config, std::string* problem) {
    std::string text;
    const FileReadStatus read = readRegularFile(path, maxFileBytes, text);
    if (read != FileReadStatus::Read) {
        // A file that cannot be opened gives false without a message; config stays untouched on
        // either kind of failure.
        if (problem != nullptr && read != FileReadStatus::CannotOpen) {
            *problem = fileProblem(read, path, maxFileBytes);
        }
        return false;
    }
    config = parse(text);
    // Must follow parse, whose result replaces the whole struct and has an empty folder.
    // "media/terrain.cfg" gives "media", a bare file name gives ".".
    const auto slash = path.find_last_of('/');
    config.folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return true;
}

bool TerrainConfig::isUsable() const {
    return pageSize >= 1 && pageSize <= largestPageSize && pageWorldX > 0.0 &&
           std::isfinite(pageWorldX) && std::isfinite(maxHeight);
}

}  // namespace vandu
