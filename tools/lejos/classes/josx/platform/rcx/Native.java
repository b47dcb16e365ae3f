package josx.platform.rcx;

/** Further operations of the virtual machine, mostly for debugging. */
public final class Native {
    private Native() {
    }

    public static native void noop();

    public static native void writeSerial(int a, int b);

    public static native int readSerial();

    public static native int getRegionAddress();
}
