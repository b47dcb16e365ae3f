#pragma once

namespace vandu {

class RobotWheel;

// The tag a shape may carry for the contact rule. Only a wheel's tyre carries
// one today; the rule asks it whether it is a wheel.
class ShapeUserObject {
public:
    virtual ~ShapeUserObject() = default;
    virtual RobotWheel* asWheel() { return nullptr; }
};

}  // namespace vandu
