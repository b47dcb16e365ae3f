package java.lang;

public final class Byte extends Number implements Comparable<Byte> {
    public static final byte MIN_VALUE = (byte) -128;
    public static final byte MAX_VALUE = (byte) 127;
    public static final Class<Byte> TYPE = null;

    private final byte value;

    public Byte(byte value) {
        this.value = value;
    }

    public static Byte valueOf(byte v) {
        return new Byte(v);
    }

    public static byte parseByte(String s) {
        int i = Integer.parseInt(s);
        if (i < MIN_VALUE || i > MAX_VALUE) {
            throw new NumberFormatException(s);
        }
        return (byte) i;
    }

    public int intValue() {
        return value;
    }

    public byte byteValue() {
        return value;
    }

    public boolean equals(Object other) {
        return other instanceof Byte && ((Byte) other).value == value;
    }

    public int hashCode() {
        return value;
    }

    public int compareTo(Byte other) {
        return value - other.value;
    }

    public String toString() {
        return Integer.toString(value);
    }

    public static String toString(byte v) {
        return Integer.toString(v);
    }
}
