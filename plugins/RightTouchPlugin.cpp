/*
 * Exports one static factory for right bumper sensors, which repeated calls of GetPlugin share.
 */
#include "plugins/NamedPlugin.h"
#include "plugins/TouchSensor.h"

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    static vandu::NamedPlugin<vandu::RightTouchSensor> plugin(
        "Right Touch Sensor", "Touch sensor on the right bumper: 1 while pressed, else 0.");
    return &plugin;
}
