#pragma once

#include "plugins/WorldSensor.h"

namespace vandu {

// The chassis' heading in whole degrees, 0 to 359, turning clockwise seen
// from above: 0 while the robot faces +z (the way a robot is placed), 90
// facing -x, 270 facing +x. Reads 0 while the robot is not placed.
class CompassSensor : public WorldSensor {
public:
    std::int32_t value() override;
};

}  // namespace vandu
