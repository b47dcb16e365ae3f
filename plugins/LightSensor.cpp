/*
 * Samples the terrain's picture at a point ahead of the robot and turns its grey level into a
 * percentage. Readings go through texture(), which keeps the loaded picture and loads again when
 * the terrain's path changes. A null from it means there is no terrain, an empty picture means the
 * terrain has none that could be loaded.
 */
#include "plugins/LightSensor.h"

#include "physics/FiniteValue.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorHost.h"
#include "physics/TerrainShape.h"
#include "plugins/NamedPlugin.h"

#include <algorithm>
#include <cmath>

namespace vandu {

const GreyImage* LightSensor::texture() {
    SensorHost* sensors = host();
    const TerrainShape* terrain = sensors ? sensors->terrain() : nullptr;
    if (!terrain) {
        return nullptr;
    }
    const TerrainConfig& config = terrain->config();
    const std::string path = config.worldTexture.empty()
        ? std::string()
        : (config.folder.empty() ? config.worldTexture : config.folder + "/" + config.worldTexture);
    // A failed load also marks the path as read, so a missing file is not tried again at each
    // reading.
    if (!textureRead_ || path != texturePath_) {
        texturePath_ = path;
        textureRead_ = true;
        std::string error;
        if (path.empty() || !image_.load(path, error)) {
            image_ = GreyImage();
        }
    }
    return &image_;
}

std::int32_t LightSensor::value() {
    RobotVehicle* robot = vehicle();
    if (!robot) {
        return 0;
    }
    const GreyImage* picture = texture();
    SensorHost* sensors = host();
    const TerrainShape* terrain = sensors ? sensors->terrain() : nullptr;
    if (!picture || !terrain) {
        return 0;
    }
    const Ogre::Vector3 spot =
        robot->chassis().position() + robot->heading() * lookAhead;
    const double side = terrain->heightMap().sideLength();
    // The range test is negated so that a NaN coordinate, which fails all comparisons, also reads
    // 0.
    if (!(spot.x >= 0 && spot.x <= side && spot.z >= 0 && spot.z <= side)) {
        return 0;
    }
    if (picture->empty()) {
        return 50;
    }
    // On a side of 200 with a picture 100 wide, x = 50 gives column 25.
    const int x = saturatingCast(spot.x / side * picture->width());
    const int y = saturatingCast(spot.z / side * picture->height());
    return saturatingCast<std::int32_t>(std::round(100.0 * picture->level(x, y)));
}

}  // namespace vandu

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    static vandu::NamedPlugin<vandu::LightSensor> plugin(
        "Light Sensor", "Brightness of the ground ahead of the robot, 0 to 100 percent.");
    return &plugin;
}
