package java.lang.invoke;

/** Exists so that javac can compile lambdas; the linker rejects them. */
public abstract class MethodHandle {
}
