#include "gui/RobotProgramLoad.h"

#include "model/ControllerCore.h"
#include "model/Robot.h"
#include "rcx/ProgramImage.h"

namespace vandu {

std::string loadRobotProgram(ControllerCore& controller, Robot& robot, const std::string& path) {
    // Checked first: a load that fails empties the emulator's program.
    const std::string problem = programFileProblem(path);
    if (!problem.empty()) return problem;
    const std::string previous = robot.settings().programBinary;
    controller.editRobotSettings(robot, [&path](RobotSettings& settings) { settings.programBinary = path; });
    if (robot.loadProgram()) return std::string();
    // Changed on disk since it was checked, or the program runs and keeps
    // its image: the previous program stays the robot's.
    controller.editRobotSettings(robot, [&previous](RobotSettings& settings) { settings.programBinary = previous; });
    if (!previous.empty()) robot.loadProgram();
    return "The program of " + robot.settings().name + " did not take it (is its program running?)";
}

std::string programLoadFailureText(const std::string& reason) {
    return "Error Loading Binary: Is it correctly compiled?\n" + reason;
}

}  // namespace vandu
