package java.io;

import josx.util.Assertion;

/**
 * Prints into the robot's log. The log takes whole lines, so print() collects
 * text until println() hands the line over.
 */
public class PrintStream {
    private StringBuilder pending;

    public PrintStream() {
    }

    public void print(String text) {
        if (pending == null) {
            pending = new StringBuilder();
        }
        pending.append(text);
    }

    public void print(Object object) {
        print(String.valueOf(object));
    }

    public void print(int i) {
        print(String.valueOf(i));
    }

    public void print(char c) {
        print(String.valueOf(c));
    }

    public void print(boolean b) {
        print(String.valueOf(b));
    }

    public void print(float f) {
        print(String.valueOf(f));
    }

    public void print(double d) {
        print(String.valueOf(d));
    }

    public void print(long l) {
        print(String.valueOf(l));
    }

    public void println() {
        println("");
    }

    public void println(String text) {
        if (text == null) {
            text = "null";
        }
        if (pending != null && pending.length() > 0) {
            pending.append(text);
            text = pending.toString();
            pending.setLength(0);
        }
        log(text);
    }

    public void println(Object object) {
        println(String.valueOf(object));
    }

    public void println(int i) {
        println(String.valueOf(i));
    }

    public void println(char c) {
        println(String.valueOf(c));
    }

    public void println(boolean b) {
        println(String.valueOf(b));
    }

    public void println(float f) {
        println(String.valueOf(f));
    }

    public void println(double d) {
        println(String.valueOf(d));
    }

    public void println(long l) {
        println(String.valueOf(l));
    }

    public void flush() {
    }

    /** A failed assertion logs its message; that is the brick's only text output. */
    private static void log(String line) {
        try {
            Assertion.test(line, false);
        } catch (AssertionError expected) {
            // the line is in the log
        }
    }
}
