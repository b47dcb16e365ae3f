/*
 * Drives the world settings dialog through its named controls and checks two things: what the
 * fields show and what the WorldSettings behind them holds afterwards. Actions that need an end
 * code run inside the modal loop through runModal; a test that needs none clicks on the dialog
 * directly. Messages go to a recording sink and the file chooser is answered from fields of the
 * test's subclass, so no person is waited for. The rule the tests share is that edits live in the
 * controls until a Done that is accepted copies them to the world.
 */
#include "base/MediaPaths.h"
#include "gui/WorldSettingsDialog.h"
#include "model/WorldSettings.h"
#include "tests/gui/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vandu {
namespace {

using worldtest::click;
using worldtest::kStillOpen;
using worldtest::runModal;
using worldtest::textOf;
using worldtest::type;

// The dialog with its messages recorded and its file chooser answered by
// the test.
class RecordingWorldDialog : public WorldSettingsDialog {
public:
    RecordingWorldDialog(WorldSettings& world, bool terrainChangeable)
        : WorldSettingsDialog(nullptr, world, terrainChangeable) {
        // The sink is a member of this class, so it exists only after the base constructor has
        // returned; messages told during base construction would not be recorded.
        setMessageSink(messages);
    }
    worldtest::RecordedMessages messages;
    // Counts every time the chooser is asked for, including the runs answered with a cancel.
    int chooserRuns = 0;
    // False plays a user who cancels the chooser.
    bool chooserAnswers = true;
    std::string chosenPath;

protected:
    // On a cancel the path is left as it came in, so the dialog has to go by the return value and
    // not by the text.
    bool chooseTerrainFile(std::string& path) override {
        ++chooserRuns;
        if (chooserAnswers) path = chosenPath;
        return chooserAnswers;
    }
};

// For "Y" this gives: The value for "Gravity Y" is not a valid number. The tests compare the whole
// text, so a change of wording in the dialog must be made here too.
std::string gravityMessage(const char* axis) {
    return std::string("The value for \"Gravity ") + axis + "\" is not a valid number";
}

TEST(WorldSettingsDialog, NewWorldShowsTheDefaultTerrainAndGravity) {
    WorldSettings world;
    RecordingWorldDialog dialog(world, true);
    const std::string terrain = textOf(dialog, "TEXT_WORLD_TERRAIN");
    EXPECT_EQ(terrain, mediaFolder() + "/config/terrain.cfg");
    EXPECT_EQ(terrain, world.terrain);
    const auto* terrainField = worldtest::control<wxTextCtrl>(dialog, "TEXT_WORLD_TERRAIN");
    ASSERT_NE(terrainField, nullptr);
    // A read-only field means a path gets in through the chooser or the restore button, not by
    // typing.
    EXPECT_FALSE(terrainField->IsEditable());
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_X"), "0");
    // Single precision holds this value as about -9.80665016, so the check also demands that the
    // field shows the short form and not those extra digits.
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Y"), "-9.80665");
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Z"), "0");
}

TEST(WorldSettingsDialog, DoneWritesTheGravityAndEndsWithZero) {
    WorldSettings world;
    // Differs from the default, so a Done that put the default terrain back would be noticed
    // below.
    world.terrain = "/somewhere/terrain.cfg";
    RecordingWorldDialog dialog(world, false);
    const int result = runModal(dialog, [&] {
        // Three accepted spellings: a plain decimal, a leading blank, and an exponent, where "2e1"
        // is 2 times 10, so 20.
        type(dialog, "TEXT_WORLD_GRAVITY_X", "1.5");
        type(dialog, "TEXT_WORLD_GRAVITY_Y", " -3");
        type(dialog, "TEXT_WORLD_GRAVITY_Z", "2e1");
        click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(world.gravity, (Vector3f{1.5f, -3.0f, 20.0f}));
    EXPECT_EQ(world.terrain, "/somewhere/terrain.cfg");
    EXPECT_TRUE(dialog.messages.texts.empty());
}

// Each case: the three texts typed, and the message of the first invalid one.
struct InvalidGravity {
    const char* x;
    const char* y;
    const char* z;
    const char* axis;
};

TEST(WorldSettingsDialog, AnInvalidComponentKeepsTheDialogOpenAndTheGravityUnchanged) {
    const InvalidGravity cases[] = {
        {"1", "9.81x", "0", "Y"},   // a number followed by a letter, after a valid X
        {"", "0", "0", "X"},        // empty
        {"0", "0", "1.5 ", "Z"},    // a trailing blank
        {"abc", "0", "xyz", "X"},   // the first failing field is the one told
        {"0", "nan", "0", "Y"},     // no gravity the physics cannot use
        {"0", "0", "1e999", "Z"},
        {"0", "1e39", "0", "Y"},    // beyond single precision
        {"1e30", "0", "0", "X"},    // beyond any planet's gravity
        {"0", "-1e8", "0", "Y"},
        {"0", "0", "10001", "Z"},
    };
    for (const InvalidGravity& invalid : cases) {
        SCOPED_TRACE(std::string(invalid.x) + " | " + invalid.y + " | " + invalid.z);
        WorldSettings world;
        // Starting values other than zero reveal a partial write: with "0", "0", "1.5 " the first
        // two fields are valid, and writing them before Z is checked would turn 1 and 2 into 0.
        world.gravity = {1.0f, 2.0f, 3.0f};
        RecordingWorldDialog dialog(world, true);
        const int result = runModal(dialog, [&] {
            type(dialog, "TEXT_WORLD_GRAVITY_X", invalid.x);
            type(dialog, "TEXT_WORLD_GRAVITY_Y", invalid.y);
            type(dialog, "TEXT_WORLD_GRAVITY_Z", invalid.z);
            click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
        });
        // runModal returns this value only when the dialog was still modal after the actions,
        // which proves that Done did not end it.
        EXPECT_EQ(result, kStillOpen);
        EXPECT_EQ(world.gravity, (Vector3f{1.0f, 2.0f, 3.0f}));
        // A list of exactly one entry: "abc" with "xyz" has two bad fields, yet only X is told.
        EXPECT_EQ(dialog.messages.texts, std::vector<std::string>{gravityMessage(invalid.axis)});
        EXPECT_EQ(dialog.messages.captions, std::vector<std::string>{"Message"});
        // The typed text must survive the refusal, so that the user can correct it instead of
        // typing it again.
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Y"), invalid.y);
    }
}

TEST(WorldSettingsDialog, ACorrectedValueIsAcceptedOnTheNextDone) {
    WorldSettings world;
    RecordingWorldDialog dialog(world, true);
    const int result = runModal(dialog, [&] {
        type(dialog, "TEXT_WORLD_GRAVITY_Y", "9.81x");
        // The refused Done leaves the modal loop running, which is why a second attempt can follow
        // in the same actions.
        click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
        type(dialog, "TEXT_WORLD_GRAVITY_Y", "-9.81");
        click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
    });
    EXPECT_EQ(result, 0);
    // X and Z were never typed, so they come from the zeros the dialog showed at the start.
    EXPECT_EQ(world.gravity, (Vector3f{0.0f, -9.81f, 0.0f}));
    EXPECT_EQ(dialog.messages.texts, std::vector<std::string>{gravityMessage("Y")});
}

// Restore shows the defaults; Done writes them, as it writes what was typed.
TEST(WorldSettingsDialog, RestoreShowsTheDefaultGravityAndTerrainAndDoneWritesThem) {
    WorldSettings world;
    world.terrain = "/elsewhere/hills.cfg";
    world.gravity = {1.0f, 2.0f, 3.0f};
    RecordingWorldDialog dialog(world, false);
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_TERRAIN"), "/elsewhere/hills.cfg");
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Z"), "3");
    const int result = runModal(dialog, [&] {
        // An edit not yet written, to show that restoring replaces typed text as well as the
        // world's own values.
        type(dialog, "TEXT_WORLD_GRAVITY_X", "42");
        click(dialog, "BUTTON_WORLD_RESTORE_DEFAULT_GRAVITY");
        EXPECT_EQ(world.terrain, "/elsewhere/hills.cfg") << "nothing written before Done";
        EXPECT_EQ(world.gravity, (Vector3f{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_TERRAIN"), mediaFolder() + "/config/terrain.cfg");
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_X"), "0");
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Y"), "-9.80665");
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_GRAVITY_Z"), "0");
        click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(world.terrain, mediaFolder() + "/config/terrain.cfg");
    EXPECT_EQ(world.gravity, WorldSettings::kDefaultGravity);
    EXPECT_TRUE(dialog.messages.texts.empty());
}

// Cancel ends the dialog with wxID_CANCEL and writes nothing: not the chosen
// terrain, not the restored defaults, not the typed gravity.
TEST(WorldSettingsDialog, CancelWritesNothing) {
    WorldSettings world;
    world.terrain = "/elsewhere/hills.cfg";
    world.gravity = {1.0f, 2.0f, 3.0f};
    RecordingWorldDialog dialog(world, true);
    dialog.chosenPath = "/other/flat.cfg";
    const int result = runModal(dialog, [&] {
        // The chooser is answered with the path set above, so a terrain is pending in the dialog
        // when Cancel comes.
        click(dialog, "BUTTON_WORLD_CHOOSE_TERRAIN_FILE");
        type(dialog, "TEXT_WORLD_GRAVITY_X", "5");
        click(dialog, "wxID_CANCEL");
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(world.terrain, "/elsewhere/hills.cfg");
    EXPECT_EQ(world.gravity, (Vector3f{1.0f, 2.0f, 3.0f}));

    // A second dialog on the same world, because the first has already ended; this one has
    // restored defaults pending when it is cancelled.
    RecordingWorldDialog restored(world, false);
    EXPECT_EQ(runModal(restored, [&] {
                  click(restored, "BUTTON_WORLD_RESTORE_DEFAULT_GRAVITY");
                  click(restored, "wxID_CANCEL");
              }),
              wxID_CANCEL);
    EXPECT_EQ(world.terrain, "/elsewhere/hills.cfg");
    EXPECT_EQ(world.gravity, (Vector3f{1.0f, 2.0f, 3.0f}));
}

TEST(WorldSettingsDialog, TheTerrainOfAnExistingSimulationCannotBeChanged) {
    WorldSettings world;
    world.terrain = "/elsewhere/hills.cfg";
    RecordingWorldDialog dialog(world, false);
    dialog.chosenPath = "/other/flat.cfg";
    // No modal loop is needed: click hands the event straight to the button's handler, and the
    // refusal does not end the dialog.
    click(dialog, "BUTTON_WORLD_CHOOSE_TERRAIN_FILE");
    EXPECT_EQ(dialog.messages.texts,
              std::vector<std::string>{
                  "It's not possible to change the Terrain once a Simulation is created.\n Create a new Simulation"});
    EXPECT_EQ(dialog.messages.captions, std::vector<std::string>{"Message"});
    // The refusal comes before the chooser is opened, so the user is not asked for a file that
    // would be turned down.
    EXPECT_EQ(dialog.chooserRuns, 0);
    EXPECT_EQ(world.terrain, "/elsewhere/hills.cfg");
    EXPECT_EQ(textOf(dialog, "TEXT_WORLD_TERRAIN"), "/elsewhere/hills.cfg");
}

TEST(WorldSettingsDialog, TheChosenTerrainOfANewSimulationIsShownAndWrittenOnDone) {
    WorldSettings world;
    // Copied before the dialog exists, so the later checks do not compare the world with itself.
    const std::string defaultTerrain = world.terrain;
    RecordingWorldDialog dialog(world, true);

    const int result = runModal(dialog, [&] {
        dialog.chooserAnswers = false;
        click(dialog, "BUTTON_WORLD_CHOOSE_TERRAIN_FILE");
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_TERRAIN"), defaultTerrain);

        dialog.chooserAnswers = true;
        dialog.chosenPath = "/other/flat.cfg";
        click(dialog, "BUTTON_WORLD_CHOOSE_TERRAIN_FILE");
        // Two runs: the cancelled one counts as well as the answered one.
        EXPECT_EQ(dialog.chooserRuns, 2);
        EXPECT_EQ(world.terrain, defaultTerrain) << "not before Done";
        EXPECT_EQ(textOf(dialog, "TEXT_WORLD_TERRAIN"), "/other/flat.cfg");
        click(dialog, "BUTTON_WORLD_SETTINGS_DONE");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(world.terrain, "/other/flat.cfg");
    EXPECT_TRUE(dialog.messages.texts.empty());
}

TEST(WorldSettingsDialog, EveryControlIsVisibleAndClearOfTheOthers) {
    WorldSettings world;
    RecordingWorldDialog dialog(world, true);
    // The helper shows the dialog, lets events run, and compares each control's rectangle with
    // those placed before it. A new control must be added to this list to be checked.
    worldtest::expectUsableLayout(dialog,
                                  {"TEXT_WORLD_TERRAIN", "BUTTON_WORLD_CHOOSE_TERRAIN_FILE", "TEXT_WORLD_GRAVITY_X",
                                   "TEXT_WORLD_GRAVITY_Y", "TEXT_WORLD_GRAVITY_Z",
                                   "BUTTON_WORLD_RESTORE_DEFAULT_GRAVITY", "wxID_CANCEL", "BUTTON_WORLD_SETTINGS_DONE"});
}

}  // namespace
}  // namespace vandu
