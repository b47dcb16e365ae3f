/**
 * Keeps its engine busy for good: a loop that never waits.
 */
public class BusyLoop {
    static int count;

    public static void main(String[] args) {
        while (true) {
            count++;
        }
    }
}
