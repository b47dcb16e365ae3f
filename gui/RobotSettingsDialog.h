#pragma once

#include "model/MotorSettings.h"
#include "model/Vector3f.h"
#include "model/WheelSettings.h"

#include <wx/dialog.h>

#include <optional>
#include <string>

class wxCommandEvent;

namespace vandu {

class ControllerCore;
class Robot;

// Edits one robot's settings in place: robot page, the two motors, the four
// wheels and the sensor plug-in of each input port. Numbers are checked when
// the user switches motor or wheel and when Done writes everything back; a
// switch or a Done that meets a bad number writes nothing. The program
// image and the source list change at once. The layout is the
// XRC dialog "DIALOG_ROBOT_SETTINGS"; the code finds its controls by name
// only. Run modally; "BUTTON_SETTINGS_DONE" ends it with result 0.
class RobotSettingsDialog : public wxDialog {
public:
    RobotSettingsDialog(wxWindow* parent, Robot& robot, ControllerCore& controller);
    RobotSettingsDialog(const RobotSettingsDialog&) = delete;
    RobotSettingsDialog& operator=(const RobotSettingsDialog&) = delete;

    int currentWheel() const { return currentWheel_; }
    int currentMotor() const { return currentMotor_; }

private:
    template <class Control>
    Control* control(const char* name) const;
    void showMessage(const std::string& text);
    void showNumber(const char* field, double value);
    // Parses a field; on failure shows message and returns false.
    bool readNumber(const char* field, float& value, const std::string& message);

    void showRobotPage();
    void showMotor(int index);
    void showWheel(int index);
    void fillSensorChoices();
    // The robot page's fields, read but not yet written.
    struct RobotPage {
        std::string name;
        std::string mesh;
        Vector3f position;
        float mass = 0;
        Vector3f centreOfGravity;
        float spring = 0, damping = 0, step = 0;
    };
    // Each read shows the message of the first bad number and returns false.
    bool readRobotPage(RobotPage& page);
    // A motor or wheel index outside the robot's reads as none.
    bool readMotor(int index, std::optional<MotorSettings>& motor);
    bool readWheel(int index, std::optional<WheelSettings>& wheel);
    bool saveMotor(int index);
    bool saveWheel(int index);
    void saveSensors();

    void onChooseMotor(wxCommandEvent& event);
    void onChooseWheel(wxCommandEvent& event);
    void onMotorDefaults(wxCommandEvent& event);
    void onWheelDefaults(wxCommandEvent& event);
    void onRobotDefaults(wxCommandEvent& event);
    void onOpenBinary(wxCommandEvent& event);
    void onAddSource(wxCommandEvent& event);
    void onRemoveSource(wxCommandEvent& event);
    void onDone(wxCommandEvent& event);

    int currentWheel_ = 0;
    int currentMotor_ = 0;
    Robot& robot_;
    ControllerCore& controller_;
};

}  // namespace vandu
