package josx.platform.rcx;

/** Codes of the RCX display's segments, for LCD.setSegment and LCD.clearSegment. */
public interface Segment {
    int STANDING = 0x3006;
    int WALKING = 0x3007;
    int SENSOR_1_VIEW = 0x3008;
    int SENSOR_1_ACTIVE = 0x3009;
    int SENSOR_2_VIEW = 0x300a;
    int SENSOR_2_ACTIVE = 0x300b;
    int SENSOR_3_VIEW = 0x300c;
    int SENSOR_3_ACTIVE = 0x300d;
    int MOTOR_A_VIEW = 0x300e;
    int MOTOR_A_REV = 0x300f;
    int MOTOR_A_FWD = 0x3010;
    int MOTOR_B_VIEW = 0x3011;
    int MOTOR_B_REV = 0x3012;
    int MOTOR_B_FWD = 0x3013;
    int MOTOR_C_VIEW = 0x3014;
    int MOTOR_C_REV = 0x3015;
    int MOTOR_C_FWD = 0x3016;
    int DATALOG = 0x3018;
    int DOWNLOAD = 0x3019;
    int UPLOAD = 0x301a;
    int BATTERY = 0x301b;
    int RANGE_SHORT = 0x301c;
    int RANGE_LONG = 0x301d;
    int ALL = 0x3020;
}
