package josx.platform.rcx;

/** The RCX display. Most changes show only after refresh(). */
public class LCD implements LCDConstants, Segment {
    private LCD() {
    }

    /** Shows an unsigned number 0..9999 and refreshes. */
    public static void showNumber(int aValue) {
        setNumber(UNSIGNED, aValue, DECIMAL_0);
        refresh();
    }

    /** Shows a digit 0..9 in the program section and refreshes. */
    public static void showProgramNumber(int aValue) {
        setNumber(PROGRAM, aValue, 0);
        refresh();
    }

    /** aCode SIGNED, PROGRAM or UNSIGNED; aPoint DECIMAL_0 .. DECIMAL_3. */
    public static void setNumber(int aCode, int aValue, int aPoint) {
        ROM.call((short) 0x1FF2, (short) aCode, (short) aValue, (short) aPoint);
    }

    public static void setSegment(int aCode) {
        ROM.call((short) 0x1B62, (short) aCode);
    }

    public static void clearSegment(int aCode) {
        ROM.call((short) 0x1E4A, (short) aCode);
    }

    public static void clear() {
        ROM.call((short) 0x27AC);
    }

    public static void refresh() {
        ROM.call((short) 0x27C8);
    }
}
