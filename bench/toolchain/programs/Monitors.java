/** Two threads handing a token back and forth through one monitor. */
public class Monitors {
    static final Object lock = new Object();
    static int turn;
    static final int ROUNDS = 50000;

    static class Player extends Thread {
        private final int me;

        Player(int me) {
            this.me = me;
        }

        public void run() {
            try {
                for (int i = 0; i < ROUNDS; i++) {
                    synchronized (lock) {
                        while (turn != me) {
                            lock.wait();
                        }
                        turn = 1 - me;
                        lock.notifyAll();
                    }
                }
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    public static void main(String[] args) throws InterruptedException {
        int start = (int) System.currentTimeMillis();
        Player other = new Player(1);
        other.start();
        new Player(0).run();
        synchronized (lock) {
            while (turn != 0) {
                lock.wait();
            }
        }
        int elapsed = (int) System.currentTimeMillis() - start;
        System.out.println("result " + turn);
        System.out.println("elapsed " + elapsed + " ms");
    }
}
