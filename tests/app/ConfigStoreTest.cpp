/*
 * Checks that settings survive a round trip through the store's file, and how the default paths
 * are found when nothing is set. The fixture points the store at a file in a temporary folder
 * before each test. Tests of defaults change environment variables through a scoped helper, whose
 * nesting decides which value is in force at each check.
 */
#include "base/ConfigStore.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vandu {
namespace {

using testing::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A null value removes the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that was not set is removed again, not left empty. Two guards on one name unwind
    // correctly because locals are destroyed in reverse order.
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class ConfigStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigStore::setLocation(folder.file("config/VANDU.conf")); }
    // The location is set through a static call and would otherwise carry over into the next test.
    void TearDown() override { ConfigStore::setLocation(std::string()); }
    TempFolder folder;
};

TEST_F(ConfigStoreTest, MissingKeysReadAsMissing) {
    // A failed read must leave the caller's string alone, which this marker shows.
    std::string value = "untouched";
    for (const char* key : {ConfigStore::kMedia, ConfigStore::kLejosHome, ConfigStore::kJavac}) {
        EXPECT_FALSE(ConfigStore::read(key, value)) << key;
    }
    EXPECT_EQ(value, "untouched");
}

TEST_F(ConfigStoreTest, ValuesComeBackUnchanged) {
    // Text a configuration file could alter: a variable reference, backslashes, outer spaces,
    // separators and comment signs, non-ASCII bytes. The last literal is split because the d would
    // otherwise be read as part of the hex escape.
    const std::string values[] = {"/home/user/vandu/media", "$HOME/media", "C:\\leJOS\\bin",
                                  "  spaced  value ", "a=b;c#d", "m\xC3\xA9" "dia"};
    for (const std::string& value : values) {
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, value)) << value;
        std::string read;
        ASSERT_TRUE(ConfigStore::read(ConfigStore::kMedia, read));
        EXPECT_EQ(read, value);
    }
}

TEST_F(ConfigStoreTest, KeysAreKeptApartAndInTheGivenFile) {
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, "/opt/lejos"));
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kJavac, "/usr/bin/javac"));
    std::string lejos, javac;
    EXPECT_TRUE(ConfigStore::read(ConfigStore::kLejosHome, lejos));
    EXPECT_TRUE(ConfigStore::read(ConfigStore::kJavac, javac));
    EXPECT_EQ(lejos, "/opt/lejos");
    EXPECT_EQ(javac, "/usr/bin/javac");
    // Looks in the file itself, as reading back through the store would not show where the value
    // went.
    EXPECT_NE(testing::readFile(folder.file("config/VANDU.conf")).find("/opt/lejos"), std::string::npos);
}

TEST_F(ConfigStoreTest, AnUnwritableStoreReportsFailure) {
    // A plain file in the folder's place makes the write fail even for root, whom permissions
    // would not stop.
    folder.write("blocker", "a file where the folder should be");
    ConfigStore::setLocation(folder.file("blocker/VANDU.conf"));
    EXPECT_FALSE(ConfigStore::write(ConfigStore::kMedia, "/media"));
}

TEST_F(ConfigStoreTest, TheDefaultStoreFollowsTheUsersConfigurationFolder) {
    ConfigStore::setLocation(std::string());
    ScopedEnvironment xdg("XDG_CONFIG_HOME", folder.path().c_str());
    EXPECT_EQ(ConfigStore::location(), folder.path() + "/VANDU/VANDU.conf");
    // Hides the guard above, so the lookup has to fall back to HOME.
    ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", folder.path().c_str());
    EXPECT_EQ(ConfigStore::location(), folder.path() + "/.config/VANDU/VANDU.conf");
}

TEST_F(ConfigStoreTest, LejosHomeDefaultsToTheEnvironmentThenTheBundledHome) {
    {
        ScopedEnvironment lejos("LEJOS_HOME", "/somewhere/lejos");
        EXPECT_EQ(ConfigStore::defaultLejosHome(), "/somewhere/lejos");
    }
    ScopedEnvironment lejos("LEJOS_HOME", nullptr);
    const std::string bundled = ConfigStore::defaultLejosHome();
    EXPECT_EQ(bundled, VANDU_TEST_BUNDLED_LEJOS_HOME);
}

TEST_F(ConfigStoreTest, JavacDefaultsToEnvironmentJavaHomeThenPath) {
    const std::string fakeJava = folder.path() + "/jdk";
    const std::string fakeJavac = folder.write("jdk/bin/javac", "#!/bin/sh\n");
    std::filesystem::permissions(fakeJavac, std::filesystem::perms::owner_all);
    {
        // JAVAC wins although JAVA_HOME also leads to a compiler.
        ScopedEnvironment javac("JAVAC", "/explicit/javac");
        ScopedEnvironment javaHome("JAVA_HOME", fakeJava.c_str());
        EXPECT_EQ(ConfigStore::defaultJavac(), "/explicit/javac");
    }
    ScopedEnvironment javac("JAVAC", nullptr);
    {
        ScopedEnvironment javaHome("JAVA_HOME", fakeJava.c_str());
        EXPECT_EQ(ConfigStore::defaultJavac(), fakeJavac);
    }
    // Names a folder without a compiler, so the search must go on to PATH.
    ScopedEnvironment javaHome("JAVA_HOME", folder.file("nojdk").c_str());
    // The first entry holds no javac, so the match must come from the second.
    const std::string path = folder.file("empty") + ":" + folder.path() + "/jdk/bin";
    {
        ScopedEnvironment searchPath("PATH", path.c_str());
        EXPECT_EQ(ConfigStore::defaultJavac(), fakeJavac);
    }
    ScopedEnvironment searchPath("PATH", folder.file("empty").c_str());
    // With every source exhausted the result is an empty string.
    EXPECT_EQ(ConfigStore::defaultJavac(), "");
}

}  // namespace
}  // namespace vandu
