/**
 * A producer and a consumer thread hand numbers over through a one-place
 * mailbox guarded by its monitor, with wait and notify.
 */
public class ThreadDemo {
    static class Mailbox {
        private int value;
        private boolean full;

        synchronized void put(int v) throws InterruptedException {
            while (full) {
                wait();
            }
            value = v;
            full = true;
            notifyAll();
        }

        synchronized int take() throws InterruptedException {
            while (!full) {
                wait();
            }
            full = false;
            notifyAll();
            return value;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        final Mailbox box = new Mailbox();
        Thread producer = new Thread() {
            public void run() {
                try {
                    for (int i = 1; i <= 5; i++) {
                        box.put(i * i);
                        Thread.sleep(20);
                    }
                    box.put(-1);
                } catch (InterruptedException e) {
                    System.out.println("producer interrupted");
                }
            }
        };
        producer.start();
        int sum = 0;
        for (int v = box.take(); v >= 0; v = box.take()) {
            System.out.println("took " + v);
            sum += v;
        }
        System.out.println("sum " + sum);
    }
}
