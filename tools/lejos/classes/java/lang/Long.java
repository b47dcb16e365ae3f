package java.lang;

/** A boxed long, with the parsing and printing of 64-bit numbers. */
public final class Long extends Number implements Comparable<Long> {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;
    public static final Class<Long> TYPE = null;

    private final long value;

    public Long(long value) {
        this.value = value;
    }

    public static Long valueOf(long l) {
        return new Long(l);
    }

    public static Long valueOf(String s) {
        return new Long(parseLong(s, 10));
    }

    public int intValue() {
        return (int) value;
    }

    public long longValue() {
        return value;
    }

    public float floatValue() {
        return (float) value;
    }

    public double doubleValue() {
        return (double) value;
    }

    public boolean equals(Object other) {
        return other instanceof Long && ((Long) other).value == value;
    }

    public int hashCode() {
        return (int) (value ^ (value >>> 32));
    }

    public int compareTo(Long other) {
        return compare(value, other.value);
    }

    public static int compare(long a, long b) {
        return a < b ? -1 : (a == b ? 0 : 1);
    }

    public String toString() {
        return toString(value);
    }

    public static String toString(long l) {
        return new StringBuilder(20).append(l).toString();
    }

    public static String toString(long l, int radix) {
        if (radix < 2 || radix > 36) {
            radix = 10;
        }
        if (radix == 10) {
            return toString(l);
        }
        char[] buffer = new char[65];
        int at = 65;
        boolean negative = l < 0;
        if (!negative) {
            l = -l;
        }
        while (l <= -radix) {
            buffer[--at] = Character.forDigit((int) -(l % radix), radix);
            l = l / radix;
        }
        buffer[--at] = Character.forDigit((int) -l, radix);
        if (negative) {
            buffer[--at] = '-';
        }
        return new String(buffer, at, 65 - at);
    }

    private static String unsigned(long l, int shift) {
        char[] buffer = new char[64];
        int at = 64;
        int mask = (1 << shift) - 1;
        do {
            buffer[--at] = Character.forDigit((int) l & mask, 1 << shift);
            l >>>= shift;
        } while (l != 0);
        return new String(buffer, at, 64 - at);
    }

    public static String toHexString(long l) {
        return unsigned(l, 4);
    }

    public static String toOctalString(long l) {
        return unsigned(l, 3);
    }

    public static String toBinaryString(long l) {
        return unsigned(l, 1);
    }

    public static long parseLong(String s) {
        return parseLong(s, 10);
    }

    public static long parseLong(String s, int radix) {
        if (s == null || s.length() == 0) {
            throw new NumberFormatException(s);
        }
        int at = 0;
        boolean negative = false;
        char first = s.charAt(0);
        if (first == '-' || first == '+') {
            negative = first == '-';
            at = 1;
            if (s.length() == 1) {
                throw new NumberFormatException(s);
            }
        }
        long limit = negative ? MIN_VALUE : -MAX_VALUE;
        long result = 0;
        for (; at < s.length(); at++) {
            int digit = Character.digit(s.charAt(at), radix);
            if (digit < 0 || result < limit / radix) {
                throw new NumberFormatException(s);
            }
            result *= radix;
            if (result < limit + digit) {
                throw new NumberFormatException(s);
            }
            result -= digit;
        }
        return negative ? result : -result;
    }

    public static int signum(long l) {
        return l > 0 ? 1 : (l < 0 ? -1 : 0);
    }

    public static int bitCount(long l) {
        int n = 0;
        while (l != 0) {
            n += (int) l & 1;
            l >>>= 1;
        }
        return n;
    }

    public static long max(long a, long b) {
        return a >= b ? a : b;
    }

    public static long min(long a, long b) {
        return a <= b ? a : b;
    }

    public static long sum(long a, long b) {
        return a + b;
    }
}
