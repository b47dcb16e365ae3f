package java.lang;

/** A growable character buffer; also what the compiler uses for "a" + b. */
public final class StringBuilder extends AbstractStringBuilder {
    public StringBuilder() {
        super(16);
    }

    public StringBuilder(int capacity) {
        super(capacity);
    }

    public StringBuilder(String text) {
        super(text.length() + 16);
        appendString(text);
    }

    public StringBuilder append(Object object) {
        appendString(String.valueOf(object));
        return this;
    }

    public StringBuilder append(String text) {
        appendString(text);
        return this;
    }

    public StringBuilder append(StringBuilder other) {
        appendBuffer(other);
        return this;
    }

    public StringBuilder append(char[] text) {
        appendChars(text, text.length);
        return this;
    }

    public StringBuilder append(char c) {
        appendChar(c);
        return this;
    }

    public StringBuilder append(boolean b) {
        appendString(b ? "true" : "false");
        return this;
    }

    public StringBuilder append(int i) {
        appendInt(i);
        return this;
    }

    public StringBuilder append(long l) {
        appendLong(l);
        return this;
    }

    public StringBuilder append(float f) {
        Float.appendTo(this, f);
        return this;
    }

    public StringBuilder append(double d) {
        return append((float) d);
    }

    public StringBuilder insert(int offset, char c) {
        insertChar(offset, c);
        return this;
    }

    public StringBuilder deleteCharAt(int index) {
        deleteChar(index);
        return this;
    }

    public StringBuilder reverse() {
        reverseChars();
        return this;
    }
}
