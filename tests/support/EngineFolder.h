#pragma once

#include <string>

namespace vandu::testing {

// The two GL render systems the engine offers on this platform.
constexpr const char* kLegacyGl = "OpenGL Rendering Subsystem";
constexpr const char* kGl3Plus = "OpenGL 3+ Rendering Subsystem";

// Makes folder afresh as the engine's configuration folder: the media
// folder's plug-in and resource lists and its engine configuration with the
// given render system. False when a file could not be written.
bool makeEngineFolder(const std::string& folder, const std::string& mediaFolder, const std::string& renderSystem);

}  // namespace vandu::testing
