package java.lang;

/** Exists for the compiler; the brick keeps no class objects. */
public final class Class<T> {
    private Class() {
    }

    public boolean desiredAssertionStatus() {
        return false;
    }
}
