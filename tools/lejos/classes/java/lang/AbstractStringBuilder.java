package java.lang;

/** The growable character buffer behind StringBuilder and StringBuffer. */
abstract class AbstractStringBuilder {
    char[] chars;
    int count;

    AbstractStringBuilder(int capacity) {
        chars = new char[capacity];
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

    final void appendString(String text) {
        if (text == null) {
            text = "null";
        }
        int n = text.length();
        ensureCapacity(count + n);
        text.getChars(0, n, chars, count);
        count += n;
    }

    final void appendBuffer(AbstractStringBuilder other) {
        if (other == null) {
            appendString(null);
            return;
        }
        appendChars(other.chars, other.count);
    }

    final void appendChars(char[] text, int n) {
        ensureCapacity(count + n);
        for (int i = 0; i < n; i++) {
            chars[count++] = text[i];
        }
    }

    final void appendChar(char c) {
        ensureCapacity(count + 1);
        chars[count++] = c;
    }

    final void appendInt(int i) {
        if (i == Integer.MIN_VALUE) {
            appendString("-2147483648");
            return;
        }
        if (i < 0) {
            appendChar('-');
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
    }

    final void appendLong(long l) {
        if (l == Long.MIN_VALUE) {
            appendString("-9223372036854775808");
            return;
        }
        if (l < 0) {
            appendChar('-');
            l = -l;
        }
        // The digits go straight into the buffer: no array is made for them.
        int digits = 1;
        for (long rest = l / 10; rest != 0; rest /= 10) {
            digits++;
        }
        ensureCapacity(count + digits);
        int at = count + digits;
        do {
            chars[--at] = (char) ('0' + (int) (l % 10));
            l /= 10;
        } while (l != 0);
        count += digits;
    }

    final void insertChar(int offset, char c) {
        ensureCapacity(count + 1);
        for (int i = count; i > offset; i--) {
            chars[i] = chars[i - 1];
        }
        chars[offset] = c;
        count++;
    }

    final void deleteChar(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        for (int i = index; i < count - 1; i++) {
            chars[i] = chars[i + 1];
        }
        count--;
    }

    final void reverseChars() {
        for (int i = 0, j = count - 1; i < j; i++, j--) {
            char c = chars[i];
            chars[i] = chars[j];
            chars[j] = c;
        }
    }

    public String toString() {
        return new String(chars, 0, count);
    }

    char[] chars() {
        return chars;
    }
}
