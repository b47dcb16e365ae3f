/** The sieve of Eratosthenes over an array, many times. */
public class Sieve {
    public static void main(String[] args) {
        int start = (int) System.currentTimeMillis();
        boolean[] composite = new boolean[500];
        int primes = 0;
        for (int round = 0; round < 2000; round++) {
            for (int i = 0; i < composite.length; i++) {
                composite[i] = false;
            }
            primes = 0;
            for (int i = 2; i < composite.length; i++) {
                if (!composite[i]) {
                    primes++;
                    for (int j = i + i; j < composite.length; j += i) {
                        composite[j] = true;
                    }
                }
            }
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + primes);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
