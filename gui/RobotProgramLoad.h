#pragma once

#include <string>

namespace vandu {

class ControllerCore;
class Robot;

// Makes the program image at path the robot's program: loads it into the
// robot's emulator and names it in the robot's settings (a change of the
// project). A file that would not load changes nothing, so the robot keeps
// the program and the path it had. Empty on success, else why the file did
// not load ("No such file: ...", the image checks' reason). GUI thread.
std::string loadRobotProgram(ControllerCore& controller, Robot& robot, const std::string& path);

// What the robot windows say when a program image did not load.
std::string programLoadFailureText(const std::string& reason);

}  // namespace vandu
