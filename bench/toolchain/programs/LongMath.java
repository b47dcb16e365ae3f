/** 64-bit arithmetic in a loop: a linear congruential generator, shifts, division and compares. */
public class LongMath {
    public static void main(String[] args) {
        long start = System.currentTimeMillis();
        long seed = 0x5DEECE66DL;
        long sum = 0;
        int odd = 0;
        for (int i = 0; i < 2000000; i++) {
            seed = (seed * 0x5DEECE66DL + 0xBL) & ((1L << 48) - 1);
            long bits = seed >>> 16;
            sum += bits / 7 - (bits % 1000);
            if (bits > sum) {
                odd++;
            }
        }
        long elapsed = System.currentTimeMillis() - start;
        System.out.println("result " + sum + " " + odd);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
