package java.lang;

/**
 * A boxed long. The brick moves 64-bit values but cannot compute with them,
 * so comparisons and text use the low 32 bits only.
 */
public final class Long extends Number {
    public static final Class<Long> TYPE = null;

    private final long value;

    public Long(long value) {
        this.value = value;
    }

    public static Long valueOf(long l) {
        return new Long(l);
    }

    public int intValue() {
        return (int) value;
    }

    public long longValue() {
        return value;
    }

    public boolean equals(Object other) {
        return other instanceof Long && (int) ((Long) other).value == (int) value;
    }

    public int hashCode() {
        return (int) value;
    }

    public String toString() {
        return Integer.toString((int) value);
    }

    public static String toString(long l) {
        return Integer.toString((int) l);
    }
}
