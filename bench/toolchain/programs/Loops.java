/** Nested integer loops: the interpreter's inner loop. */
public class Loops {
    public static void main(String[] args) {
        int start = (int) System.currentTimeMillis();
        int sum = 0;
        for (int i = 0; i < 4000; i++) {
            for (int j = 0; j < 1000; j++) {
                sum += i ^ j;
            }
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + sum);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
