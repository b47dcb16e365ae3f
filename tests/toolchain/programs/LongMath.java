/** 64-bit arithmetic as a JVM computes it: every operation, overflow, division by zero and shifts. */
public class LongMath {
    static long mix(long a, long b) {
        return a * 31 + (b ^ (a >>> 7));
    }

    // The brick has 16 KB and no garbage collector: one buffer is reused
    // for every line, and the results of each value are folded into few.
    static final StringBuffer line = new StringBuffer(120);

    static void show() {
        System.out.println(line);
        line.setLength(0);
    }

    static long fold(long h, long x) {
        return h * 1000003L ^ x;
    }

    public static void main(String[] args) {
        long[] values = {0L, 1L, -1L, 7L, -7L, 1000000007L, -123456789012L, 4294967296L, 4294967295L,
                         Long.MAX_VALUE, Long.MIN_VALUE, 0x123456789ABCDEFL};
        int[] shifts = {0, 1, 31, 32, 33, 63, 64, 65, -1};
        for (int i = 0; i < values.length; i++) {
            long a = values[i];
            long b = values[(i * 5 + 3) % values.length];
            line.append(a).append(' ').append(b).append(": ").append(a + b).append(' ').append(a - b).append(' ')
                .append(a * b).append(' ').append(-a);
            if (b != 0) {
                line.append(" div ").append(a / b).append(" rem ").append(a % b);
            }
            show();
            long h = fold(fold(fold(0, a & b), a | b), a ^ b);
            h = fold(h, (a < b ? 1 : 0) + (a == b ? 2 : 0) + (a >= b ? 4 : 0) + (a > b ? 8 : 0) + (a <= b ? 16 : 0));
            for (int k = 0; k < shifts.length; k++) {
                h = fold(fold(fold(h, a << shifts[k]), a >> shifts[k]), a >>> shifts[k]);
            }
            int narrow = (int) a;
            long widened = narrow;
            line.append("bits ").append(h).append(" int ").append(narrow).append(" back ").append(widened)
                .append(" through float ").append((long) (float) a).append(" from float ").append((long) (float) narrow);
            show();
        }
        long minusOne = values[2];
        line.append(Long.MIN_VALUE / minusOne).append(' ').append(Long.MIN_VALUE % minusOne);
        show();
        try {
            long zero = values[0];
            System.out.println(values[3] / zero);
        } catch (ArithmeticException e) {
            System.out.println("caught long division by zero");
        }
        try {
            long zero = values[0];
            System.out.println(values[3] % zero);
        } catch (ArithmeticException e) {
            System.out.println("caught long remainder by zero");
        }
        long h = 17;
        for (int i = 0; i < 100; i++) {
            h = mix(h, i);
        }
        System.out.println("mixed " + h + " hex " + Long.toHexString(h) + " bin " + Long.toBinaryString(-5L));
        System.out.println(Long.parseLong("-9223372036854775808") + " " + Long.parseLong("9223372036854775807") + " "
                           + Long.parseLong("+42") + " " + Long.toString(-255L, 16) + " " + Long.valueOf("123").longValue());
        try {
            Long.parseLong("9223372036854775808");
        } catch (NumberFormatException e) {
            System.out.println("caught overflow in parseLong");
        }
        StringBuffer sb = new StringBuffer();
        sb.append(-42L).append(' ').append(Long.MIN_VALUE).append(' ').append(12345678901L);
        System.out.println(sb.toString());
        System.out.println(Math.abs(-5000000000L) + " " + Math.max(-3L, 4000000000L) + " " + Math.min(-3L, 4000000000L)
                           + " " + Math.abs(Long.MIN_VALUE));
        System.out.println(new Long(5000000000L).equals(new Long(5000000000L)) + " " + new Long(5000000000L).hashCode()
                           + " " + Long.compare(1L, 2L) + " " + Long.signum(-9L));
        long start = System.currentTimeMillis();
        int spins = 0;
        while (System.currentTimeMillis() - start < 20) {
            spins++;
        }
        System.out.println("waited " + (spins > 0));
        System.out.println("long arithmetic done");
    }
}
