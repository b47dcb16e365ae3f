package java.lang;

/** A boxed double. The brick computes doubles in single precision. */
public final class Double extends Number implements Comparable<Double> {
    public static final double POSITIVE_INFINITY = 1.0 / 0.0;
    public static final double NEGATIVE_INFINITY = -1.0 / 0.0;
    public static final double NaN = 0.0d / 0.0;
    public static final Class<Double> TYPE = null;

    private final double value;

    public Double(double value) {
        this.value = value;
    }

    public static Double valueOf(double d) {
        return new Double(d);
    }

    public int intValue() {
        return (int) value;
    }

    public float floatValue() {
        return (float) value;
    }

    public double doubleValue() {
        return value;
    }

    public static boolean isNaN(double d) {
        return d != d;
    }

    public boolean equals(Object other) {
        return other instanceof Double && ((Double) other).value == value;
    }

    public int hashCode() {
        return Float.floatToIntBits((float) value);
    }

    public int compareTo(Double other) {
        return value < other.value ? -1 : (value > other.value ? 1 : 0);
    }

    public String toString() {
        return toString(value);
    }

    public static String toString(double d) {
        return Float.toString((float) d);
    }
}
