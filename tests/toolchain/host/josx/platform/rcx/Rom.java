package josx.platform.rcx;

/**
 * Host stand-in for the emulated RCX: prints the log lines that the emulator
 * writes for the same calls, so a program's output can be compared line by line.
 */
final class Rom {
    private static final String[] MOTOR_MODES = {"Unknown", "Forward", "Backward", "Brake", "Float"};
    private static final String[] READING_KINDS = {"Raw", "Canonical", "Boolean"};
    private static final String[] SENSOR_TYPES = {"Raw", "Touch", "Temp", "Light", "Rot"};
    private static final String[] SENSOR_MODES = {"Raw", "Boolean", "Edge", "Pulse", "Percent", "Degc", "Degf", "Angle"};

    private Rom() {
    }

    static void log(String line) {
        System.out.println(line);
    }

    static void motor(int index, int mode) {
        log("0 > Set Motor " + index + " " + MOTOR_MODES[mode] + " ");
    }

    /** Sensor values come from -Dvandu.sensor.N, like vandu-emu's --sensor N=V. */
    static int readSensor(int port, int kind) {
        int value = Integer.getInteger("vandu.sensor." + port, 0);
        String shown = kind == 2 ? (value == 1 ? "True" : "False") : Integer.toString(value);
        log("Read Sensor " + port + " Type=" + READING_KINDS[kind] + " Value=" + shown);
        return value;
    }

    static void setSensor(int port, int value, int what) {
        if (what == 0) {
            log("Set Sensor " + port + " mode=" + SENSOR_MODES[(value >> 5) & 7] + ", slope=" + (value & 15));
        } else {
            log("Set Sensor " + port + " type=" + SENSOR_TYPES[value]);
        }
    }
}
