package java.lang;

/** Word conversions the virtual machine performs without changing bits. */
final class Native {
    private Native() {
    }

    static native int objectToInt(Object reference);

    static native Object intToObject(int word);

    static native int floatToIntBits(float value);

    static native float intBitsToFloat(int bits);
}
