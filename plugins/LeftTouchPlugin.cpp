/*
 * Exports one static factory for left bumper sensors, which repeated calls of GetPlugin share.
 */
#include "plugins/NamedPlugin.h"
#include "plugins/TouchSensor.h"

VANDU_PLUGIN_EXPORT vandu::SensorPlugin* GetPlugin() {
    static vandu::NamedPlugin<vandu::LeftTouchSensor> plugin(
        "Left Touch Sensor", "Touch sensor on the left bumper: 1 while pressed, else 0.");
    return &plugin;
}
