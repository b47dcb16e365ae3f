/*
 * Works the settings dialog of one robot through control events and compares three things: what
 * the controls show, which messages were prompted, and what the robot's settings hold. Each test
 * gets its own robot from the shared world, may change its settings, then calls open(), types or
 * chooses, and in many cases ends with done(). Settings meant to be shown have to be changed
 * before open(). Since events are handled before the sending call returns, results can be read on
 * the next line. The scripted prompts are shared by the whole program, so they are emptied before
 * each test.
 */
#include "base/PluginManager.h"
#include "gui/RobotSettingsDialog.h"
#include "model/Robot.h"
#include "tests/gui/RobotWindowWorld.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

// The robot settings dialog on a robot of the shared simulation, driven by
// real control events; Done writes back through the real controller.
namespace vandu {
namespace {

using testing::RobotWindowWorld;
using testing::sendCommand;

// Builds the message expected for a refused field from its label: invalid("Step") gives: The value
// for "Step" is not a valid number. The label has to match the dialog's own text letter for
// letter. The start position fields use a shorter message, so those cases write it out.
std::string invalid(const char* label) { return std::string("The value for \"") + label + "\" is not a valid number"; }

// The robot belongs to the simulation and is only pointed to here, while the dialog is owned by
// the fixture. The helpers find controls by their XRC names and work on whatever dialog open()
// made last.
class RobotSettingsDialogTest : public ::testing::Test {
protected:
    // Resetting the prompts drops both unused answers and old messages; without it a test
    // comparing the whole message list would also see those of the test before.
    void SetUp() override {
        RobotWindowWorld::prompts().reset();
        robot = &RobotWindowWorld::addRobot();
    }
    // The dialog is a child of the shared frame, and wxWidgets deletes children with their parent.
    // Destroying it after each test keeps that to one owner, as the frame lives until the whole
    // world is torn down.
    void TearDown() override { dialog.reset(); }

    // The dialog as the robot panel makes it, shown; tests may prepare the
    // settings before.
    RobotSettingsDialog& open() {
        // When a test opens a second time, the new dialog is built before the assignment destroys
        // the old one, so for a moment both exist on the same robot.
        dialog = std::make_unique<RobotSettingsDialog>(&RobotWindowWorld::frame(), *robot,
                                                       RobotWindowWorld::controller());
        // Show() and not ShowModal(), which would hold the test here until the dialog ended.
        dialog->Show();
        // done() looks for result 0, so the code starts at another value. Otherwise a dialog that
        // only hid itself could pass for one that ended with 0.
        dialog->SetReturnCode(-1);
        return *dialog;
    }

    // The cast makes a control of another class count as missing too, so a test also pins down the
    // kind of control behind a name.
    template <class Control>
    Control& control(const char* name) {
        auto* found = dynamic_cast<Control*>(dialog->FindWindow(XRCID(name)));
        if (found == nullptr) ADD_FAILURE() << "no control " << name;
        return *found;
    }
    std::string text(const char* name) { return control<wxTextCtrl>(name).GetValue().utf8_string(); }
    // SetValue replaces the whole text, so a test need not clear the field first.
    void type(const char* name, const std::string& value) { control<wxTextCtrl>(name).SetValue(wxString::FromUTF8(value)); }
    // Setting a wxChoice selection from code sends no event, so the event is sent by hand. The
    // selection must come first, because sendCommand copies it into the event and the dialog may
    // read it from the control.
    void choose(const char* name, int entry) {
        control<wxChoice>(name).SetSelection(entry);
        ASSERT_TRUE(sendCommand(*dialog, name, wxEVT_CHOICE));
    }
    std::string chosen(const char* name) { return control<wxChoice>(name).GetStringSelection().utf8_string(); }
    std::vector<std::string> entries(const char* name) {
        std::vector<std::string> all;
        for (const wxString& entry : control<wxChoice>(name).GetStrings()) all.push_back(entry.utf8_string());
        return all;
    }
    // Gives the entries as displayed, which for a long path is not the full path kept in the
    // settings.
    std::vector<std::string> listed() {
        std::vector<std::string> all;
        for (const wxString& entry : control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES").GetStrings())
            all.push_back(entry.utf8_string());
        return all;
    }
    // Done; true when the dialog ended with result 0.
    bool done() {
        // This only checks that the button exists; whether Done was accepted shows in the line
        // below, where the dialog must be both hidden and ended with 0.
        EXPECT_TRUE(sendCommand(*dialog, "BUTTON_SETTINGS_DONE"));
        return !dialog->IsShown() && dialog->GetReturnCode() == 0;
    }
    // Holds only the plain messages in the order shown; notices and questions are kept in lists of
    // their own.
    const std::vector<std::string>& messages() { return RobotWindowWorld::prompts().messages; }

    Robot* robot = nullptr;
    std::unique_ptr<RobotSettingsDialog> dialog;
};

// Values are compared as text, so this also fixes how numbers are printed: the float nearest to
// 0.1 has to appear as 0.1, without the further digits a longer conversion would show.
TEST_F(RobotSettingsDialogTest, NewRobotShowsTheDefaults) {
    open();
    const std::vector<std::pair<const char*, const char*>> shown = {
        {"TEXT_ROBOT_GRAVITY_MASS", "0.1"}, {"TEXT_ROBOT_GRAVITY_X", "0"},   {"TEXT_ROBOT_GRAVITY_Y", "-0.5"},
        {"TEXT_ROBOT_GRAVITY_Z", "0"},      {"TEXT_ROBOT_SPRING", "0.01"},   {"TEXT_ROBOT_DAMPING", "0.1"},
        {"TEXT_ROBOT_STEP", "0.01"},        {"TEXT_MOTOR_REDLINE", "10"},    {"TEXT_MOTOR_BREAK", "1000"},
        {"TEXT_MOTOR_MIN_TORQUE", "0.25"},  {"TEXT_MOTOR_MAX_TORQUE", "0.4"}, {"TEXT_WHEEL_MASS", "0.01"},
        {"TEXT_WHEEL_POWER", "1"},          {"TEXT_WHEEL_BOUNCYNESS", "0"},  {"TEXT_WHEEL_FRICTION", "100"},
        {"TEXT_WHEEL_FDS", "1"},            {"TEXT_WHEEL_BREAK", "0.001"}};
    for (const auto& [field, value] : shown) EXPECT_EQ(text(field), value) << field;
    EXPECT_EQ(entries("CHOICE_CHOOSE_MOTOR"), (std::vector<std::string>{"Motor 1", "Motor 2"}));
    EXPECT_EQ(chosen("CHOICE_CHOOSE_MOTOR"), "Motor 1");
    EXPECT_EQ(entries("CHOICE_WHEEL_CHOOSE_WHEEL"),
              (std::vector<std::string>{"Wheel 1", "Wheel 2", "Wheel 3", "Wheel 4"}));
    EXPECT_EQ(chosen("CHOICE_WHEEL_CHOOSE_WHEEL"), "Wheel 1");
    EXPECT_EQ(chosen("CHOICE_WHEEL_CONNECTED_MOTOR"), "Motor 1");
    EXPECT_EQ(entries("CHOICE_ROBOT_MESH_NAME"), std::vector<std::string>{"Robot.mesh"});
    // IsThisEnabled() asks for the control's own state, so a disabled parent could not make this
    // check pass.
    EXPECT_FALSE(control<wxChoice>("CHOICE_ROBOT_MESH_NAME").IsThisEnabled());
    EXPECT_EQ(entries("CHOICE_WHEEL_SELECT_MESH"), std::vector<std::string>{"Wheel.mesh"});
    EXPECT_FALSE(control<wxChoice>("CHOICE_WHEEL_SELECT_MESH").IsThisEnabled());
    EXPECT_EQ(dialog->currentMotor(), 0);
    EXPECT_EQ(dialog->currentWheel(), 0);
}

// One row of the number checks: typed goes into field, Done is pressed, and message tells which
// outcome is expected.
struct FieldCase {
    const char* name;
    const char* field;
    const char* typed;
    std::string message;  // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FieldCase. Failures then print the case's name instead of the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the fixture, so the helpers above serve the table of cases as well.
class RobotSettingsFieldTest : public RobotSettingsDialogTest, public ::testing::WithParamInterface<FieldCase> {};

// A number is what strtod reads whole; leading blanks are fine, trailing
// ones are not. A bad field keeps its text and the dialog stays open.
TEST_P(RobotSettingsFieldTest, DoneChecksTheNumber) {
    const FieldCase& c = GetParam();
    open();
    type(c.field, c.typed);
    const bool ended = done();
    // An accepted value is judged only by the missing message and the closed dialog; that values
    // are stored correctly is checked by the tests further down.
    if (c.message.empty()) {
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(ended);
    } else {
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(ended);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(text(c.field), c.typed);
    }
}

// Besides text that is not a number, the rows cover readable numbers that must be refused: nan,
// 1e39, which fits a double but exceeds the largest float of about 3.4e38, and values out of
// range. A start position of -100000 passes while 100001 does not; a torque of 1e6 passes while
// 1e30 does not. The last argument turns each row's name into the test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RobotSettingsFieldTest,
    ::testing::Values(
        FieldCase{"TrailingBlank", "TEXT_ROBOT_STEP", "1.5 ", invalid("Step")},
        FieldCase{"LeadingBlank", "TEXT_ROBOT_STEP", " 1.5", ""},
        FieldCase{"Empty", "TEXT_ROBOT_GRAVITY_MASS", "", invalid("Gravity Mass")},
        FieldCase{"Letters", "TEXT_ROBOT_STARTPOS_Y", "abc", "\"Start Position Y\" is not a valid number"},
        FieldCase{"NumberThenLetters", "TEXT_ROBOT_STARTPOS_Z", "2x", "\"Start Position Z\" is not a valid number"},
        FieldCase{"Exponent", "TEXT_ROBOT_DAMPING", "2.5e-3", ""},
        FieldCase{"BeyondFloat", "TEXT_ROBOT_DAMPING", "1e39", invalid("Damping")},
        FieldCase{"NotANumber", "TEXT_ROBOT_SPRING", "nan", invalid("Spring")},
        FieldCase{"GravityZ", "TEXT_ROBOT_GRAVITY_Z", "-", invalid("Gravity Z")},
        FieldCase{"MotorMaxTorque", "TEXT_MOTOR_MAX_TORQUE", "0,4", invalid("Max Touque")},
        FieldCase{"WheelBreak", "TEXT_WHEEL_BREAK", ".", invalid("Break")},
        FieldCase{"WheelFds", "TEXT_WHEEL_FDS", "+3", ""},
        // Only what the world can hold: the same ranges as the project file's.
        FieldCase{"StartFarOut", "TEXT_ROBOT_STARTPOS_X", "1e12", "\"Start Position X\" is not a valid number"},
        FieldCase{"StartAtTheBound", "TEXT_ROBOT_STARTPOS_X", "-100000", ""},
        FieldCase{"StartPastTheBound", "TEXT_ROBOT_STARTPOS_Y", "100001", "\"Start Position Y\" is not a valid number"},
        FieldCase{"HugeMass", "TEXT_ROBOT_GRAVITY_MASS", "1e7", invalid("Gravity Mass")},
        FieldCase{"CentreFarOut", "TEXT_ROBOT_GRAVITY_X", "1e12", invalid("Gravity X")},
        FieldCase{"HugeTorque", "TEXT_MOTOR_MAX_TORQUE", "1e30", invalid("Max Touque")},
        FieldCase{"LargestTorque", "TEXT_MOTOR_MIN_TORQUE", "1e6", ""},
        FieldCase{"HugeWheelMass", "TEXT_WHEEL_MASS", "-2e6", invalid("Mass")},
        FieldCase{"HugeSpring", "TEXT_ROBOT_SPRING", "1e20", invalid("Spring")}),
    [](const ::testing::TestParamInfo<FieldCase>& paramInfo) { return std::string(paramInfo.param.name); });

// A Done that meets a bad number writes nothing, not even the fields before
// it or the pages before it; the dialog stays open with what was typed.
TEST_F(RobotSettingsDialogTest, ADoneThatFailsWritesNothing) {
    // Values unlike the defaults and unlike what is typed below, so that an untouched position can
    // be told from a rewritten or a reset one.
    robot->settings().position = Vector3f{1.0f, 2.0f, 3.0f};
    const std::string originalName = robot->settings().name;
    open();
    type("TEXT_ROBOT_NAME", "Typed name");
    type("TEXT_ROBOT_STARTPOS_X", "5");
    // The name and X before this field are good and the mass after it is too, so a Done that wrote
    // while reading would already have changed the name.
    type("TEXT_ROBOT_STARTPOS_Y", "abc");
    type("TEXT_ROBOT_GRAVITY_MASS", "0.7");
    EXPECT_FALSE(done());
    EXPECT_EQ(messages(), std::vector<std::string>{"\"Start Position Y\" is not a valid number"});
    EXPECT_EQ(robot->settings().name, originalName);
    EXPECT_EQ(robot->settings().position, (Vector3f{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(robot->settings().mass, 0.1f);

    // The mass reads, then the spring fails: nothing is written.
    RobotWindowWorld::prompts().reset();
    // Only the bad field is mended; the name, X and the mass still hold what was typed before the
    // first Done.
    type("TEXT_ROBOT_STARTPOS_Y", "6");
    type("TEXT_ROBOT_SPRING", "soft");
    EXPECT_FALSE(done());
    EXPECT_EQ(messages(), std::vector<std::string>{invalid("Spring")});
    EXPECT_EQ(robot->settings().position, (Vector3f{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(robot->settings().mass, 0.1f);

    // The robot page reads, the wheel page fails: neither the robot page
    // nor the motor page is written.
    RobotWindowWorld::prompts().reset();
    // 0.5 and 33 are good values on two different pages, so the checks below show that all pages
    // are read before the first one is written.
    type("TEXT_ROBOT_SPRING", "0.5");
    type("TEXT_MOTOR_REDLINE", "33");
    type("TEXT_WHEEL_FDS", "many");
    EXPECT_FALSE(done());
    EXPECT_EQ(messages(), std::vector<std::string>{invalid("Fds")});
    EXPECT_EQ(robot->settings().name, originalName);
    EXPECT_FLOAT_EQ(robot->settings().spring, 0.01f);
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->redline, 10.0f);

    // With the last bad field mended, one Done writes everything typed since the start. Z was not
    // typed and keeps its 3, which gives the position 5, 6, 3.
    type("TEXT_WHEEL_FDS", "2");
    EXPECT_TRUE(done());
    EXPECT_EQ(robot->settings().name, "Typed name");
    EXPECT_EQ(robot->settings().position, (Vector3f{5.0f, 6.0f, 3.0f}));
    EXPECT_FLOAT_EQ(robot->settings().mass, 0.7f);
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->redline, 33.0f);
    EXPECT_FLOAT_EQ(robot->settings().wheel(0)->fds, 2.0f);
}

TEST_F(RobotSettingsDialogTest, SwitchingMotorSavesTheShownOneOrStaysOnIt) {
    open();
    type("TEXT_MOTOR_REDLINE", "x");
    // choose() has already moved the selection to entry 1, so the dialog must set it back to Motor
    // 1 itself when it refuses the switch.
    choose("CHOICE_CHOOSE_MOTOR", 1);
    EXPECT_EQ(messages(), std::vector<std::string>{invalid("Redline")});
    EXPECT_EQ(dialog->currentMotor(), 0);
    EXPECT_EQ(chosen("CHOICE_CHOOSE_MOTOR"), "Motor 1");
    EXPECT_EQ(text("TEXT_MOTOR_REDLINE"), "x");

    type("TEXT_MOTOR_REDLINE", "12");
    type("TEXT_MOTOR_BREAK", "900");
    choose("CHOICE_CHOOSE_MOTOR", 1);
    EXPECT_EQ(dialog->currentMotor(), 1);
    // The switch itself writes the motor that was shown; Done has not been pressed yet.
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->redline, 12.0f);
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->brake, 900.0f);
    EXPECT_EQ(text("TEXT_MOTOR_REDLINE"), "10");  // motor 2, still at its default

    // The fields now belong to motor 2, so 0.9 must reach index 1 while index 0 keeps its 0.4.
    type("TEXT_MOTOR_MAX_TORQUE", "0.9");
    EXPECT_TRUE(done());
    EXPECT_FLOAT_EQ(robot->settings().motor(1)->maxtorque, 0.9f);
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->maxtorque, 0.4f);
}

// After a refused switch, Done saves the fields to the motor they show.
TEST_F(RobotSettingsDialogTest, DoneAfterARefusedSwitchSavesToTheShownMotor) {
    open();
    type("TEXT_MOTOR_REDLINE", "oops");
    choose("CHOICE_CHOOSE_MOTOR", 1);
    type("TEXT_MOTOR_REDLINE", "20");
    EXPECT_TRUE(done());
    // Had the dialog taken entry 1 as current in spite of the refusal, the 20 would have landed in
    // motor 2.
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->redline, 20.0f);
    EXPECT_FLOAT_EQ(robot->settings().motor(1)->redline, 10.0f);
}

TEST_F(RobotSettingsDialogTest, SwitchingWheelSavesTheShownOne) {
    open();
    // The connected motor and the friction are good edits placed beside a bad power, to see
    // whether a refused switch writes part of a wheel.
    choose("CHOICE_WHEEL_CONNECTED_MOTOR", 1);
    type("TEXT_WHEEL_FRICTION", "55");
    type("TEXT_WHEEL_POWER", "none");
    choose("CHOICE_WHEEL_CHOOSE_WHEEL", 3);
    EXPECT_EQ(messages(), std::vector<std::string>{invalid("Power")});
    EXPECT_EQ(dialog->currentWheel(), 0);
    EXPECT_EQ(chosen("CHOICE_WHEEL_CHOOSE_WHEEL"), "Wheel 1");
    // A refused switch writes nothing, not the fields before the bad one.
    EXPECT_EQ(robot->settings().wheel(0)->engineid, 0);
    EXPECT_FLOAT_EQ(robot->settings().wheel(0)->friction, 100.0f);

    // Only the power is mended. The motor choice and the friction of 55 are still in the controls
    // from before the refusal, so the second switch writes all three.
    type("TEXT_WHEEL_POWER", "2");
    choose("CHOICE_WHEEL_CHOOSE_WHEEL", 3);
    EXPECT_EQ(dialog->currentWheel(), 3);
    EXPECT_FLOAT_EQ(robot->settings().wheel(0)->power, 2.0f);
    EXPECT_FLOAT_EQ(robot->settings().wheel(0)->friction, 55.0f);
    EXPECT_EQ(robot->settings().wheel(0)->engineid, 1);
    EXPECT_EQ(chosen("CHOICE_WHEEL_CONNECTED_MOTOR"), "Motor 2");  // wheel 4 drives motor 2
    // The value of wheel 4, not the 55 just typed for wheel 1: the switch has to refill the fields
    // after saving them.
    EXPECT_EQ(text("TEXT_WHEEL_FRICTION"), "100");
}

TEST_F(RobotSettingsDialogTest, WheelDefaultsShowTheSelectedWheelsDefaults) {
    // Entry 1 is the second wheel and entry 2 the third. Their default motors differ, so a dialog
    // that showed the same wheel's defaults each time would fail one of the two passes.
    const std::vector<std::pair<int, const char*>> cases = {{1, "Motor 1"}, {2, "Motor 2"}};
    for (const auto& [wheel, motor] : cases) {
        SCOPED_TRACE(wheel);
        for (int each = 0; each < 4; ++each) {
            // With two motors, 1 minus the default index always picks the other one (0 becomes 1,
            // 1 becomes 0), so restoring is visible for each wheel. It is done anew in each pass
            // because the pass before restored the defaults.
            robot->settings().wheel(each)->engineid = 1 - robot->settings().wheel(each)->defaultEngineId;
            robot->settings().wheel(each)->fds = 7.0f;
        }
        open();
        choose("CHOICE_WHEEL_CHOOSE_WHEEL", wheel);
        EXPECT_EQ(text("TEXT_WHEEL_FDS"), "7");
        ASSERT_TRUE(sendCommand(*dialog, "BUTTON_WHEEL_DEFAULTS"));
        EXPECT_EQ(chosen("CHOICE_WHEEL_CONNECTED_MOTOR"), motor);
        EXPECT_EQ(text("TEXT_WHEEL_FDS"), "1");
        EXPECT_EQ(text("TEXT_WHEEL_BREAK"), "0.001");
        // The button restores all four wheels in the settings at once, not only the shown one, and
        // without Done.
        for (int each = 0; each < 4; ++each) EXPECT_FLOAT_EQ(robot->settings().wheel(each)->fds, 1.0f);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(RobotSettingsDialogTest, MotorDefaultsRestoreBothMotors) {
    robot->settings().motor(0)->redline = 3.0f;
    robot->settings().motor(1)->mintorque = 0.75f;
    open();
    // The switch saves motor 1 with its redline of 3, so the 10 expected at the end can only come
    // from the restore.
    choose("CHOICE_CHOOSE_MOTOR", 1);
    EXPECT_EQ(text("TEXT_MOTOR_MIN_TORQUE"), "0.75");
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_MOTOR_RESTORE_DEFAULTS"));
    EXPECT_EQ(text("TEXT_MOTOR_MIN_TORQUE"), "0.25");
    // Motor 1 is not shown at this point; the button must reset it in the settings as well.
    EXPECT_FLOAT_EQ(robot->settings().motor(0)->redline, 10.0f);
}

// Restoring the robot's defaults restores its motors, wheels and sensors
// too, and every page shows them: Done then keeps the defaults.
TEST_F(RobotSettingsDialogTest, RobotDefaultsShowOnEveryPageAndDoneKeepsThem) {
    const std::vector<PluginManager::Entry>& plugins = PluginManager::instance().entries();
    ASSERT_FALSE(plugins.empty());
    // One value each for the robot, a motor, a wheel and a sensor is moved off its default, so a
    // page left out of the restore would show.
    robot->settings().mass = 4.0f;
    robot->settings().programBinary = "/old/Program.emu";
    robot->settings().motor(1)->maxtorque = 0.9f;
    robot->settings().wheel(2)->friction = 7.0f;
    robot->settings().setSensorName(0, plugins[0].name);
    open();
    choose("CHOICE_CHOOSE_MOTOR", 1);
    choose("CHOICE_WHEEL_CHOOSE_WHEEL", 2);
    // These two edits are only in the fields, not in the settings. The restore has to replace them
    // as well, or the Done below would write 55 and 0.5 over the restored defaults.
    type("TEXT_MOTOR_REDLINE", "55");
    type("TEXT_WHEEL_MASS", "0.5");
    EXPECT_EQ(chosen("CHOICE_SENSOR_1"), plugins[0].name);
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_RESTORE_DEFAULTS"));
    EXPECT_EQ(text("TEXT_ROBOT_GRAVITY_MASS"), "0.1");
    EXPECT_EQ(text("TEXT_ROBOT_BINARY_PROGRAM_PATH"), "");
    EXPECT_EQ(text("TEXT_MOTOR_REDLINE"), "10");
    EXPECT_EQ(text("TEXT_MOTOR_MAX_TORQUE"), "0.4");
    EXPECT_EQ(text("TEXT_WHEEL_MASS"), "0.01");
    EXPECT_EQ(text("TEXT_WHEEL_FRICTION"), "100");
    EXPECT_NE(chosen("CHOICE_SENSOR_1"), plugins[0].name);
    // Restoring refills the pages but leaves the selected motor and wheel as they were.
    EXPECT_EQ(dialog->currentMotor(), 1);
    EXPECT_EQ(dialog->currentWheel(), 2);
    EXPECT_TRUE(done());
    EXPECT_FLOAT_EQ(robot->settings().mass, 0.1f);
    EXPECT_FLOAT_EQ(robot->settings().motor(1)->maxtorque, 0.4f);
    EXPECT_FLOAT_EQ(robot->settings().motor(1)->redline, 10.0f);
    EXPECT_FLOAT_EQ(robot->settings().wheel(2)->friction, 100.0f);
    EXPECT_FLOAT_EQ(robot->settings().wheel(2)->mass, 0.01f);
    EXPECT_NE(robot->settings().sensorName(0), plugins[0].name);
}

TEST_F(RobotSettingsDialogTest, GoodEditWritesEverythingBack) {
    open();
    type("TEXT_ROBOT_NAME", "Explorer");
    type("TEXT_ROBOT_STARTPOS_X", "10");
    type("TEXT_ROBOT_STARTPOS_Y", "2");
    type("TEXT_ROBOT_STARTPOS_Z", "-30");
    type("TEXT_ROBOT_GRAVITY_MASS", "0.25");
    type("TEXT_ROBOT_GRAVITY_X", "0.1");
    type("TEXT_ROBOT_GRAVITY_Y", "-0.75");
    type("TEXT_ROBOT_GRAVITY_Z", "0.2");
    type("TEXT_ROBOT_SPRING", "0.02");
    type("TEXT_ROBOT_DAMPING", "0.3");
    type("TEXT_ROBOT_STEP", "0.005");
    // The switch comes before the typing, since it refills the motor fields; typed the other way
    // round, the values would go to motor 1.
    choose("CHOICE_CHOOSE_MOTOR", 1);
    type("TEXT_MOTOR_REDLINE", "11");
    type("TEXT_MOTOR_BREAK", "500");
    type("TEXT_MOTOR_MIN_TORQUE", "0.1");
    type("TEXT_MOTOR_MAX_TORQUE", "0.6");
    choose("CHOICE_WHEEL_CHOOSE_WHEEL", 2);
    choose("CHOICE_WHEEL_CONNECTED_MOTOR", 0);
    type("TEXT_WHEEL_MASS", "0.02");
    type("TEXT_WHEEL_POWER", "1.5");
    type("TEXT_WHEEL_BOUNCYNESS", "0.2");
    type("TEXT_WHEEL_FRICTION", "80");
    type("TEXT_WHEEL_FDS", "0.5");
    type("TEXT_WHEEL_BREAK", "0.01");
    EXPECT_TRUE(done());
    EXPECT_TRUE(messages().empty());

    const RobotSettings& s = robot->settings();
    EXPECT_EQ(s.name, "Explorer");
    // The mesh choice is disabled and was not touched, yet Done must keep its name.
    EXPECT_EQ(s.mesh, "Robot.mesh");
    EXPECT_EQ(s.position, (Vector3f{10.0f, 2.0f, -30.0f}));
    EXPECT_FLOAT_EQ(s.mass, 0.25f);
    EXPECT_EQ(s.centreOfGravity, (Vector3f{0.1f, -0.75f, 0.2f}));
    EXPECT_FLOAT_EQ(s.spring, 0.02f);
    EXPECT_FLOAT_EQ(s.damping, 0.3f);
    EXPECT_FLOAT_EQ(s.step, 0.005f);
    const MotorSettings& motor = *s.motor(1);
    // Compared as exact floats: reading the text 0.1 must give the same float as the literal 0.1f.
    // One vector per part lets a failure print all its values together.
    EXPECT_EQ((std::vector<float>{motor.redline, motor.brake, motor.mintorque, motor.maxtorque}),
              (std::vector<float>{11.0f, 500.0f, 0.1f, 0.6f}));
    // The switch saved motor 1 from its fields, so this shows that writing unchanged defaults out
    // as text and reading them back alters nothing.
    EXPECT_EQ(*s.motor(0), MotorSettings(0));
    const WheelSettings& wheel = *s.wheel(2);
    EXPECT_EQ(wheel.engineid, 0);
    EXPECT_EQ(wheel.mesh, "Wheel.mesh");
    EXPECT_EQ((std::vector<float>{wheel.mass, wheel.power, wheel.bouncyness, wheel.friction, wheel.fds, wheel.break_}),
              (std::vector<float>{0.02f, 1.5f, 0.2f, 80.0f, 0.5f, 0.01f}));
}

TEST_F(RobotSettingsDialogTest, SensorChoicesListThePlugins) {
    const std::vector<PluginManager::Entry>& plugins = PluginManager::instance().entries();
    ASSERT_GE(plugins.size(), 2u) << "the test plug-ins did not load";
    const std::string first = plugins[0].name;
    // Swapping the case of each letter shows that stored sensor names are matched to the plug-ins
    // without regard to case.
    std::string firstInOtherCase = first;
    for (char& c : firstInOtherCase) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    robot->settings().setSensorName(0, firstInOtherCase);
    robot->settings().setSensorName(1, "No Such Sensor");
    robot->settings().setSensorName(2, plugins[1].name);
    open();

    // None comes first and the plug-ins follow in the manager's order, so plug-in i is entry i +
    // 1.
    std::vector<std::string> expected = {"None"};
    for (const PluginManager::Entry& entry : plugins) expected.push_back(entry.name);
    for (const char* choice : {"CHOICE_SENSOR_1", "CHOICE_SENSOR_2", "CHOICE_SENSOR_3"})
        EXPECT_EQ(entries(choice), expected) << choice;
    EXPECT_EQ(chosen("CHOICE_SENSOR_1"), first);
    // An unknown name selects nothing; it does not fall back to None at entry 0.
    EXPECT_EQ(control<wxChoice>("CHOICE_SENSOR_2").GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(chosen("CHOICE_SENSOR_3"), plugins[1].name);

    choose("CHOICE_SENSOR_3", 0);
    EXPECT_TRUE(done());
    // Done stores the plug-in's own spelling, not the swapped one the settings held before.
    EXPECT_EQ(robot->settings().sensorName(0), first);
    EXPECT_EQ(robot->settings().sensorName(1), "");
    // The text of the entry itself is stored, and no sensor is made from it.
    EXPECT_EQ(robot->settings().sensorName(2), "None");
    // Done made the sensors of the new choices.
    EXPECT_NE(robot->sensor(0), nullptr);
    EXPECT_EQ(robot->sensor(1), nullptr);
    EXPECT_EQ(robot->sensor(2), nullptr);
}

TEST_F(RobotSettingsDialogTest, SourceListAddsOnceAndRemovesTheSelection) {
    const std::string shortPath = "/src/Short.java";
    const std::string longPath = "/home/someone/projects/robots/src/LineFollower.java";
    robot->settings().programSources = {shortPath};
    open();
    EXPECT_EQ(listed(), std::vector<std::string>{shortPath});

    // Each click on Add takes one answer from the front: the first adds the long path, the second
    // offers the short one, which is already listed.
    RobotWindowWorld::prompts().files = {longPath, shortPath};
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_ADD_SOURCE"));
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_ADD_SOURCE"));
    EXPECT_EQ(messages(), std::vector<std::string>{"This File was already added."});
    EXPECT_EQ(robot->settings().programSources, (std::vector<std::string>{shortPath, longPath}));
    // The settings keep the full path while the list shows only its last 21 characters, here
    // src/LineFollower.java. The 15 characters of the short path are shown whole.
    EXPECT_EQ(listed(), (std::vector<std::string>{shortPath, longPath.substr(longPath.size() - 21)}));
    // The duplicate was asked for as well, since its path is known only once the file is chosen.
    ASSERT_EQ(RobotWindowWorld::prompts().fileQuestions.size(), 2u);
    EXPECT_EQ(RobotWindowWorld::prompts().fileQuestions[0].title, "Open file");
    EXPECT_EQ(RobotWindowWorld::prompts().fileQuestions[0].filter, "Java Source Code|*.java|All Files|*.*");

    // With nothing selected, Remove must leave both files in place.
    control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES").SetSelection(wxNOT_FOUND);
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_REMOVE_SOURCE"));
    EXPECT_EQ(robot->settings().programSources.size(), 2u);

    control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES").SetSelection(0);
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_REMOVE_SOURCE"));
    EXPECT_EQ(robot->settings().programSources, std::vector<std::string>{longPath});
    EXPECT_EQ(listed().size(), 1u);

    // The list changes stay without Done.
    dialog.reset();
    EXPECT_EQ(robot->settings().programSources, std::vector<std::string>{longPath});
}

// A chosen image that does not load changes nothing: the robot keeps the
// program it had.
TEST_F(RobotSettingsDialogTest, ProgramImageLoadsAtOnceOrLeavesTheOldOne) {
    open();
    // The macro has to be a string literal, because it is joined to the file name by the compiler.
    const std::string good = VANDU_EXAMPLES_DIR "/LcdCounter.emu";
    RobotWindowWorld::prompts().files = {good};
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_BINARY_FILE_OPEN"));
    EXPECT_TRUE(messages().empty());
    // Choosing the file both loads it into the emulator and stores its path, before any Done.
    EXPECT_EQ(robot->settings().programBinary, good);
    EXPECT_EQ(text("TEXT_ROBOT_BINARY_PROGRAM_PATH"), good);
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
    EXPECT_EQ(RobotWindowWorld::prompts().fileQuestions.at(0).filter, "LeJos Binary|*.emu|All Files|*.*");

    // The escape \x02 ends before the g, which is no hex digit, so the file holds two bytes and
    // then the word garbage.
    RobotWindowWorld::prompts().files = {RobotWindowWorld::writeFile("broken.emu", "\x01\x02garbage")};
    ASSERT_TRUE(sendCommand(*dialog, "BUTTON_ROBOT_BINARY_FILE_OPEN"));
    ASSERT_EQ(messages().size(), 1u);
    // rfind with position 0 can only match at the very start, so a result of 0 means the message
    // begins with this text; the loader's reason follows it.
    EXPECT_EQ(messages()[0].rfind("Error Loading Binary: Is it correctly compiled?\n", 0), 0u) << messages()[0];
    EXPECT_NE(messages()[0].find("bad magic number"), std::string::npos) << messages()[0];
    EXPECT_EQ(robot->settings().programBinary, good);
    EXPECT_EQ(text("TEXT_ROBOT_BINARY_PROGRAM_PATH"), good);
    // The failed load must not have unloaded the program that was running in this emulator before
    // the choice.
    EXPECT_EQ(robot->emulator().state(), EmulatorState::ProgramLoaded);
}

}  // namespace
}  // namespace vandu
