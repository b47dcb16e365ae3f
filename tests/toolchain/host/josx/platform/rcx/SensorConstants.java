package josx.platform.rcx;

public interface SensorConstants {
    int SENSOR_TYPE_RAW = 0;
    int SENSOR_TYPE_TOUCH = 1;
    int SENSOR_TYPE_TEMP = 2;
    int SENSOR_TYPE_LIGHT = 3;
    int SENSOR_TYPE_ROT = 4;
    int SENSOR_MODE_RAW = 0x00;
    int SENSOR_MODE_BOOL = 0x20;
    int SENSOR_MODE_EDGE = 0x40;
    int SENSOR_MODE_PULSE = 0x60;
    int SENSOR_MODE_PCT = 0x80;
    int SENSOR_MODE_DEGC = 0xa0;
    int SENSOR_MODE_DEGF = 0xc0;
    int SENSOR_MODE_ANGLE = 0xe0;
}
