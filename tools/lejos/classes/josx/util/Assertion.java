package josx.util;

/** Checks carried out by the virtual machine; a failure logs the message and throws AssertionError. */
public final class Assertion {
    private Assertion() {
    }

    public static native void test(String message, boolean condition);

    public static native void testEQ(String message, int expected, int actual);
}
