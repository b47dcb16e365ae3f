package josx.platform.rcx;

public interface LCDConstants {
    int SIGNED = 0x3001;
    int PROGRAM = 0x3017;
    int UNSIGNED = 0x301f;

    int DECIMAL_0 = 0x3002;
    int DECIMAL_1 = 0x3003;
    int DECIMAL_2 = 0x3004;
    int DECIMAL_3 = 0x3005;
}
