package java.lang;

/** An uncaught instance ends its thread quietly. */
public class ThreadDeath extends Error {
    public ThreadDeath() {
    }
}
