/*
 * Fills the robot settings dialog from the robot's settings and writes the user's changes back
 * through the controller's editRobotSettings; only the start position goes straight to the robot.
 * One motor and one wheel are on show at a time, and currentMotor_ and currentWheel_ remember
 * whose numbers the fields hold. Choosing another motor or wheel first saves the one on show, then
 * fills the same fields from the new one. Restoring defaults, opening a binary and changing the
 * source list take effect at once, while the robot page and the sensor choices wait for Done. Done
 * reads and checks the fields before it writes any of them.
 */
#include "gui/RobotSettingsDialog.h"

#include "base/PluginManager.h"
#include "gui/NumberText.h"
#include "gui/RobotProgramLoad.h"
#include "gui/UserPrompts.h"
#include "model/Robot.h"
#include "model/ControllerCore.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>

namespace vandu {
namespace {

const char* const kNoSensor = "None";
// Indexed by sensor port, which counts from 0: port 0 belongs to CHOICE_SENSOR_1.
const std::array<const char*, RobotSettings::kSensorPortCount> kSensorChoices = {
    "CHOICE_SENSOR_1", "CHOICE_SENSOR_2", "CHOICE_SENSOR_3"};
// In characters. "/home/user/robots/LineFollower.java" is listed as "ots/LineFollower.java"; a
// shorter path appears whole. Two different files can therefore share an entry, which is why the
// list is worked by index and not by text.
constexpr std::size_t kSourceEntryLength = 21;

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

// A source file's list entry: the path's last characters.
wxString sourceEntry(const std::string& path) { return fromUtf8(path).Right(kSourceEntryLength); }

// What each number field measures, for its range.
Quantity quantityOfField(const std::string& field) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test that takes in
    // X, Y and Z.
    if (field.rfind("TEXT_ROBOT_STARTPOS_", 0) == 0) return Quantity::Position;
    // Must come before the next test: TEXT_ROBOT_GRAVITY_MASS also starts with TEXT_ROBOT_GRAVITY_
    // and would otherwise be checked against the range of a position.
    if (field == "TEXT_ROBOT_GRAVITY_MASS" || field == "TEXT_WHEEL_MASS") return Quantity::Mass;
    if (field.rfind("TEXT_ROBOT_GRAVITY_", 0) == 0) return Quantity::Position;  // centre of gravity
    if (field == "TEXT_MOTOR_MIN_TORQUE" || field == "TEXT_MOTOR_MAX_TORQUE") return Quantity::Torque;
    // What is left, such as spring, damping, step, redline and friction, shares one range.
    return Quantity::Coefficient;
}

std::string invalidValue(const char* label) {
    return std::string("The value for \"") + label + "\" is not a valid number";
}

// Fills a choice with fixed entries.
void setEntries(wxChoice* choice, std::initializer_list<const char*> entries) {
    if (choice == nullptr) return;
    choice->Clear();
    for (const char* entry : entries) choice->Append(entry);
}

// A choice that shows one value it does not let the user change.
void showFixedChoice(wxChoice* choice, const std::string& value) {
    // A control that the layout lacks is skipped, here and in the other helpers that fill
    // controls.
    if (choice == nullptr) return;
    choice->Clear();
    choice->Append(fromUtf8(value));
    choice->SetSelection(0);
    choice->Disable();
}

// Empty when the control is missing or nothing is selected in it.
std::string selectedText(const wxChoice* choice) {
    return choice != nullptr ? choice->GetStringSelection().utf8_string() : std::string();
}

}  // namespace

RobotSettingsDialog::RobotSettingsDialog(wxWindow* parent, Robot& robot, ControllerCore& controller)
    : robot_(robot), controller_(controller) {
    // Without the XRC layout an empty dialog is created instead. Its control lookups then give
    // null, which the code below has to accept.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, "DIALOG_ROBOT_SETTINGS"))
        Create(parent, wxID_ANY, "Robot Settings");
    showRobotPage();
    fillSensorChoices();
    setEntries(control<wxChoice>("CHOICE_CHOOSE_MOTOR"), {"Motor 1", "Motor 2"});
    if (auto* motors = control<wxChoice>("CHOICE_CHOOSE_MOTOR")) motors->SetSelection(0);
    setEntries(control<wxChoice>("CHOICE_WHEEL_CHOOSE_WHEEL"), {"Wheel 1", "Wheel 2", "Wheel 3", "Wheel 4"});
    if (auto* wheels = control<wxChoice>("CHOICE_WHEEL_CHOOSE_WHEEL")) wheels->SetSelection(0);
    // Filled before showWheel runs, because showWheel checks a wheel's motor number against the
    // count of these entries; with an empty choice no motor would be selected.
    setEntries(control<wxChoice>("CHOICE_WHEEL_CONNECTED_MOTOR"), {"Motor 1", "Motor 2"});
    // Must agree with the entries selected above and with what showMotor and showWheel put into
    // the fields, since the next change of choice saves the fields to these indexes.
    currentWheel_ = 0;
    currentMotor_ = 0;
    showMotor(0);
    showWheel(0);

    Bind(wxEVT_CHOICE, &RobotSettingsDialog::onChooseMotor, this, XRCID("CHOICE_CHOOSE_MOTOR"));
    Bind(wxEVT_CHOICE, &RobotSettingsDialog::onChooseWheel, this, XRCID("CHOICE_WHEEL_CHOOSE_WHEEL"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onMotorDefaults, this, XRCID("BUTTON_MOTOR_RESTORE_DEFAULTS"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onWheelDefaults, this, XRCID("BUTTON_WHEEL_DEFAULTS"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onRobotDefaults, this, XRCID("BUTTON_ROBOT_RESTORE_DEFAULTS"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onOpenBinary, this, XRCID("BUTTON_ROBOT_BINARY_FILE_OPEN"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onAddSource, this, XRCID("BUTTON_ROBOT_ADD_SOURCE"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onRemoveSource, this, XRCID("BUTTON_ROBOT_REMOVE_SOURCE"));
    Bind(wxEVT_BUTTON, &RobotSettingsDialog::onDone, this, XRCID("BUTTON_SETTINGS_DONE"));

    Centre(wxBOTH);
}

// Looks a control up by its XRC name. The result is null both when there is no such control and
// when it is of another class, so callers test it before use.
template <class Control>
Control* RobotSettingsDialog::control(const char* name) const {
    return dynamic_cast<Control*>(FindWindow(XRCID(name)));
}

void RobotSettingsDialog::showMessage(const std::string& text) { UserPrompts::current().showMessage(this, text); }

// ChangeValue, unlike SetValue, sends no text event, so filling a field does not look like typing.
void RobotSettingsDialog::showNumber(const char* field, double value) {
    if (auto* text = control<wxTextCtrl>(field)) text->ChangeValue(formatGeneral(value));
}

// Parses a field within the range that quantityOfField picks for its name. It shows the message
// itself, so a caller only has to stop on false. A missing field counts as a bad number.
bool RobotSettingsDialog::readNumber(const char* field, float& value, const std::string& message) {
    const auto* text = control<wxTextCtrl>(field);
    if (text != nullptr && parseFloat(text->GetValue().utf8_string(), quantityOfField(field), value)) return true;
    showMessage(message);
    return false;
}

void RobotSettingsDialog::showRobotPage() {
    const RobotSettings& settings = robot_.settings();
    if (auto* name = control<wxTextCtrl>("TEXT_ROBOT_NAME")) name->ChangeValue(fromUtf8(settings.name));
    if (auto* sources = control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES")) {
        sources->Clear();
        for (const std::string& path : settings.programSources) sources->Append(sourceEntry(path));
    }
    if (auto* binary = control<wxTextCtrl>("TEXT_ROBOT_BINARY_PROGRAM_PATH"))
        binary->ChangeValue(fromUtf8(settings.programBinary));
    showFixedChoice(control<wxChoice>("CHOICE_ROBOT_MESH_NAME"), settings.mesh);
    // The start position is held by the robot and not by its settings, so onDone also writes it
    // separately.
    const Vector3f position = robot_.position();
    showNumber("TEXT_ROBOT_STARTPOS_X", position.x);
    showNumber("TEXT_ROBOT_STARTPOS_Y", position.y);
    showNumber("TEXT_ROBOT_STARTPOS_Z", position.z);
    showNumber("TEXT_ROBOT_GRAVITY_MASS", settings.mass);
    showNumber("TEXT_ROBOT_GRAVITY_X", settings.centreOfGravity.x);
    showNumber("TEXT_ROBOT_GRAVITY_Y", settings.centreOfGravity.y);
    showNumber("TEXT_ROBOT_GRAVITY_Z", settings.centreOfGravity.z);
    showNumber("TEXT_ROBOT_SPRING", settings.spring);
    showNumber("TEXT_ROBOT_DAMPING", settings.damping);
    showNumber("TEXT_ROBOT_STEP", settings.step);
}

// Puts one motor's stored values into the shared motor fields, replacing whatever was typed there;
// callers save first if the text matters. For an index without a motor the fields keep their old
// content.
void RobotSettingsDialog::showMotor(int index) {
    const MotorSettings* motor = robot_.settings().motor(index);
    if (motor == nullptr) {
        showMessage("Error while displaying Motor-Settings");
        return;
    }
    showNumber("TEXT_MOTOR_REDLINE", motor->redline);
    showNumber("TEXT_MOTOR_BREAK", motor->brake);
    showNumber("TEXT_MOTOR_MIN_TORQUE", motor->mintorque);
    showNumber("TEXT_MOTOR_MAX_TORQUE", motor->maxtorque);
    Refresh();
}

void RobotSettingsDialog::showWheel(int index) {
    const WheelSettings* wheel = robot_.settings().wheel(index);
    if (wheel == nullptr) {
        showMessage("Error while displaying Wheel-Settings");
        return;
    }
    if (auto* motor = control<wxChoice>("CHOICE_WHEEL_CONNECTED_MOTOR")) {
        // The motor number doubles as the entry's index: 1 selects "Motor 2", while 2 is not below
        // the count of 2 and leaves the choice blank. readWheel then keeps the stored number.
        const bool listed = wheel->engineid >= 0 && wheel->engineid < static_cast<int>(motor->GetCount());
        motor->SetSelection(listed ? wheel->engineid : wxNOT_FOUND);
    }
    showFixedChoice(control<wxChoice>("CHOICE_WHEEL_SELECT_MESH"), wheel->mesh);
    showNumber("TEXT_WHEEL_MASS", wheel->mass);
    showNumber("TEXT_WHEEL_POWER", wheel->power);
    showNumber("TEXT_WHEEL_BOUNCYNESS", wheel->bouncyness);
    showNumber("TEXT_WHEEL_FRICTION", wheel->friction);
    showNumber("TEXT_WHEEL_FDS", wheel->fds);
    showNumber("TEXT_WHEEL_BREAK", wheel->break_);
    Refresh();
}

// Offers "None" and then every plugin for each port, and selects the stored sensor. Rebuilding the
// lists also drops a choice not yet saved, as onRobotDefaults needs.
void RobotSettingsDialog::fillSensorChoices() {
    for (int port = 0; port < RobotSettings::kSensorPortCount; ++port) {
        auto* choice = control<wxChoice>(kSensorChoices[static_cast<std::size_t>(port)]);
        if (choice == nullptr) continue;
        choice->Clear();
        choice->Append(kNoSensor);
        for (const PluginManager::Entry& entry : PluginManager::instance().entries())
            choice->Append(fromUtf8(entry.name));
        const wxString stored = fromUtf8(robot_.settings().sensorName(port));
        int selection = wxNOT_FOUND;
        // Stops at the first entry that matches, ignoring case, so a stored "none" selects entry
        // 0. A name that no entry carries leaves the choice blank.
        for (unsigned int item = 0; item < choice->GetCount() && selection == wxNOT_FOUND; ++item) {
            if (choice->GetString(item).CmpNoCase(stored) == 0) selection = static_cast<int>(item);
        }
        choice->SetSelection(selection);
    }
}

// Collects the page into a separate RobotPage and leaves the robot untouched, so that onDone can
// still give up without having changed anything.
bool RobotSettingsDialog::readRobotPage(RobotPage& page) {
    const RobotSettings& current = robot_.settings();
    page.name = current.name;
    if (auto* field = control<wxTextCtrl>("TEXT_ROBOT_NAME")) page.name = field->GetValue().utf8_string();
    page.mesh = selectedText(control<wxChoice>("CHOICE_ROBOT_MESH_NAME"));
    // The && chain ends at the first bad field, so the user gets one message at a time and not one
    // for each bad number.
    return readNumber("TEXT_ROBOT_STARTPOS_X", page.position.x, "\"Start Position X\" is not a valid number") &&
           readNumber("TEXT_ROBOT_STARTPOS_Y", page.position.y, "\"Start Position Y\" is not a valid number") &&
           readNumber("TEXT_ROBOT_STARTPOS_Z", page.position.z, "\"Start Position Z\" is not a valid number") &&
           readNumber("TEXT_ROBOT_GRAVITY_MASS", page.mass, invalidValue("Gravity Mass")) &&
           readNumber("TEXT_ROBOT_GRAVITY_X", page.centreOfGravity.x, invalidValue("Gravity X")) &&
           readNumber("TEXT_ROBOT_GRAVITY_Y", page.centreOfGravity.y, invalidValue("Gravity Y")) &&
           readNumber("TEXT_ROBOT_GRAVITY_Z", page.centreOfGravity.z, invalidValue("Gravity Z")) &&
           readNumber("TEXT_ROBOT_SPRING", page.spring, invalidValue("Spring")) &&
           readNumber("TEXT_ROBOT_DAMPING", page.damping, invalidValue("Damping")) &&
           readNumber("TEXT_ROBOT_STEP", page.step, invalidValue("Step"));
}

// False means a bad number, already reported. True with read left empty means there is no such
// motor and nothing to write, so callers must test the optional as well as the result.
bool RobotSettingsDialog::readMotor(int index, std::optional<MotorSettings>& read) {
    read.reset();
    const MotorSettings* current = robot_.settings().motor(index);
    if (current == nullptr) return true;
    // Starts from a copy of the stored motor, so whatever has no field on the page keeps its
    // value.
    MotorSettings motor = *current;
    if (!readNumber("TEXT_MOTOR_REDLINE", motor.redline, invalidValue("Redline")) ||
        !readNumber("TEXT_MOTOR_BREAK", motor.brake, invalidValue("Break")) ||
        !readNumber("TEXT_MOTOR_MIN_TORQUE", motor.mintorque, invalidValue("Min Torque")) ||
        !readNumber("TEXT_MOTOR_MAX_TORQUE", motor.maxtorque, invalidValue("Max Touque")))
        return false;
    // Set only after all four numbers parsed; a half-read motor never reaches the caller.
    read = motor;
    return true;
}

// Works as readMotor does, with the same two kinds of result, but also tells the user when the
// wheel does not exist.
bool RobotSettingsDialog::readWheel(int index, std::optional<WheelSettings>& read) {
    read.reset();
    const WheelSettings* current = robot_.settings().wheel(index);
    if (current == nullptr) {
        showMessage("Error while saving Wheel-Settings");
        // Not a failure for the caller: read stays empty, so Done skips the wheel and still saves
        // the rest.
        return true;
    }
    WheelSettings wheel = *current;
    // A wheel whose motor shows no entry keeps its motor: there is no motor
    // to connect it to.
    if (auto* motor = control<wxChoice>("CHOICE_WHEEL_CONNECTED_MOTOR"); motor != nullptr && motor->GetSelection() >= 0)
        wheel.engineid = motor->GetSelection();
    wheel.mesh = selectedText(control<wxChoice>("CHOICE_WHEEL_SELECT_MESH"));
    if (!readNumber("TEXT_WHEEL_MASS", wheel.mass, invalidValue("Mass")) ||
        !readNumber("TEXT_WHEEL_POWER", wheel.power, invalidValue("Power")) ||
        !readNumber("TEXT_WHEEL_BOUNCYNESS", wheel.bouncyness, invalidValue("Bouncyness")) ||
        !readNumber("TEXT_WHEEL_FRICTION", wheel.friction, invalidValue("Friction")) ||
        !readNumber("TEXT_WHEEL_FDS", wheel.fds, invalidValue("Fds")) ||
        !readNumber("TEXT_WHEEL_BREAK", wheel.break_, invalidValue("Break")))
        return false;
    read = wheel;
    return true;
}

bool RobotSettingsDialog::saveMotor(int index) {
    std::optional<MotorSettings> motor;
    if (!readMotor(index, motor)) return false;
    // The dereference inside relies on readMotor, which fills the optional only when
    // settings.motor(index) is not null.
    if (motor) controller_.editRobotSettings(robot_, [&](RobotSettings& settings) { *settings.motor(index) = *motor; });
    return true;
}

bool RobotSettingsDialog::saveWheel(int index) {
    std::optional<WheelSettings> wheel;
    if (!readWheel(index, wheel)) return false;
    if (wheel) controller_.editRobotSettings(robot_, [&](RobotSettings& settings) { *settings.wheel(index) = *wheel; });
    return true;
}

// Gathers the selected names from the controls first and then stores them in a single edit, so
// three ports make one change of the settings.
void RobotSettingsDialog::saveSensors() {
    std::array<std::string, RobotSettings::kSensorPortCount> names;
    for (int port = 0; port < RobotSettings::kSensorPortCount; ++port)
        names[static_cast<std::size_t>(port)] = selectedText(control<wxChoice>(kSensorChoices[static_cast<std::size_t>(port)]));
    controller_.editRobotSettings(robot_, [&names](RobotSettings& settings) {
        for (int port = 0; port < RobotSettings::kSensorPortCount; ++port)
            settings.setSensorName(port, names[static_cast<std::size_t>(port)]);
    });
}

void RobotSettingsDialog::onChooseMotor(wxCommandEvent&) {
    auto* choice = control<wxChoice>("CHOICE_CHOOSE_MOTOR");
    if (choice == nullptr) return;
    // By now the choice already shows the new motor, while the fields still hold the old one.
    // Going from Motor 1 to Motor 2 saves the fields to index 0, then sets currentMotor_ to 1 and
    // loads that motor.
    if (!saveMotor(currentMotor_)) {
        // The choice goes back to the motor the fields still show, so that
        // Done saves them to that motor and not to the one the user chose.
        choice->SetSelection(currentMotor_);
        return;
    }
    currentMotor_ = choice->GetSelection();
    showMotor(currentMotor_);
}

void RobotSettingsDialog::onChooseWheel(wxCommandEvent&) {
    auto* choice = control<wxChoice>("CHOICE_WHEEL_CHOOSE_WHEEL");
    if (choice == nullptr) return;
    if (!saveWheel(currentWheel_)) {
        // As in onChooseMotor: the choice returns to the wheel whose numbers are in the fields,
        // because onDone takes its index from the choice.
        choice->SetSelection(currentWheel_);
        return;
    }
    currentWheel_ = choice->GetSelection();
    showWheel(currentWheel_);
}

// Resets every motor, not just the one on show, and does so at once without waiting for Done.
// Showing the current motor again replaces the old numbers, which Done would otherwise write back.
void RobotSettingsDialog::onMotorDefaults(wxCommandEvent&) {
    controller_.editRobotSettings(robot_, [](RobotSettings& settings) {
        for (MotorSettings& motor : settings.motors) motor.restoreDefaults();
    });
    showMotor(currentMotor_);
}

// Like onMotorDefaults, this covers every wheel and takes effect immediately.
void RobotSettingsDialog::onWheelDefaults(wxCommandEvent&) {
    controller_.editRobotSettings(robot_, [](RobotSettings& settings) {
        for (WheelSettings& wheel : settings.wheels) wheel.restoreDefaults();
    });
    showWheel(currentWheel_);
}

void RobotSettingsDialog::onRobotDefaults(wxCommandEvent&) {
    controller_.editRobotSettings(robot_, [](RobotSettings& settings) { settings.restoreDefaults(); });
    // The defaults cover the sensors, motors and wheels too: every page
    // shows them, so that Done does not write the old values back.
    showRobotPage();
    fillSensorChoices();
    showMotor(currentMotor_);
    showWheel(currentWheel_);
}

void RobotSettingsDialog::onOpenBinary(wxCommandEvent&) {
    std::string path;
    if (!UserPrompts::current().chooseFile(this, "Open file", "LeJos Binary|*.emu|All Files|*.*", path)) return;
    // A file that does not load leaves the robot's program as it was.
    const std::string problem = loadRobotProgram(controller_, robot_, path);
    if (!problem.empty()) showMessage(programLoadFailureText(problem));
    // Shows the path from the settings and not the one just chosen: after a failed load that is
    // still the previous program.
    if (auto* field = control<wxTextCtrl>("TEXT_ROBOT_BINARY_PROGRAM_PATH"))
        field->ChangeValue(fromUtf8(robot_.settings().programBinary));
}

void RobotSettingsDialog::onAddSource(wxCommandEvent&) {
    std::string path;
    if (!UserPrompts::current().chooseFile(this, "Open file", "Java Source Code|*.java|All Files|*.*", path)) return;
    const std::vector<std::string>& sources = robot_.settings().programSources;
    // Paths are compared character by character, so a second spelling of the same file's path
    // counts as a different file.
    if (std::find(sources.begin(), sources.end(), path) != sources.end()) {
        showMessage("This File was already added.");
        return;
    }
    controller_.editRobotSettings(robot_, [&path](RobotSettings& settings) { settings.programSources.push_back(path); });
    // Appended at the end, just as push_back does, so that an entry's index stays the index of its
    // path. onRemoveSource depends on this.
    if (auto* list = control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES")) list->Append(sourceEntry(path));
}

void RobotSettingsDialog::onRemoveSource(wxCommandEvent&) {
    auto* list = control<wxListBox>("LISTBOX_ROBOT_SOURCE_FILES");
    if (list == nullptr) return;
    const int selected = list->GetSelection();
    const std::vector<std::string>& sources = robot_.settings().programSources;
    // wxNOT_FOUND is negative and has to be ruled out before the cast to an unsigned type.
    if (selected == wxNOT_FOUND || static_cast<std::size_t>(selected) >= sources.size()) return;
    controller_.editRobotSettings(robot_, [selected](RobotSettings& settings) {
        settings.programSources.erase(settings.programSources.begin() + selected);
    });
    // Removes the same index from the list as from the settings. With three files and entry 1
    // removed, the third becomes entry 1 in both.
    list->Delete(static_cast<unsigned int>(selected));
}

// Checks and saves everything on show, then closes the dialog. After a bad number it stays open
// with the typed text, so the user can correct it.
void RobotSettingsDialog::onDone(wxCommandEvent&) {
    const auto* motors = control<wxChoice>("CHOICE_CHOOSE_MOTOR");
    const auto* wheels = control<wxChoice>("CHOICE_WHEEL_CHOOSE_WHEEL");
    const int motorIndex = motors != nullptr ? motors->GetSelection() : currentMotor_;
    const int wheelIndex = wheels != nullptr ? wheels->GetSelection() : currentWheel_;
    // Everything is read before anything is written: a bad number leaves
    // the robot as it was.
    RobotPage page;
    // Only the motor and the wheel on show need saving here; others the user visited were stored
    // when the choice moved on.
    std::optional<MotorSettings> motor;
    std::optional<WheelSettings> wheel;
    if (!readRobotPage(page) || !readMotor(motorIndex, motor) || !readWheel(wheelIndex, wheel)) return;
    robot_.setPosition(page.position);
    controller_.editRobotSettings(robot_, [&](RobotSettings& settings) {
        settings.name = page.name;
        settings.mesh = page.mesh;
        settings.mass = page.mass;
        settings.centreOfGravity = page.centreOfGravity;
        settings.spring = page.spring;
        settings.damping = page.damping;
        settings.step = page.step;
        if (motor) *settings.motor(motorIndex) = *motor;
        if (wheel) *settings.wheel(wheelIndex) = *wheel;
    });
    // The sensors need no check beforehand, since their names come from lists and not from typed
    // text. They are stored before makeSensors is called below.
    saveSensors();
    controller_.robotSettingsChanged(robot_);
    robot_.makeSensors();
    // EndModal is valid only while the dialog runs modally. Shown in any other way, it gets the
    // same return code and is hidden, not destroyed.
    if (IsModal()) {
        EndModal(0);
    } else {
        SetReturnCode(0);
        Hide();
    }
}

}  // namespace vandu
