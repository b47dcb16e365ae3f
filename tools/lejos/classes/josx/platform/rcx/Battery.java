package josx.platform.rcx;

/** The battery: the simulated brick reports a fresh set of cells, about 9 V. */
public class Battery {
    private static final short[] READING = new short[1];

    private Battery() {
    }

    /** Raw reading of the power routine. */
    public static int getVoltageInternal() {
        synchronized (READING) {
            READING[0] = 0;
            ROM.call((short) 0x29F2, (short) 0x4001, (short) ROM.getDataAddress(READING));
            return READING[0] & 0xFFFF;
        }
    }

    public static int getVoltageMilliVolt() {
        return getVoltageInternal() * 43988 / 1560;
    }

    public static float getVoltage() {
        return getVoltageMilliVolt() * 0.001f;
    }
}
