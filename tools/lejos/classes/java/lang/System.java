package java.lang;

import java.io.PrintStream;

public final class System {
    /** Each line printed becomes one line of the robot's log. */
    public static final PrintStream out = new PrintStream();
    public static final PrintStream err = out;

    private System() {
    }

    public static native long currentTimeMillis();

    public static native void exit(int status);

    public static void gc() {
    }

    public static int identityHashCode(Object object) {
        return object == null ? 0 : Native.objectToInt(object);
    }

    private static void checkRange(int srcLength, int srcPos, int destLength, int destPos, int length) {
        if (srcPos < 0 || destPos < 0 || length < 0 || srcPos > srcLength - length
                || destPos > destLength - length) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    /**
     * Copies elements of reference arrays. The brick keeps no element type with
     * an array that Java code could test, so arrays of primitives must be
     * passed with their static type, which selects the overloads below. A copy
     * within one array to a later place goes from the end, so that no element
     * is overwritten before it is read.
     */
    public static void arraycopy(Object src, int srcPos, Object dest, int destPos, int length) {
        arraycopy((Object[]) src, srcPos, (Object[]) dest, destPos, length);
    }

    public static void arraycopy(Object[] src, int srcPos, Object[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(int[] src, int srcPos, int[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(char[] src, int srcPos, char[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(byte[] src, int srcPos, byte[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(short[] src, int srcPos, short[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(float[] src, int srcPos, float[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }

    public static void arraycopy(boolean[] src, int srcPos, boolean[] dest, int destPos, int length) {
        checkRange(src.length, srcPos, dest.length, destPos, length);
        final boolean backwards = src == dest && srcPos < destPos;
        for (int k = 0; k < length; k++) {
            final int i = backwards ? length - 1 - k : k;
            dest[destPos + i] = src[srcPos + i];
        }
    }
}
