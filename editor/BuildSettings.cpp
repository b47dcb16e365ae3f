/*
 * Looks the build settings up in ConfigStore at each call and keeps no copy here. The two tool
 * paths fall back to the store's defaults, and the documentation address falls back to a file
 * below lejosHome().
 */
#include "editor/BuildSettings.h"

#include "base/ConfigStore.h"

#include <string>

namespace vandu {
namespace {

wxString configuredOr(const char* key, const std::string& fallback) {
    std::string value = fallback;
    ConfigStore::read(key, value);
    return wxString::FromUTF8(value.data(), value.size());
}

}  // namespace

wxString BuildSettings::lejosHome() { return configuredOr(ConfigStore::kLejosHome, ConfigStore::defaultLejosHome()); }

wxString BuildSettings::javac() { return configuredOr(ConfigStore::kJavac, ConfigStore::defaultJavac()); }

bool BuildSettings::strictLink() {
    std::string value;
    // A missing key, or a value other than exactly "1", means off.
    return ConfigStore::read(ConfigStore::kStrictLink, value) && value == "1";
}

wxString BuildSettings::apiDocumentation() {
    std::string configured;
    if (ConfigStore::read(kLejosApi, configured)) return wxString::FromUTF8(configured.data(), configured.size());
    return lejosHome() + "/docs/api/index.html";
}

}  // namespace vandu
