#pragma once

namespace vandu {

class Robot;

// Told after every change of the simulation controller.
class StateListener {
public:
    virtual ~StateListener() = default;
    virtual void refresh() = 0;
    // Told on the GUI thread, whatever the controller's state, just before a
    // removed robot is deleted: whatever refers to it must let go now.
    virtual void robotRemoved(Robot& /*robot*/) {}
};

}  // namespace vandu
