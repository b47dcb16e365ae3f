package java.lang;

public final class Integer extends Number implements Comparable<Integer> {
    public static final int MIN_VALUE = 0x80000000;
    public static final int MAX_VALUE = 0x7fffffff;
    public static final Class<Integer> TYPE = null;

    private final int value;

    public Integer(int value) {
        this.value = value;
    }

    public static Integer valueOf(int i) {
        return new Integer(i);
    }

    public static Integer valueOf(String s) {
        return new Integer(parseInt(s));
    }

    public int intValue() {
        return value;
    }

    public boolean equals(Object other) {
        return other instanceof Integer && ((Integer) other).value == value;
    }

    public int hashCode() {
        return value;
    }

    public int compareTo(Integer other) {
        return value < other.value ? -1 : (value == other.value ? 0 : 1);
    }

    public String toString() {
        return toString(value);
    }

    public static String toString(int i) {
        return new StringBuilder(11).append(i).toString();
    }

    public static String toString(int i, int radix) {
        if (radix < 2 || radix > 36) {
            radix = 10;
        }
        if (radix == 10) {
            return toString(i);
        }
        char[] buffer = new char[33];
        int at = 33;
        boolean negative = i < 0;
        if (!negative) {
            i = -i;
        }
        while (i <= -radix) {
            buffer[--at] = Character.forDigit(-(i % radix), radix);
            i = i / radix;
        }
        buffer[--at] = Character.forDigit(-i, radix);
        if (negative) {
            buffer[--at] = '-';
        }
        return new String(buffer, at, 33 - at);
    }

    private static String unsigned(int i, int shift) {
        char[] buffer = new char[32];
        int at = 32;
        int mask = (1 << shift) - 1;
        do {
            buffer[--at] = Character.forDigit(i & mask, 1 << shift);
            i >>>= shift;
        } while (i != 0);
        return new String(buffer, at, 32 - at);
    }

    public static String toHexString(int i) {
        return unsigned(i, 4);
    }

    public static String toOctalString(int i) {
        return unsigned(i, 3);
    }

    public static String toBinaryString(int i) {
        return unsigned(i, 1);
    }

    public static int parseInt(String s) {
        return parseInt(s, 10);
    }

    public static int parseInt(String s, int radix) {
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
        int limit = negative ? MIN_VALUE : -MAX_VALUE;
        int result = 0;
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

    public static int signum(int i) {
        return i > 0 ? 1 : (i < 0 ? -1 : 0);
    }

    public static int bitCount(int i) {
        int n = 0;
        while (i != 0) {
            n += i & 1;
            i >>>= 1;
        }
        return n;
    }

    public static int max(int a, int b) {
        return a >= b ? a : b;
    }

    public static int min(int a, int b) {
        return a <= b ? a : b;
    }

    public static int sum(int a, int b) {
        return a + b;
    }
}
