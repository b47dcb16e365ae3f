/*
 * Drives the render configuration dialog through its named controls, as a user would, and checks
 * the outcome in the controls themselves, in the engine's RenderConfiguration and in the
 * configuration store. The fixture gives each test its own store file and puts the engine's
 * configuration back afterwards, because the dialog changes that shared object directly. The order
 * inside a test matters: stored keys and environment variables are prepared before a dialog is
 * built, since its constructor fills the fields from them. Tests that need Ok or Cancel pass their
 * typing and clicking to runModal and then look at its result and the store.
 */
#include "base/ConfigStore.h"
#include "base/PluginManager.h"
#include "gui/RenderConfigDialog.h"
#include "app/ControllerOwner.h"
#include "render/EngineRenderSide.h"
#include "render/RenderConfiguration.h"
#include "tests/gui/WorldTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vandu {
namespace {

namespace fs = std::filesystem;
using worldtest::click;
using worldtest::control;
using worldtest::kStillOpen;
using worldtest::runModal;
using worldtest::textOf;
using worldtest::type;

// Goes through UTF-8 whatever the locale, so control texts compare equal to the std::string values
// held by the engine and the store.
std::string toStd(const wxString& text) { return text.utf8_string(); }

// Sets an environment variable (or removes it) for one scope.
class ScopedEnvironment {
public:
    // The old value is copied before setenv or unsetenv runs, because the pointer from getenv may
    // not survive either call. An empty optional removes the variable, whereas an empty string
    // would leave it set to nothing.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedEnvironment() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a value set in between.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    // Empty if the variable was not set at construction.
    std::optional<std::string> old_;
};

// Each test reads and writes a configuration store of its own, which holds
// "Media" as the application's would.
class RenderConfigDialogTest : public ::testing::Test {
protected:
    // The previous location is read before the store is switched, so TearDown can return to it.
    // Naming the file after the running test keeps tests apart, and removing it first discards
    // what an earlier run left; a file that isn't there is no error for fs::remove.
    void SetUp() override {
        previousStore_ = ConfigStore::location();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        store_ = worldtest::scratchFolder() + "/" + name + ".conf";
        fs::remove(store_);
        ConfigStore::setLocation(store_);
        ASSERT_TRUE(ConfigStore::write(ConfigStore::kMedia, VANDU_MEDIA_DIR));
        // Points at the engine's live configuration, so a test sees the dialog's changes through
        // it without asking the engine again. The copy in saved_ is what TearDown assigns back
        // into the same object.
        configuration_ = &worldtest::controller().engine().renderConfiguration();
        saved_ = *configuration_;
    }
    void TearDown() override {
        *configuration_ = saved_;
        ConfigStore::setLocation(previousStore_);
    }

    // A failed read becomes nullopt, while a key stored with empty text gives an empty string. The
    // tests rely on telling these two apart.
    static std::optional<std::string> stored(const char* key) {
        std::string value;
        if (!ConfigStore::read(key, value)) return std::nullopt;
        return value;
    }

    // A selection in a choice or list box, as the toolkit delivers it.
    static void select(wxWindow& dialog, const char* name, int index) {
        // A failed assertion here returns from select only; the calling test carries on.
        wxWindow* window = dialog.FindWindow(XRCID(name));
        ASSERT_NE(window, nullptr) << name;
        // SetSelection sends no event in wxWidgets, so the matching event is built by hand after
        // the selection is set.
        wxEventType type = wxEVT_CHOICE;
        if (auto* list = dynamic_cast<wxListBox*>(window)) {
            type = wxEVT_LISTBOX;
            // An index past the end leaves the list's selection alone, but the event below still
            // carries it. With 5 lines and index 8, the dialog's handler receives 8.
            if (index < int(list->GetCount())) list->SetSelection(index);
        } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
            choice->SetSelection(index);
        }
        wxCommandEvent event(type, window->GetId());
        event.SetInt(index);
        event.SetEventObject(window);
        // Handlers run before ProcessEvent returns, so the caller can check the dialog's reaction
        // at once.
        window->GetEventHandler()->ProcessEvent(event);
    }

    // A missing control, or one of another class, fails both casts and yields an empty vector,
    // which then shows up as a mismatch in the caller's comparison.
    static std::vector<std::string> entries(wxWindow& dialog, const char* name) {
        std::vector<std::string> lines;
        wxWindow* window = dialog.FindWindow(XRCID(name));
        if (auto* list = dynamic_cast<wxListBox*>(window)) {
            for (unsigned i = 0; i < list->GetCount(); ++i) lines.push_back(toStd(list->GetString(i)));
        } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
            for (unsigned i = 0; i < choice->GetCount(); ++i) lines.push_back(toStd(choice->GetString(i)));
        }
        return lines;
    }

    // Builds the expected list text in the order of the options, for example "Depth: 32" for an
    // option Depth with the value 32. Comparing it with the list also proves that line n shows
    // option n.
    static std::vector<std::string> optionLines(const RenderSystemOptions& system) {
        std::vector<std::string> lines;
        for (const RenderOption& option : system.options) lines.push_back(option.name + ": " + option.currentValue);
        return lines;
    }

    // Not owned; it refers to the object inside the engine.
    RenderConfiguration* configuration_ = nullptr;
    RenderConfiguration saved_;
    std::string store_;
    std::string previousStore_;
};

TEST_F(RenderConfigDialogTest, ShowsTheRenderSystemsAndTheSelectedOnesOptionsSortedByName) {
    ASSERT_GE(configuration_->systems.size(), 2u) << "the build's plugins.cfg lists the GL render systems";
    const RenderSystemOptions* selected = configuration_->selected();
    ASSERT_NE(selected, nullptr);
    ASSERT_FALSE(selected->options.empty());

    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    std::vector<std::string> names;
    for (const RenderSystemOptions& system : configuration_->systems) names.push_back(system.name);
    EXPECT_EQ(entries(dialog, "choiceRenderSub"), names);
    EXPECT_EQ(control<wxChoice>(dialog, "choiceRenderSub")->GetSelection(), configuration_->selectedIndex);
    // The configuration holds the selection twice, as an index and as a name, and the two must
    // agree.
    EXPECT_EQ(names[std::size_t(configuration_->selectedIndex)], configuration_->selectedName);

    const std::vector<std::string> lines = entries(dialog, "listBoxRender");
    EXPECT_EQ(lines, optionLines(*selected));
    // Since the lines equal those built from the options, this also shows that the options vector
    // itself is in sorted order.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST_F(RenderConfigDialogTest, ChoosingAnotherRenderSystemRefillsTheOptionsAndKeepsTheTypedPaths) {
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    type(dialog, "TEXT_LEJOS_HOME", "/typed/lejos");
    type(dialog, "TEXT_JAVAC_PATH", "/typed/javac");
    // Takes whichever of the first two systems is not selected: 0 gives 1, while 1 or 2 gives 0.
    // The assertion below stops the test if only one system exists.
    const int other = configuration_->selectedIndex == 0 ? 1 : 0;
    ASSERT_LT(std::size_t(other), configuration_->systems.size());

    select(dialog, "choiceRenderSub", other);

    // The choice reaches the engine's configuration at once, without Ok.
    EXPECT_EQ(configuration_->selectedIndex, other);
    EXPECT_EQ(configuration_->selectedName, configuration_->systems[std::size_t(other)].name);
    const std::vector<std::string> lines = entries(dialog, "listBoxRender");
    EXPECT_EQ(lines, optionLines(configuration_->systems[std::size_t(other)]));
    EXPECT_FALSE(lines.empty());
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // These texts were never stored, so they survive only if the refill leaves the path fields
    // alone.
    EXPECT_EQ(textOf(dialog, "TEXT_LEJOS_HOME"), "/typed/lejos");
    EXPECT_EQ(textOf(dialog, "TEXT_JAVAC_PATH"), "/typed/javac");
}

TEST_F(RenderConfigDialogTest, PickingAnOptionOffersItsValuesAndAnotherValueRewritesItsLine) {
    RenderSystemOptions* system = configuration_->selected();
    ASSERT_NE(system, nullptr);
    // An option with a choice to make.
    const auto withChoice = std::find_if(system->options.begin(), system->options.end(), [](const RenderOption& o) {
        // Two values are needed so that there is another one to pick, and the current value must
        // occur exactly once so that its index is unambiguous.
        return o.possibleValues.size() >= 2 &&
               std::count(o.possibleValues.begin(), o.possibleValues.end(), o.currentValue) == 1;
    });
    ASSERT_NE(withChoice, system->options.end());
    const int line = int(withChoice - system->options.begin());
    // A copy, because the dialog later rewrites the option that the iterator refers to and the old
    // value is still needed for comparison.
    const RenderOption before = *withChoice;

    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    select(dialog, "listBoxRender", line);

    EXPECT_EQ(toStd(control<wxStaticText>(dialog, "labelOption")->GetLabelText()), before.name);
    EXPECT_EQ(entries(dialog, "choiceOption"), before.possibleValues);
    auto* values = control<wxChoice>(dialog, "choiceOption");
    // The index of the current value among those offered. For the values No and Yes with Yes
    // current, this is 1, and the other value picked below is then 0.
    const int current = int(std::find(before.possibleValues.begin(), before.possibleValues.end(), before.currentValue) -
                            before.possibleValues.begin());
    EXPECT_EQ(values->GetSelection(), current);

    const int another = current == 0 ? 1 : 0;
    select(dialog, "choiceOption", another);

    // Read through the engine's own system, so this checks the configuration and not just the text
    // on screen.
    EXPECT_EQ(system->options[std::size_t(line)].currentValue, before.possibleValues[std::size_t(another)]);
    EXPECT_EQ(entries(dialog, "listBoxRender")[std::size_t(line)],
              before.name + ": " + before.possibleValues[std::size_t(another)]);
    // Comparing the whole list again shows that the other lines kept their text and place.
    EXPECT_EQ(entries(dialog, "listBoxRender"), optionLines(*system));
}

TEST_F(RenderConfigDialogTest, ALineBeyondTheOptionsPicksTheLastOption) {
    const RenderSystemOptions* system = configuration_->selected();
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(system->options.empty());
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    select(dialog, "listBoxRender", int(system->options.size()) + 3);
    EXPECT_EQ(toStd(control<wxStaticText>(dialog, "labelOption")->GetLabelText()), system->options.back().name);
    EXPECT_EQ(entries(dialog, "choiceOption"), system->options.back().possibleValues);
}

TEST_F(RenderConfigDialogTest, OkWritesBothPathsAndCancelOrClosingWritesNothing) {
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, "/old/lejos"));
    ASSERT_TRUE(ConfigStore::write(ConfigStore::kJavac, "/old/javac"));
    // Each ending gets a new dialog over the same store. The second pass therefore also confirms,
    // by the old paths it shows, that the first wrote nothing.
    for (const char* ending : {"buttonCancel", "close"}) {
        SCOPED_TRACE(ending);
        RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
        EXPECT_EQ(textOf(dialog, "TEXT_LEJOS_HOME"), "/old/lejos");
        EXPECT_EQ(textOf(dialog, "TEXT_JAVAC_PATH"), "/old/javac");
        const int result = runModal(dialog, [&] {
            type(dialog, "TEXT_LEJOS_HOME", "/new/lejos");
            type(dialog, "TEXT_JAVAC_PATH", "/new/javac");
            if (std::string(ending) == "close") dialog.Close();
            else click(dialog, ending);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(stored(ConfigStore::kLejosHome), "/old/lejos");
        EXPECT_EQ(stored(ConfigStore::kJavac), "/old/javac");
    }

    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    const int result = runModal(dialog, [&] {
        type(dialog, "TEXT_LEJOS_HOME", "/new/lejos");
        // An emptied field must be stored as an empty value; the check below would fail if the key
        // were missing.
        type(dialog, "TEXT_JAVAC_PATH", "");
        click(dialog, "buttonOK");
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(stored(ConfigStore::kLejosHome), "/new/lejos");
    EXPECT_EQ(stored(ConfigStore::kJavac), "");
    // Ok must leave keys it does not edit as they were; this one was written in SetUp.
    EXPECT_EQ(stored(ConfigStore::kMedia), VANDU_MEDIA_DIR);
}

// The strict-link check box shows the stored choice (off without one) and
// Ok stores it; Cancel keeps what was stored.
TEST_F(RenderConfigDialogTest, TheStrictLinkBoxShowsAndStoresTheChoiceOnOk) {
    // One round: what the store holds, what the box must show, the state it is then given, the
    // button pressed and what the store must hold afterwards.
    struct Case {
        const char* storedBefore;  // nullptr: no key
        bool shown;
        bool ticked;
        bool ok;
        const char* storedAfter;
    };
    // The cases share one store, so the one without a key must come first: its Ok writes the key.
    // Only "1" shows as ticked; "yes" shows as off, and Ok then replaces it with "0". The third
    // case ticks the box but cancels, so "0" stays.
    const Case cases[] = {
        {nullptr, false, true, true, "1"},  // first: the fresh store has no key
        {"1", true, false, true, "0"},
        {"0", false, true, false, "0"},
        {"yes", false, false, true, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedBefore != nullptr ? c.storedBefore : "none");
        if (c.storedBefore != nullptr) {
            ASSERT_TRUE(ConfigStore::write(ConfigStore::kStrictLink, c.storedBefore));
        } else {
            ASSERT_FALSE(stored(ConfigStore::kStrictLink));  // the first case, in the test's fresh store
        }
        RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
        auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(XRCID("CHECKBOX_STRICT_LINK")));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetValue(), c.shown);
        runModal(dialog, [&] {
            // SetValue sends no event, so Ok has to take the state from the box itself when it is
            // pressed.
            box->SetValue(c.ticked);
            click(dialog, c.ok ? "buttonOK" : "buttonCancel");
        });
        // Compares text, not pointers, and a missing key equals none of the expected values.
        EXPECT_EQ(stored(ConfigStore::kStrictLink), c.storedAfter);
    }
}

TEST_F(RenderConfigDialogTest, OkWithARenderSystemTheEngineDoesNotKnowStillWritesThePaths) {
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    // Changed only after the dialog was built from a valid selection, so the unknown name is first
    // met when Ok is handled. TearDown puts the real name back.
    configuration_->selectedName = "No Such Rendering Subsystem";
    const int result = runModal(dialog, [&] {
        type(dialog, "TEXT_LEJOS_HOME", "/somewhere/lejos");
        click(dialog, "buttonOK");
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(stored(ConfigStore::kLejosHome), "/somewhere/lejos");
    // The javac field was not touched, yet Ok must write its key whatever the field held, even
    // empty text.
    EXPECT_TRUE(stored(ConfigStore::kJavac).has_value());
}

TEST_F(RenderConfigDialogTest, PathsComeFromTheStoreElseTheEnvironment) {
    // A JDK folder with the javac program, one without it, and a PATH
    // without any javac.
    const std::string jdk = worldtest::scratchFolder() + "/jdk";
    const std::string emptyJdk = worldtest::scratchFolder() + "/not-a-jdk";
    fs::create_directories(jdk + "/bin");
    fs::create_directories(emptyJdk + "/bin");
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // permissions change.
    std::ofstream(jdk + "/bin/javac") << "#!/bin/sh\n";
    fs::permissions(jdk + "/bin/javac", fs::perms::owner_all);
    // Stays in force until the test ends. Without it, a javac installed on the machine could fill
    // the field in the cases that expect it empty.
    const ScopedEnvironment path("PATH", emptyJdk + "/bin");

    using Env = std::optional<std::string>;
    // Going down the table, each source is taken away in turn, which fixes their order: stored
    // key, then JAVAC, then bin/javac under JAVA_HOME. A JAVA_HOME folder without the program
    // gives an empty field, not a path to a file that isn't there.
    const struct {
        const char* what;
        Env storedJavac, javacVariable, javaHome;
        std::string shown;
    } javacCases[] = {
        {"key wins", Env("/stored/javac"), Env("/env/javac"), Env(jdk), "/stored/javac"},
        {"variable JAVAC", std::nullopt, Env("/env/javac"), Env(jdk), "/env/javac"},
        {"JAVA_HOME with the program", std::nullopt, std::nullopt, Env(jdk), jdk + "/bin/javac"},
        {"JAVA_HOME without it", std::nullopt, std::nullopt, Env(emptyJdk), ""},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : javacCases) {
        SCOPED_TRACE(c.what);
        // Drops the key written by the previous case, which would otherwise win over the
        // environment.
        fs::remove(store_);
        if (c.storedJavac) {
            ASSERT_TRUE(ConfigStore::write(ConfigStore::kJavac, *c.storedJavac));
        }
        // Declared before the dialog, so the variables are in place when it is built and are
        // restored only after it is destroyed.
        const ScopedEnvironment javac("JAVAC", c.javacVariable);
        const ScopedEnvironment javaHome("JAVA_HOME", c.javaHome);
        RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
        EXPECT_EQ(textOf(dialog, "TEXT_JAVAC_PATH"), c.shown);
    }

    // Unlike the javac path, this one does not end up empty when neither source is set: the
    // default folder is expected.
    const struct {
        const char* what;
        Env storedHome, variable;
        std::string shown;
    } lejosCases[] = {
        {"key wins", Env("/stored/lejos"), Env("/env/lejos"), "/stored/lejos"},
        {"variable LEJOS_HOME", std::nullopt, Env("/env/lejos"), "/env/lejos"},
        {"the bundled leJOS", std::nullopt, std::nullopt, ConfigStore::defaultLejosHome()},
    };
    for (const auto& c : lejosCases) {
        SCOPED_TRACE(c.what);
        fs::remove(store_);
        if (c.storedHome) {
            ASSERT_TRUE(ConfigStore::write(ConfigStore::kLejosHome, *c.storedHome));
        }
        const ScopedEnvironment home("LEJOS_HOME", c.variable);
        RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
        EXPECT_EQ(textOf(dialog, "TEXT_LEJOS_HOME"), c.shown);
    }
}

// The dialog with its two choosers answered by the test.
class AnsweredRenderConfigDialog : public RenderConfigDialog {
public:
    AnsweredRenderConfigDialog() : RenderConfigDialog(nullptr, worldtest::controller().engine()) {}
    // The text each chooser was opened with, in order of the clicks.
    std::vector<std::string> startedFrom;
    // While empty, the choosers behave as if cancelled.
    std::optional<std::string> answer;

protected:
    bool chooseJavac(std::string& path) override { return answerWith(path); }
    bool chooseLejosHome(std::string& folder) override { return answerWith(folder); }

private:
    // The argument comes in as the field's text and is overwritten only when true is returned, as
    // a confirmed chooser would do.
    bool answerWith(std::string& path) {
        startedFrom.push_back(path);
        if (!answer) return false;
        path = *answer;
        return true;
    }
};

TEST_F(RenderConfigDialogTest, TheChoosersStartFromTheFieldsAndFillThemOnOk) {
    AnsweredRenderConfigDialog dialog;
    type(dialog, "TEXT_JAVAC_PATH", "/typed/javac");
    type(dialog, "TEXT_LEJOS_HOME", "/typed/lejos");

    // No answer is set yet, so both clicks count as cancelled and the typed paths must remain.
    click(dialog, "BUTTON_CHOOSE_JAVAC");
    click(dialog, "BUTTON_LEJOS_HOME");
    EXPECT_EQ(textOf(dialog, "TEXT_JAVAC_PATH"), "/typed/javac");
    EXPECT_EQ(textOf(dialog, "TEXT_LEJOS_HOME"), "/typed/lejos");

    dialog.answer = "/chosen/path";
    click(dialog, "BUTTON_CHOOSE_JAVAC");
    click(dialog, "BUTTON_LEJOS_HOME");
    EXPECT_EQ(textOf(dialog, "TEXT_JAVAC_PATH"), "/chosen/path");
    EXPECT_EQ(textOf(dialog, "TEXT_LEJOS_HOME"), "/chosen/path");
    // Four starts for four clicks. The second pair still begins with the typed paths because the
    // cancelled round left the fields unchanged.
    EXPECT_EQ(dialog.startedFrom,
              (std::vector<std::string>{"/typed/javac", "/typed/lejos", "/typed/javac", "/typed/lejos"}));
    // A chosen path only fills the field; without Ok nothing reaches the store.
    EXPECT_FALSE(stored(ConfigStore::kJavac).has_value());
}

// Shared by the tests with and without plug-ins, so it has to hold for an empty table too. Its
// ASSERT lines leave this function only, not the calling test.
void expectPluginTable(const wxGrid& grid) {
    const std::vector<PluginManager::Entry>& plugins = PluginManager::instance().entries();
    ASSERT_EQ(grid.GetNumberCols(), 4);
    const char* const labels[] = {"Name", "Version", "Description", "Author"};
    for (int column = 0; column < 4; ++column) EXPECT_EQ(toStd(grid.GetColLabelValue(column)), labels[column]);
    EXPECT_EQ(grid.GetLabelBackgroundColour(), *wxWHITE);
    EXPECT_EQ(grid.GetRowLabelSize(), 0);
    // Has to hold before the loop, which uses grid rows as indexes into the plug-in entries.
    ASSERT_EQ(grid.GetNumberRows(), int(plugins.size()));
    for (int row = 0; row < grid.GetNumberRows(); ++row) {
        const SensorPlugin& plugin = *plugins[std::size_t(row)].plugin;
        EXPECT_EQ(toStd(grid.GetCellValue(row, 0)), plugin.name);
        EXPECT_EQ(toStd(grid.GetCellValue(row, 1)), plugin.version);
        EXPECT_EQ(toStd(grid.GetCellValue(row, 2)), plugin.description);
        EXPECT_EQ(toStd(grid.GetCellValue(row, 3)), plugin.author);
    }
    // The label line must be as high as a data row. An empty table has no row 0 to measure, so the
    // grid's default row height stands in.
    EXPECT_EQ(grid.GetColLabelSize(), plugins.empty() ? grid.GetDefaultRowSize() : grid.GetRowSize(0));
}

TEST_F(RenderConfigDialogTest, ThePluginTableListsTheBuildsSensorPlugins) {
    // The names are sorted in a copy because the order of loading does not matter here; the table
    // check further down still expects rows in the order of entries(). Adding or removing a sensor
    // plug-in in the build means updating this list.
    const std::vector<PluginManager::Entry>& plugins = PluginManager::instance().entries();
    std::vector<std::string> names;
    for (const PluginManager::Entry& entry : plugins) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Compass Sensor", "Left Touch Sensor", "Light Sensor",
                                               "Right Touch Sensor", "Rotation Sensor"}));
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    ASSERT_NE(dialog.pluginGrid(), nullptr);
    EXPECT_EQ(dialog.pluginGrid()->GetParent(), dialog.FindWindow(XRCID("PANEL_SENSOR_PLUGINS_GRID")));
    expectPluginTable(*dialog.pluginGrid());
}

TEST_F(RenderConfigDialogTest, EveryControlIsVisibleAndClearOfTheOthers) {
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    worldtest::expectUsableLayout(dialog,
                                  {"choiceRenderSub", "listBoxRender", "labelOption", "choiceOption", "TEXT_LEJOS_HOME",
                                   "BUTTON_LEJOS_HOME", "TEXT_JAVAC_PATH", "BUTTON_CHOOSE_JAVAC",
                                   "PANEL_SENSOR_PLUGINS_GRID", "buttonOK", "buttonCancel"});
    // The table fills its place.
    ASSERT_NE(dialog.pluginGrid(), nullptr);
    // Equal sizes mean that the grid covers its panel completely.
    EXPECT_EQ(dialog.pluginGrid()->GetSize(), dialog.FindWindow(XRCID("PANEL_SENSOR_PLUGINS_GRID"))->GetSize());
}

// Run in a process of its own that loaded no plug-ins (--no-plugins).
TEST_F(RenderConfigDialogTest, WithoutPluginsTheTableShowsOnlyItsColumnLabels) {
    // Rows exist whenever plug-ins were loaded, so in such a process the test is skipped instead
    // of failing.
    if (!PluginManager::instance().entries().empty()) GTEST_SKIP() << "this process loaded the plug-ins";
    RenderConfigDialog dialog(nullptr, worldtest::controller().engine());
    ASSERT_NE(dialog.pluginGrid(), nullptr);
    EXPECT_EQ(dialog.pluginGrid()->GetNumberRows(), 0);
    // With no entries this checks the labels and the default-height branch, and the row loop does
    // not run.
    expectPluginTable(*dialog.pluginGrid());
}

}  // namespace
}  // namespace vandu
