package java.lang.invoke;

/** Exists so that javac can compile lambdas; the linker rejects them. */
public final class MethodHandles {
    private MethodHandles() {
    }

    public static final class Lookup {
        private Lookup() {
        }
    }
}
