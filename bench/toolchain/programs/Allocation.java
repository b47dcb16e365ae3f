/**
 * Object and array allocation. The brick has no garbage collector and a
 * 16 KB heap, so the program allocates what fits once and then keeps
 * working on the objects it made, calling virtual methods on them.
 */
public class Allocation {
    static class Node {
        int value;
        Node next;

        Node(int value, Node next) {
            this.value = value;
            this.next = next;
        }

        int sum() {
            int s = 0;
            for (Node n = this; n != null; n = n.next) {
                s += n.value;
            }
            return s;
        }
    }

    public static void main(String[] args) {
        int start = (int) System.currentTimeMillis();
        Node list = null;
        for (int i = 0; i < 400; i++) {
            list = new Node(i, list);
        }
        int[][] rows = new int[20][];
        for (int i = 0; i < rows.length; i++) {
            rows[i] = new int[16];
        }
        // Enough rounds that the time is tens of milliseconds even on the
        // host JVM's interpreter, well above the millisecond clock's grain.
        int result = 0;
        for (int round = 0; round < 20000; round++) {
            result += list.sum();
            rows[round % 20][round % 16] += round;
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + result);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
