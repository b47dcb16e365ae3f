package java.lang;

/** Integer and floating-point helpers; doubles are computed in single precision. */
public final class Math {
    public static final double PI = 3.141592653589793;
    public static final double E = 2.718281828459045;

    private static java.util.Random random;

    private Math() {
    }

    public static int abs(int a) {
        return a < 0 ? -a : a;
    }

    public static long abs(long a) {
        return a < 0 ? -a : a;
    }

    public static long max(long a, long b) {
        return a >= b ? a : b;
    }

    public static long min(long a, long b) {
        return a <= b ? a : b;
    }

    public static float abs(float a) {
        return a <= 0.0f ? 0.0f - a : a;
    }

    public static double abs(double a) {
        return a <= 0.0 ? 0.0 - a : a;
    }

    public static int max(int a, int b) {
        return a >= b ? a : b;
    }

    public static int min(int a, int b) {
        return a <= b ? a : b;
    }

    public static float max(float a, float b) {
        return a >= b ? a : b;
    }

    public static float min(float a, float b) {
        return a <= b ? a : b;
    }

    public static double max(double a, double b) {
        return a >= b ? a : b;
    }

    public static double min(double a, double b) {
        return a <= b ? a : b;
    }

    public static int round(float a) {
        return (int) floor(a + 0.5f);
    }

    public static long round(double a) {
        return (long) floor(a + 0.5);
    }

    public static double floor(double a) {
        if (a != a || a >= 2147483647.0 || a <= -2147483648.0) {
            return a;
        }
        int whole = (int) a;
        return whole > a ? whole - 1 : whole;
    }

    public static double ceil(double a) {
        double down = floor(a);
        return down < a ? down + 1.0 : down;
    }

    public static double sqrt(double a) {
        if (a != a || a < 0.0) {
            return 0.0 / 0.0;
        }
        if (a == 0.0 || a == 1.0 / 0.0) {
            return a;
        }
        float x = (float) a;
        float root = x > 1.0f ? x : 1.0f;
        for (int i = 0; i < 100; i++) {
            float next = 0.5f * (root + x / root);
            if (next >= root) {
                break;
            }
            root = next;
        }
        return root;
    }

    public static double sin(double a) {
        float x = reduce((float) a);
        float term = x;
        float sum = x;
        float square = x * x;
        for (int n = 1; n < 10; n++) {
            term = -term * square / ((2 * n) * (2 * n + 1));
            sum += term;
        }
        return sum;
    }

    public static double cos(double a) {
        return sin(a + PI / 2);
    }

    public static double tan(double a) {
        return sin(a) / cos(a);
    }

    /** Brings an angle into -pi..pi, where the series converges quickly. */
    private static float reduce(float x) {
        float twoPi = (float) (2 * PI);
        if (x > PI || x < -PI) {
            int turns = (int) (x / twoPi);
            x -= turns * twoPi;
            if (x > PI) {
                x -= twoPi;
            } else if (x < -PI) {
                x += twoPi;
            }
        }
        return x;
    }

    public static double atan(double a) {
        float x = (float) a;
        boolean invert = x > 1.0f || x < -1.0f;
        if (invert) {
            x = 1.0f / x;
        }
        // atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))) keeps the series argument small.
        float half = x / (1.0f + (float) sqrt(1.0f + x * x));
        float square = half * half;
        float term = half;
        float sum = half;
        for (int n = 1; n < 12; n++) {
            term = -term * square;
            sum += term / (2 * n + 1);
        }
        float result = 2.0f * sum;
        if (invert) {
            result = (x > 0.0f ? (float) (PI / 2) : (float) (-PI / 2)) - result;
        }
        return result;
    }

    public static double atan2(double y, double x) {
        if (x > 0.0) {
            return atan(y / x);
        }
        if (x < 0.0) {
            return y >= 0.0 ? atan(y / x) + PI : atan(y / x) - PI;
        }
        return y > 0.0 ? PI / 2 : (y < 0.0 ? -PI / 2 : 0.0);
    }

    public static double toRadians(double degrees) {
        return degrees * (PI / 180.0);
    }

    public static double toDegrees(double radians) {
        return radians * (180.0 / PI);
    }

    public static double random() {
        if (random == null) {
            random = new java.util.Random();
        }
        return random.nextFloat();
    }
}
