/*
 * Keeps settings as text keys in one configuration file, which each read or write parses afresh. A
 * write loads the whole store, changes one key in memory, serialises the result and replaces the
 * file atomically, so the other keys are carried over. The file's path is the shared state,
 * guarded by a mutex. The functions for default values look at the environment, the build's
 * setting and the file system, not at the store.
 */
#include "base/ConfigStore.h"

#include "base/AtomicFile.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#ifndef VANDU_LEJOS_HOME
#define VANDU_LEJOS_HOME ""
#endif

namespace vandu {
namespace {

std::mutex locationLock;
std::string& locationOverride() {
    static std::string file;
    return file;
}

wxString toWx(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string toStd(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// With XDG_CONFIG_HOME unset or empty and HOME=/home/user this gives
// "/home/user/.config/VANDU/VANDU.conf".
std::string defaultLocation() {
    std::string folder = environment("XDG_CONFIG_HOME");
    if (folder.empty()) folder = environment("HOME") + "/.config";
    return folder + "/VANDU/VANDU.conf";
}

bool isFile(const std::string& path) { return !path.empty() && wxFileName::FileExists(toWx(path)); }

// The store as its file holds it now; empty when there is no file yet.
// (Read from a stream, so that the store needs no application object.)
std::unique_ptr<wxFileConfig> openStore(const std::string& file) {
    std::unique_ptr<wxFileConfig> store;
    if (isFile(file)) {
        wxFileInputStream in(toWx(file));
        if (in.IsOk()) store = std::make_unique<wxFileConfig>(in);
    }
    if (!store) {
        wxMemoryInputStream empty("", 0);
        store = std::make_unique<wxFileConfig>(empty);
    }
    // Values come back as written: a "$NAME" in a path stays text instead of being replaced from
    // the environment.
    store->SetExpandEnvVars(false);
    return store;
}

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
    // Silences the toolkit's log messages during this call; a failure shows only in the result.
    wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> store = openStore(location());
    wxString found;
    if (!store->Read(toWx(key), &found)) return false;
    value = toStd(found);
    return true;
}

bool ConfigStore::write(const std::string& key, const std::string& value) {
    wxLogNull quiet;
    const std::string file = location();
    const wxFileName name(toWx(file));
    // wxPATH_MKDIR_FULL creates missing parent folders and also succeeds when the folder exists
    // already.
    if (!name.GetPath().empty() && !wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        return false;
    }
    const std::unique_ptr<wxFileConfig> store = openStore(file);
    if (!store->Write(toWx(key), toWx(value))) return false;
    // Saved to memory first, so that the file is touched only once the complete text is ready.
    wxMemoryOutputStream out;
    if (!store->Save(out)) return false;
    std::string content(out.GetSize(), '\0');
    if (!content.empty()) out.CopyTo(&content[0], content.size());
    return writeFileAtomically(file, content);
}

std::string ConfigStore::defaultLejosHome() {
    const std::string fromEnvironment = environment("LEJOS_HOME");
    return fromEnvironment.empty() ? std::string(VANDU_LEJOS_HOME) : fromEnvironment;
}

std::string ConfigStore::defaultJavac() {
    const std::string fromEnvironment = environment("JAVAC");
    if (!fromEnvironment.empty()) return fromEnvironment;
    const std::string javaHome = environment("JAVA_HOME");
    if (!javaHome.empty() && isFile(javaHome + "/bin/javac")) return javaHome + "/bin/javac";
    const std::string path = environment("PATH");
    std::size_t start = 0;
    // Splits PATH at its colons. For "/a:/b" the first turn takes "/a" and moves start to 3; the
    // second finds no colon, takes "/b" and moves start to 6, past the length 5, which ends the
    // loop. Empty entries are skipped.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty() && wxFileName::IsFileExecutable(toWx(folder + "/javac"))) return folder + "/javac";
        start = end + 1;
    }
    return std::string();
}

}  // namespace vandu
