#pragma once

#include <string>

namespace vandu {

// VANDU's persistent settings: a small per-user key store of the
// application "VANDU". Every read and write opens the store, does its work
// and closes it again, so no store object outlives a call.
class ConfigStore {
public:
    static constexpr const char* kMedia = "Media";
    static constexpr const char* kLejosHome = "LEJOS_HOME";
    static constexpr const char* kJavac = "JAVAC";
    // "1" when the link tool keeps to the brick's original instruction set
    // (emu-lejos --strict); anything else, or no key, links the full set.
    static constexpr const char* kStrictLink = "LEJOS_STRICT";
    // Frames per second the 3D view draws at most; 0 for no limit.
    static constexpr const char* kMaxFrameRate = "MaxFrameRate";
    // "1" when the window runs on simulated time, in lockstep as vandu-sim
    // runs; anything else, or no key, runs on the host's clock.
    static constexpr const char* kSimulatedTime = "SimulatedTime";

    // The store's file: by default the user's configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config) + "/VANDU/VANDU.conf". Tests point
    // it at a file of their own; an empty path goes back to the default.
    static void setLocation(const std::string& file);
    static std::string location();

    // False (and value untouched) when the key is missing.
    static bool read(const std::string& key, std::string& value);
    // False when the store could not be written.
    static bool write(const std::string& key, const std::string& value);

    // What the preferences show for a missing "LEJOS_HOME": the environment
    // variable "LEJOS_HOME", else the leJOS home VANDU's build bundles.
    static std::string defaultLejosHome();
    // What the preferences show for a missing "JAVAC": the environment
    // variable "JAVAC"; else "JAVA_HOME" + "/bin/javac" when that file
    // exists; else the first javac on PATH; else empty.
    static std::string defaultJavac();
};

}  // namespace vandu
