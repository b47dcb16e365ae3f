#pragma once

#include <string>

namespace vandu {

// Writes content to a new file next to path and renames it over path, so
// that readers see either the old file or the whole new one, and a failure
// leaves the old file as it was. The new file keeps the old one's
// permissions. False when anything failed.
bool writeFileAtomically(const std::string& path, const std::string& content);

}  // namespace vandu
