package java.lang;

/**
 * Immutable text. The virtual machine creates string constants itself and
 * relies on the character array being the first field.
 */
public final class String implements Comparable<String> {
    private final char[] value;

    public String() {
        value = new char[0];
    }

    public String(char[] chars) {
        this(chars, 0, chars.length);
    }

    public String(char[] chars, int offset, int count) {
        if (offset < 0 || count < 0 || offset > chars.length - count) {
            throw new StringIndexOutOfBoundsException();
        }
        value = new char[count];
        for (int i = 0; i < count; i++) {
            value[i] = chars[offset + i];
        }
    }

    public String(byte[] bytes) {
        value = new char[bytes.length];
        for (int i = 0; i < bytes.length; i++) {
            value[i] = (char) (bytes[i] & 0xFF);
        }
    }

    public String(String original) {
        value = original.value;
    }

    public String(StringBuilder builder) {
        this(builder.chars(), 0, builder.length());
    }

    public String(StringBuffer buffer) {
        this(buffer.chars(), 0, buffer.length());
    }

    public int length() {
        return value.length;
    }

    public boolean isEmpty() {
        return value.length == 0;
    }

    public char charAt(int index) {
        if (index < 0 || index >= value.length) {
            throw new StringIndexOutOfBoundsException();
        }
        return value[index];
    }

    public char[] toCharArray() {
        char[] copy = new char[value.length];
        for (int i = 0; i < value.length; i++) {
            copy[i] = value[i];
        }
        return copy;
    }

    public byte[] getBytes() {
        byte[] bytes = new byte[value.length];
        for (int i = 0; i < value.length; i++) {
            bytes[i] = (byte) value[i];
        }
        return bytes;
    }

    public void getChars(int begin, int end, char[] target, int targetBegin) {
        for (int i = begin; i < end; i++) {
            target[targetBegin + i - begin] = value[i];
        }
    }

    public boolean equals(Object other) {
        if (this == other) {
            return true;
        }
        if (!(other instanceof String)) {
            return false;
        }
        char[] theirs = ((String) other).value;
        if (theirs.length != value.length) {
            return false;
        }
        for (int i = 0; i < value.length; i++) {
            if (value[i] != theirs[i]) {
                return false;
            }
        }
        return true;
    }

    public boolean equalsIgnoreCase(String other) {
        if (other == null || other.value.length != value.length) {
            return false;
        }
        for (int i = 0; i < value.length; i++) {
            if (Character.toLowerCase(value[i]) != Character.toLowerCase(other.value[i])) {
                return false;
            }
        }
        return true;
    }

    public int hashCode() {
        int hash = 0;
        for (int i = 0; i < value.length; i++) {
            hash = 31 * hash + value[i];
        }
        return hash;
    }

    public int compareTo(String other) {
        int common = Math.min(value.length, other.value.length);
        for (int i = 0; i < common; i++) {
            if (value[i] != other.value[i]) {
                return value[i] - other.value[i];
            }
        }
        return value.length - other.value.length;
    }

    public int indexOf(int ch) {
        return indexOf(ch, 0);
    }

    public int indexOf(int ch, int from) {
        for (int i = from < 0 ? 0 : from; i < value.length; i++) {
            if (value[i] == ch) {
                return i;
            }
        }
        return -1;
    }

    public int indexOf(String text) {
        return indexOf(text, 0);
    }

    public int indexOf(String text, int from) {
        for (int i = from < 0 ? 0 : from; i <= value.length - text.value.length; i++) {
            if (regionMatches(i, text)) {
                return i;
            }
        }
        return -1;
    }

    public int lastIndexOf(int ch) {
        for (int i = value.length - 1; i >= 0; i--) {
            if (value[i] == ch) {
                return i;
            }
        }
        return -1;
    }

    public boolean startsWith(String prefix) {
        return prefix.value.length <= value.length && regionMatches(0, prefix);
    }

    public boolean endsWith(String suffix) {
        int start = value.length - suffix.value.length;
        return start >= 0 && regionMatches(start, suffix);
    }

    public boolean contains(String text) {
        return indexOf(text) >= 0;
    }

    private boolean regionMatches(int start, String text) {
        for (int j = 0; j < text.value.length; j++) {
            if (value[start + j] != text.value[j]) {
                return false;
            }
        }
        return true;
    }

    public String substring(int begin) {
        return substring(begin, value.length);
    }

    public String substring(int begin, int end) {
        if (begin < 0 || end > value.length || begin > end) {
            throw new StringIndexOutOfBoundsException();
        }
        return new String(value, begin, end - begin);
    }

    public String concat(String other) {
        if (other.value.length == 0) {
            return this;
        }
        char[] joined = new char[value.length + other.value.length];
        getChars(0, value.length, joined, 0);
        other.getChars(0, other.value.length, joined, value.length);
        return new String(joined, true);
    }

    public String replace(char from, char to) {
        char[] copy = toCharArray();
        for (int i = 0; i < copy.length; i++) {
            if (copy[i] == from) {
                copy[i] = to;
            }
        }
        return new String(copy, true);
    }

    public String trim() {
        int begin = 0;
        int end = value.length;
        while (begin < end && value[begin] <= ' ') {
            begin++;
        }
        while (end > begin && value[end - 1] <= ' ') {
            end--;
        }
        return begin == 0 && end == value.length ? this : substring(begin, end);
    }

    public String toUpperCase() {
        char[] copy = toCharArray();
        for (int i = 0; i < copy.length; i++) {
            copy[i] = Character.toUpperCase(copy[i]);
        }
        return new String(copy, true);
    }

    public String toLowerCase() {
        char[] copy = toCharArray();
        for (int i = 0; i < copy.length; i++) {
            copy[i] = Character.toLowerCase(copy[i]);
        }
        return new String(copy, true);
    }

    public String intern() {
        return this;
    }

    public String toString() {
        return this;
    }

    public static String valueOf(Object object) {
        return object == null ? "null" : object.toString();
    }

    public static String valueOf(char[] chars) {
        return new String(chars);
    }

    public static String valueOf(char[] chars, int offset, int count) {
        return new String(chars, offset, count);
    }

    public static String copyValueOf(char[] chars) {
        return new String(chars);
    }

    public static String valueOf(boolean b) {
        return b ? "true" : "false";
    }

    public static String valueOf(char c) {
        char[] one = new char[1];
        one[0] = c;
        return new String(one, true);
    }

    public static String valueOf(int i) {
        return Integer.toString(i);
    }

    public static String valueOf(long l) {
        return Long.toString(l);
    }

    public static String valueOf(float f) {
        return Float.toString(f);
    }

    public static String valueOf(double d) {
        return Double.toString(d);
    }

    /** Takes the array without copying it; for this package's builders only. */
    String(char[] chars, boolean shared) {
        value = chars;
    }
}
