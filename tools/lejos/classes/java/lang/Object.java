package java.lang;

/** Root of every class. Monitors are kept by the virtual machine itself. */
public class Object {
    public Object() {
    }

    public boolean equals(Object other) {
        return this == other;
    }

    public int hashCode() {
        return Native.objectToInt(this);
    }

    public String toString() {
        return "Object@" + Integer.toHexString(hashCode());
    }

    /** Classes have no run-time objects on the brick. */
    public final Class<?> getClass() {
        return null;
    }

    public final native void notify();

    public final native void notifyAll();

    public final native void wait() throws InterruptedException;

    public final native void wait(long timeout) throws InterruptedException;
}
