package java.lang;

/** A growable character buffer, the older name of the same thing. */
public final class StringBuffer extends AbstractStringBuilder {
    public StringBuffer() {
        super(16);
    }

    public StringBuffer(int capacity) {
        super(capacity);
    }

    public StringBuffer(String text) {
        super(text.length() + 16);
        appendString(text);
    }

    public StringBuffer append(Object object) {
        appendString(String.valueOf(object));
        return this;
    }

    public StringBuffer append(String text) {
        appendString(text);
        return this;
    }

    public StringBuffer append(StringBuffer other) {
        appendBuffer(other);
        return this;
    }

    public StringBuffer append(char[] text) {
        appendChars(text, text.length);
        return this;
    }

    public StringBuffer append(char c) {
        appendChar(c);
        return this;
    }

    public StringBuffer append(boolean b) {
        appendString(b ? "true" : "false");
        return this;
    }

    public StringBuffer append(int i) {
        appendInt(i);
        return this;
    }

    public StringBuffer append(long l) {
        appendLong(l);
        return this;
    }

    public StringBuffer append(float f) {
        appendString(Float.toString(f));
        return this;
    }

    public StringBuffer append(double d) {
        return append((float) d);
    }

    public StringBuffer insert(int offset, char c) {
        insertChar(offset, c);
        return this;
    }

    public StringBuffer deleteCharAt(int index) {
        deleteChar(index);
        return this;
    }

    public StringBuffer reverse() {
        reverseChars();
        return this;
    }
}
