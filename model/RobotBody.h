#pragma once

namespace vandu {

class RobotVehicle;

// The physics body of a placed robot, as the model sees it. The physics
// layer's RobotVehicle derives from it, so a Robot can own its body without
// the model depending on the physics.
class RobotBody {
public:
    virtual ~RobotBody() = default;

    // The vehicle this body is, handed to sensors when they are attached.
    virtual RobotVehicle* vehicle() = 0;
};

}  // namespace vandu
