package java.lang;

public final class Float extends Number implements Comparable<Float> {
    public static final float POSITIVE_INFINITY = 1.0f / 0.0f;
    public static final float NEGATIVE_INFINITY = -1.0f / 0.0f;
    public static final float NaN = 0.0f / 0.0f;
    public static final float MAX_VALUE = 3.4028235e+38f;
    public static final float MIN_VALUE = 1.4e-45f;
    public static final Class<Float> TYPE = null;

    private final float value;

    public Float(float value) {
        this.value = value;
    }

    public static Float valueOf(float f) {
        return new Float(f);
    }

    public int intValue() {
        return (int) value;
    }

    public float floatValue() {
        return value;
    }

    public boolean isNaN() {
        return value != value;
    }

    public static boolean isNaN(float f) {
        return f != f;
    }

    public static boolean isInfinite(float f) {
        return f == POSITIVE_INFINITY || f == NEGATIVE_INFINITY;
    }

    public static int floatToIntBits(float f) {
        return f != f ? 0x7fc00000 : Native.floatToIntBits(f);
    }

    public static int floatToRawIntBits(float f) {
        return Native.floatToIntBits(f);
    }

    public static float intBitsToFloat(int bits) {
        return Native.intBitsToFloat(bits);
    }

    public boolean equals(Object other) {
        return other instanceof Float && floatToIntBits(((Float) other).value) == floatToIntBits(value);
    }

    public int hashCode() {
        return floatToIntBits(value);
    }

    public int compareTo(Float other) {
        return value < other.value ? -1 : (value > other.value ? 1 : 0);
    }

    public String toString() {
        return toString(value);
    }

    public static String toString(float f) {
        return new StringBuilder(16).append(f).toString();
    }

    private static final int SIGNIFICANT_DIGITS = 7;

    /**
     * Writes f with up to seven significant digits, in the notation Java uses:
     * plain between 10^-3 and 10^7, otherwise d.dddE<exponent>.
     */
    static void appendTo(StringBuilder out, float f) {
        if (f != f) {
            out.append("NaN");
            return;
        }
        if (f < 0.0f || (f == 0.0f && 1.0f / f < 0.0f)) {
            out.append('-');
            f = -f;
        }
        if (f == POSITIVE_INFINITY) {
            out.append("Infinity");
            return;
        }
        int exponent = 0;
        boolean scientific = f >= 1.0e7f || (f != 0.0f && f < 1.0e-3f);
        if (scientific) {
            while (f >= 10.0f) {
                f /= 10.0f;
                exponent++;
            }
            while (f < 1.0f) {
                f *= 10.0f;
                exponent--;
            }
        }
        int whole = (int) f;
        int wholeDigits = whole == 0 ? 0 : 1;
        for (int rest = whole / 10; rest != 0; rest /= 10) {
            wholeDigits++;
        }
        int fractionDigits = SIGNIFICANT_DIGITS - wholeDigits;
        if (fractionDigits < 1) {
            fractionDigits = 1;
        }
        int scale = 1;
        for (int i = 0; i < fractionDigits; i++) {
            scale *= 10;
        }
        int fraction = (int) ((f - whole) * scale + 0.5f);
        if (fraction >= scale) {
            whole++;
            fraction -= scale;
        }
        if (scientific && whole >= 10) {
            whole /= 10;
            exponent++;
        }
        out.append(whole);
        out.append('.');
        int divisor = scale / 10;
        int written = 0;
        while (divisor > 0 && (written == 0 || fraction != 0)) {
            out.append((char) ('0' + fraction / divisor));
            fraction %= divisor;
            divisor /= 10;
            written++;
        }
        if (scientific) {
            out.append('E');
            out.append(exponent);
        }
    }
}
