#pragma once

#include "tests/gui/ScriptedPrompts.h"
#include "tests/support/EventPump.h"

#include <string>

class wxFrame;
class wxNotebook;
class wxWindow;

namespace vandu {
class ControllerCore;
class Robot;
}  // namespace vandu

namespace vandu::testing {

// Where a test program keeps its robot window world: a folder of its own
// (the media copy and the files its tests write) and the folder of the
// sensor plug-ins it loads. Each program that uses the world defines it.
struct RobotWindowWorldPlaces {
    const char* folder;
    const char* plugins;
};
extern const RobotWindowWorldPlaces kRobotWindowWorldPlaces;

// The world the robot window tests share: a main window with a robot
// notebook and the 3D view, the simulation controller with a new
// simulation (state Ready) and the engine rendering, the test sensor
// plug-ins loaded, and scripted dialogs. Set up once per test program.
struct RobotWindowWorld {
    static ControllerCore& controller();
    static wxFrame& frame();
    static wxNotebook& notebook();
    static ScriptedPrompts& prompts();
    // A new robot of the simulation, placed at the marker.
    static Robot& addRobot();
    // A file in the test's own folder with the given content.
    static std::string writeFile(const std::string& name, const std::string& content);
};

// Sends a control's command event (a button's click by default), as the
// control does when used; it travels up to the window that handles it.
// False when parent has no such control.
bool sendCommand(wxWindow& parent, const char* controlName, int eventType = 0);

}  // namespace vandu::testing
