#pragma once

#include "physics/GreyImage.h"
#include "plugins/WorldSensor.h"

#include <string>

namespace vandu {

// A light sensor looking down at the ground just ahead of the front
// bumpers: the brightness of the terrain texture ("WorldTexture") under that
// point as a percentage, 0 (black) to 100 (white), like the RCX light
// sensor's percentage reading. Reads 0 while the robot is not placed or
// off the terrain, 50 on a terrain without a texture.
class LightSensor : public WorldSensor {
public:
    // How far ahead of the chassis centre the sensor looks.
    static constexpr float lookAhead = 9.0f;

    std::int32_t value() override;

private:
    // Reads the texture of the current terrain once it is known.
    const GreyImage* texture();

    std::string texturePath_;
    GreyImage image_;
    bool textureRead_ = false;
};

}  // namespace vandu
