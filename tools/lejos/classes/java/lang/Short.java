package java.lang;

public final class Short extends Number implements Comparable<Short> {
    public static final short MIN_VALUE = (short) -32768;
    public static final short MAX_VALUE = (short) 32767;
    public static final Class<Short> TYPE = null;

    private final short value;

    public Short(short value) {
        this.value = value;
    }

    public static Short valueOf(short v) {
        return new Short(v);
    }

    public static short parseShort(String s) {
        int i = Integer.parseInt(s);
        if (i < MIN_VALUE || i > MAX_VALUE) {
            throw new NumberFormatException(s);
        }
        return (short) i;
    }

    public int intValue() {
        return value;
    }

    public short shortValue() {
        return value;
    }

    public boolean equals(Object other) {
        return other instanceof Short && ((Short) other).value == value;
    }

    public int hashCode() {
        return value;
    }

    public int compareTo(Short other) {
        return value - other.value;
    }

    public String toString() {
        return Integer.toString(value);
    }

    public static String toString(short v) {
        return Integer.toString(v);
    }
}
