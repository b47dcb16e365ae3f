/*
 * Keeps settings as key and text pairs in one configuration file, and works out fallbacks for two
 * tool paths from the environment. No store stays open between calls: a read or write asks for the
 * location again and opens the file anew, so a changed location counts from the next call. The
 * lock covers only the choice of the location, not the file access.
 */
#include "app/ConfigStore.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <mutex>

#ifndef VANDU_LEJOS_HOME
#define VANDU_LEJOS_HOME ""
#endif

namespace vandu {
namespace {

std::mutex locationLock;
// Call with locationLock held. An empty string means no override, so the default location applies.
std::string& locationOverride() {
    static std::string file;
    return file;
}

wxString toWx(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string toStd(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// An unset variable and an empty one give the same result, so callers fall back in both cases.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string defaultLocation() {
    std::string folder = environment("XDG_CONFIG_HOME");
    if (folder.empty()) folder = environment("HOME") + "/.config";
    return folder + "/VANDU/VANDU.conf";
}

bool isFile(const std::string& path) { return !path.empty() && wxFileName::FileExists(toWx(path)); }

}  // namespace

void ConfigStore::setLocation(const std::string& file) {
    std::lock_guard<std::mutex> guard(locationLock);
    locationOverride() = file;
}

std::string ConfigStore::location() {
    std::lock_guard<std::mutex> guard(locationLock);
    return locationOverride().empty() ? defaultLocation() : locationOverride();
}

bool ConfigStore::read(const std::string& key, std::string& value) {
    wxLogNull quiet;
    wxFileConfig store("VANDU", wxString(), toWx(location()), wxString(), wxCONFIG_USE_LOCAL_FILE);
    // Values come back as they were stored: with expansion on, wxConfig would replace a "$NAME" in
    // a path.
    store.SetExpandEnvVars(false);
    wxString found;
    if (!store.Read(toWx(key), &found)) return false;
    value = toStd(found);
    return true;
}

bool ConfigStore::write(const std::string& key, const std::string& value) {
    wxLogNull quiet;
    const wxFileName file(toWx(location()));
    if (!wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) return false;
    wxFileConfig store("VANDU", wxString(), file.GetFullPath(), wxString(), wxCONFIG_USE_LOCAL_FILE);
    // Flushed here rather than left to the destructor, which could not report a failed write to
    // the caller.
    return store.Write(toWx(key), toWx(value)) && store.Flush();
}

std::string ConfigStore::defaultLejosHome() {
    const std::string fromEnvironment = environment("LEJOS_HOME");
    return fromEnvironment.empty() ? std::string(VANDU_LEJOS_HOME) : fromEnvironment;
}

// Tries JAVAC, then JAVA_HOME, then the PATH folders in order; empty when none fits. JAVAC is
// taken as it stands, the others only when the file is there.
std::string ConfigStore::defaultJavac() {
    const std::string fromEnvironment = environment("JAVAC");
    if (!fromEnvironment.empty()) return fromEnvironment;
    const std::string javaHome = environment("JAVA_HOME");
    if (!javaHome.empty() && isFile(javaHome + "/bin/javac")) return javaHome + "/bin/javac";
    const std::string path = environment("PATH");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        // With PATH "/usr/bin::/opt/jdk" this yields "/usr/bin", an empty piece that is skipped,
        // then "/opt/jdk"; after that, end + 1 is past the size and the loop ends.
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && wxFileName::IsFileExecutable(toWx(folder + "/javac"))) return folder + "/javac";
        start = end + 1;
    }
    return std::string();
}

}  // namespace vandu
