package josx.platform.rcx;

public class Sound {
    private Sound() {
    }

    /** aCode 0 beep, 1 double beep, 2 descending, 3 ascending, 4 buzz, 5 fast ascending. */
    public static void systemSound(boolean aQueued, int aCode) {
        ROM.call((short) 0x299A, (short) (aQueued ? 0x4004 : 0x4003), (short) aCode);
    }

    public static void beep() {
        systemSound(true, 0);
    }

    public static void twoBeeps() {
        systemSound(true, 1);
    }

    public static void beepSequence() {
        systemSound(true, 3);
    }

    public static void buzz() {
        systemSound(true, 4);
    }

    /** aFrequency in Hz, aDuration in hundredths of a second. */
    public static void playTone(int aFrequency, int aDuration) {
        ROM.call((short) 0x327C, (short) 0x1773, (short) aFrequency, (short) aDuration);
    }
}
