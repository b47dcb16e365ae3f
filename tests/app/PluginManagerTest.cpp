/*
 * Loads small test libraries through PluginManager and checks which become entries, how they are
 * found by name, and how sensor instances are tracked. Except for the last test, each one uses its
 * own local manager, so entries do not carry over through the process-wide registry. The instance
 * test also reads a log kept by the plug-in itself, which shows the order of calls that the
 * manager's own lists cannot show.
 */
#include "base/PluginManager.h"
#include "tests/app/TempFolder.h"
#include "tests/support/TestSensorPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <set>

namespace vandu {
namespace {

using testing::TempFolder;
using testing::TestSensorLog;
using testing::TestSensorLogFunction;

const std::string kPlugins = VANDU_TEST_PLUGIN_FOLDER;

// What the test plug-in of a registry entry recorded.
std::vector<std::string>& events(const PluginManager::Entry& entry) {
    // The log is reached through the entry's own library handle, so the returned reference is
    // usable only while that library stays loaded.
    auto log = reinterpret_cast<TestSensorLogFunction>(dlsym(entry.library, "TestSensorLog"));
    return log()->events;
}

TEST(PluginManager, LoadsEveryPluginOfAFolderOnceByName) {
    // The folder holds Alpha twice (alpha.so, alpha_twin.so), Beta, a library
    // without "GetPlugin", a file that is no library, a folder named like a
    // library and a file with another extension.
    TempFolder extra;
    for (const char* name : {"alpha.so", "alpha_twin.so", "beta.so", "noentry.so"}) {
        std::filesystem::copy_file(kPlugins + "/" + name, extra.file(name));
    }
    extra.write("garbage.so", "this is not a shared library");
    extra.write("folder.so/inner.txt", "x");
    std::filesystem::copy_file(kPlugins + "/beta.so", extra.file("beta.so.txt"));

    PluginManager plugins;
    // Only new entries count: Alpha and Beta give 2, although four real libraries with a matching
    // extension are present.
    EXPECT_EQ(plugins.loadPlugins(extra.path()), 2);
    ASSERT_EQ(plugins.entries().size(), 2u);
    // A set makes the check independent of the order in which the folder is listed, which also
    // decides which Alpha file is loaded.
    std::set<std::string> names;
    for (const auto& entry : plugins.entries()) {
        names.insert(entry.name);
        EXPECT_EQ(entry.plugin->name, entry.name);
        EXPECT_NE(entry.library, nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(entry.path.rfind(extra.path() + "/", 0), 0u) << entry.path;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Alpha", "Beta"}));
}

TEST(PluginManager, FirstLoadedNameWins) {
    PluginManager plugins;
    SensorPlugin* twin = plugins.loadPlugin(kPlugins + "/alpha_twin.so");
    ASSERT_NE(twin, nullptr);
    // Both files call their plug-in Alpha, so the author tells which one was loaded.
    EXPECT_EQ(twin->author, "twin");
    // A name already taken yields null and leaves the first entry and its path in place.
    EXPECT_EQ(plugins.loadPlugin(kPlugins + "/alpha.so"), nullptr);
    ASSERT_EQ(plugins.entries().size(), 1u);
    EXPECT_EQ(plugins.entries()[0].path, kPlugins + "/alpha_twin.so");
    EXPECT_EQ(plugins.find("Alpha"), twin);
}

TEST(PluginManager, SkipsWhatIsNoPluginSilently) {
    TempFolder folder;
    const std::string garbage = folder.write("garbage.so", "not a library");
    PluginManager plugins;
    EXPECT_EQ(plugins.loadPlugin(kPlugins + "/noentry.so"), nullptr);
    EXPECT_EQ(plugins.loadPlugin(garbage), nullptr);
    EXPECT_EQ(plugins.loadPlugin(folder.file("missing.so")), nullptr);
    // A folder that does not exist counts as zero plug-ins, not as an error.
    EXPECT_EQ(plugins.loadPlugins(folder.file("no such folder")), 0);
    EXPECT_TRUE(plugins.entries().empty());
}

TEST(PluginManager, FindsWholeCaseSensitiveNamesOnly) {
    PluginManager plugins;
    SensorPlugin* beta = plugins.loadPlugin(kPlugins + "/beta.so");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(plugins.find("Beta"), beta);
    EXPECT_EQ(plugins.find("beta"), nullptr);
    EXPECT_EQ(plugins.find("Bet"), nullptr);
    EXPECT_EQ(plugins.find(""), nullptr);
    EXPECT_EQ(beta->version, "1.0");
    EXPECT_EQ(beta->description, "A sensor for tests");
}

TEST(PluginManager, InstancesAreListedUntilDestroyed) {
    PluginManager plugins;
    SensorPlugin* beta = plugins.loadPlugin(kPlugins + "/beta.so");
    ASSERT_NE(beta, nullptr);
    std::vector<std::string>& log = events(plugins.entries().at(0));
    // Drops whatever was recorded earlier, so that the indexes below count from the first
    // createInstance() call.
    log.clear();
    Sensor* first = PluginManager::createInstance(*beta);
    Sensor* second = PluginManager::createInstance(*beta);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(beta->instances, (std::vector<Sensor*>{first, second}));

    PluginManager::destroyInstance(*beta, first);
    EXPECT_EQ(beta->instances, (std::vector<Sensor*>{second}));
    PluginManager::destroyInstance(*beta, second);
    EXPECT_TRUE(beta->instances.empty());
    // Two creations record one event each and two destructions two each, which makes 6; the first
    // destruction therefore fills log[2] and log[3].
    ASSERT_EQ(log.size(), 6u);
    // Each instance is detached before it is deleted.
    EXPECT_EQ(log[2].substr(0, 7), "detach ");
    EXPECT_EQ(log[3].substr(0, 7), "delete ");
    // Both prefixes are seven characters long, so what follows must name the same instance in both
    // events.
    EXPECT_EQ(log[2].substr(7), log[3].substr(7));
}

TEST(PluginManager, TheProcessRegistryIsOneObject) {
    EXPECT_EQ(&PluginManager::instance(), &PluginManager::instance());
}

}  // namespace
}  // namespace vandu
