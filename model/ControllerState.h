#pragma once

namespace vandu {

// What the windows may offer: no simulation; the robot configuration view;
// the simulation view in its configuration mode; the running simulation.
enum class ControllerState : int {
    NoSimulation = 0,
    Configure = 1,
    Ready = 2,
    Running = 3,
};

}  // namespace vandu
