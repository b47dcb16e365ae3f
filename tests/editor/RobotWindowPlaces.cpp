#include "tests/gui/RobotWindowWorld.h"

namespace vandu::testing {

// This program's own folder and test plug-ins, as its build names them.
const RobotWindowWorldPlaces kRobotWindowWorldPlaces = {VANDU_ROBOT_WINDOW_TEST_DIR, VANDU_GUI_TEST_PLUGIN_FOLDER};

}  // namespace vandu::testing
