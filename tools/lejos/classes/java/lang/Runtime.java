package java.lang;

public final class Runtime {
    private static Runtime instance;

    private Runtime() {
    }

    public static Runtime getRuntime() {
        if (instance == null) {
            instance = new Runtime();
        }
        return instance;
    }

    /** Free heap memory in bytes. */
    public native long freeMemory();

    /** Size of the heap in bytes. */
    public native long totalMemory();

    public void exit(int status) {
        System.exit(status);
    }

    public void gc() {
    }
}
