package java.lang;

/** A growable character buffer, the older name of the same thing. */
public final class StringBuffer {
    private char[] chars;
    private int count;

    public StringBuffer() {
        this(16);
    }

    public StringBuffer(int capacity) {
        chars = new char[capacity];
    }

    public StringBuffer(String text) {
        this(text.length() + 16);
        append(text);
    }

    public int length() {
        return count;
    }

    public char charAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return chars[index];
    }

    public void setCharAt(int index, char c) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        chars[index] = c;
    }

    public void setLength(int length) {
        ensureCapacity(length);
        for (int i = count; i < length; i++) {
            chars[i] = 0;
        }
        count = length;
    }

    public void ensureCapacity(int needed) {
        if (needed > chars.length) {
            int grown = chars.length * 2 + 2;
            char[] larger = new char[grown > needed ? grown : needed];
            for (int i = 0; i < count; i++) {
                larger[i] = chars[i];
            }
            chars = larger;
        }
    }

    public StringBuffer append(Object object) {
        return append(String.valueOf(object));
    }

    public StringBuffer append(String text) {
        if (text == null) {
            text = "null";
        }
        int n = text.length();
        ensureCapacity(count + n);
        text.getChars(0, n, chars, count);
        count += n;
        return this;
    }

    public StringBuffer append(StringBuffer other) {
        if (other == null) {
            return append("null");
        }
        ensureCapacity(count + other.count);
        for (int i = 0; i < other.count; i++) {
            chars[count++] = other.chars[i];
        }
        return this;
    }

    public StringBuffer append(char[] text) {
        ensureCapacity(count + text.length);
        for (int i = 0; i < text.length; i++) {
            chars[count++] = text[i];
        }
        return this;
    }

    public StringBuffer append(char c) {
        ensureCapacity(count + 1);
        chars[count++] = c;
        return this;
    }

    public StringBuffer append(boolean b) {
        return append(b ? "true" : "false");
    }

    public StringBuffer append(int i) {
        if (i == Integer.MIN_VALUE) {
            return append("-2147483648");
        }
        if (i < 0) {
            append('-');
            i = -i;
        }
        int digits = 1;
        for (int rest = i / 10; rest != 0; rest /= 10) {
            digits++;
        }
        ensureCapacity(count + digits);
        for (int at = count + digits - 1; at >= count; at--) {
            chars[at] = (char) ('0' + i % 10);
            i /= 10;
        }
        count += digits;
        return this;
    }

    /** Only the low 32 bits take part: the brick has no 64-bit arithmetic. */
    public StringBuffer append(long l) {
        return append((int) l);
    }

    public StringBuffer append(float f) {
        return append(Float.toString(f));
    }

    public StringBuffer append(double d) {
        return append((float) d);
    }

    public StringBuffer insert(int offset, char c) {
        ensureCapacity(count + 1);
        for (int i = count; i > offset; i--) {
            chars[i] = chars[i - 1];
        }
        chars[offset] = c;
        count++;
        return this;
    }

    public StringBuffer deleteCharAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        for (int i = index; i < count - 1; i++) {
            chars[i] = chars[i + 1];
        }
        count--;
        return this;
    }

    public StringBuffer reverse() {
        for (int i = 0, j = count - 1; i < j; i++, j--) {
            char c = chars[i];
            chars[i] = chars[j];
            chars[j] = c;
        }
        return this;
    }

    public String toString() {
        return new String(chars, 0, count);
    }

    char[] chars() {
        return chars;
    }
}
