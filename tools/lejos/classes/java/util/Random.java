package java.util;

/**
 * Pseudo-random numbers from a 32-bit xorshift generator (the brick has no
 * 64-bit arithmetic, so the sequence differs from a desktop JVM's).
 */
public class Random {
    private int state;

    public Random() {
        this((int) System.currentTimeMillis());
    }

    public Random(long seed) {
        setSeed(seed);
    }

    public void setSeed(long seed) {
        state = (int) seed ^ 0x5DEECE66;
        if (state == 0) {
            state = 0x2545F491;
        }
    }

    protected int next(int bits) {
        int x = state;
        x ^= x << 13;
        x ^= x >>> 17;
        x ^= x << 5;
        state = x;
        return x >>> (32 - bits);
    }

    public int nextInt() {
        return next(32);
    }

    /** A value in 0 .. bound - 1. */
    public int nextInt(int bound) {
        if (bound <= 0) {
            throw new IllegalArgumentException();
        }
        int r = next(31);
        int m = bound - 1;
        if ((bound & m) == 0) {
            return r & m;
        }
        int u = r;
        while (u - (r = u % bound) + m < 0) {
            u = next(31);
        }
        return r;
    }

    public boolean nextBoolean() {
        return next(1) != 0;
    }

    /** A value in 0.0 .. 1.0 (exclusive). */
    public float nextFloat() {
        return next(24) / ((float) (1 << 24));
    }

    public double nextDouble() {
        return nextFloat();
    }
}
