#pragma once

#include <wx/dialog.h>

#include <string>

class wxCommandEvent;

namespace vandu {

class Robot;

// Edits one robot's settings in place: robot page, the two motors, the four
// wheels and the sensor plug-in of each input port. Numbers are checked when
// the user switches motor or wheel and when Done writes everything back;
// the program image and the source list change at once. The layout is the
// XRC dialog "DIALOG_ROBOT_SETTINGS"; the code finds its controls by name
// only. Run modally; "BUTTON_SETTINGS_DONE" ends it with result 0.
class RobotSettingsDialog : public wxDialog {
public:
    RobotSettingsDialog(wxWindow* parent, Robot& robot);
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
    bool saveRobotPage();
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
};

}  // namespace vandu
