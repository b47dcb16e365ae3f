/** Method calls: naive Fibonacci. */
public class Recursion {
    static int fib(int n) {
        return n < 2 ? n : fib(n - 1) + fib(n - 2);
    }

    public static void main(String[] args) {
        int start = (int) System.currentTimeMillis();
        int result = 0;
        for (int i = 0; i < 10; i++) {
            result += fib(22);
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + result);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
