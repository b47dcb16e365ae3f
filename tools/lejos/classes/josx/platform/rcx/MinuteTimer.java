package josx.platform.rcx;

/** Counts minutes since the last reset. */
public class MinuteTimer {
    private static int resetAt;

    private MinuteTimer() {
    }

    public static int read() {
        return ((int) System.currentTimeMillis() - resetAt) / 60000;
    }

    public static void reset() {
        ROM.call((short) 0x339A);
        resetAt = (int) System.currentTimeMillis();
    }
}
