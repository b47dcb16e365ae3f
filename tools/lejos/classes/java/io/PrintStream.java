package java.io;

import josx.util.Assertion;

/**
 * Prints into the robot's log. The log takes whole lines, so print() collects
 * text until println() hands the line over.
 *
 * The brick has no garbage collector: printing a string constant, a number,
 * a character or a boolean makes no new object, so a program may print its
 * status in a loop for as long as it likes. The line is collected in one
 * character buffer that grows only when a line is longer than any before.
 */
public class PrintStream {
    private char[] line;
    private int length;

    public PrintStream() {
    }

    public void print(String text) {
        if (text == null) {
            text = "null";
        }
        int n = text.length();
        reserve(n);
        text.getChars(0, n, line, length);
        length += n;
    }

    public void print(Object object) {
        print(String.valueOf(object));
    }

    public void print(int i) {
        if (i == Integer.MIN_VALUE) {
            print("-2147483648");
            return;
        }
        if (i < 0) {
            print('-');
            i = -i;
        }
        int digits = 1;
        for (int rest = i / 10; rest != 0; rest /= 10) {
            digits++;
        }
        reserve(digits);
        for (int at = length + digits - 1; at >= length; at--) {
            line[at] = (char) ('0' + i % 10);
            i /= 10;
        }
        length += digits;
    }

    public void print(char c) {
        reserve(1);
        line[length++] = c;
    }

    public void print(boolean b) {
        print(b ? "true" : "false");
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
        endLine();
    }

    public void println(String text) {
        if (length == 0) {
            // The string itself is the line: nothing to copy.
            log(text == null ? "null" : text);
            return;
        }
        print(text);
        endLine();
    }

    public void println(Object object) {
        println(String.valueOf(object));
    }

    public void println(int i) {
        print(i);
        endLine();
    }

    public void println(char c) {
        print(c);
        endLine();
    }

    public void println(boolean b) {
        println(b ? "true" : "false");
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

    /** Room for n more characters in the line. */
    private void reserve(int n) {
        if (line == null) {
            line = new char[n > 32 ? n : 32];
        } else if (length + n > line.length) {
            int grown = line.length * 2;
            char[] larger = new char[grown > length + n ? grown : length + n];
            for (int i = 0; i < length; i++) {
                larger[i] = line[i];
            }
            line = larger;
        }
    }

    /** Hands the collected line to the log and starts a new one. */
    private void endLine() {
        if (length == 0) {
            log("");
            return;
        }
        logLine(line, length);
        length = 0;
    }

    /** A failed assertion logs its message; that is the brick's only text output. */
    private static void log(String line) {
        try {
            Assertion.test(line, false);
        } catch (AssertionError expected) {
            // the line is in the log
        }
    }

    /** Logs the first count characters of chars as one line. */
    private static native void logLine(char[] chars, int count);
}
