/** Thread.join waits for the thread's end, join(ms) at most ms, and an interrupt ends a join. */
public class Joins {
    static int sum;

    static class Summer extends Thread {
        public void run() {
            for (int i = 1; i <= 1000; i++) {
                sum += i;
                if (i % 100 == 0) {
                    Thread.yield();
                }
            }
        }
    }

    static class Sleeper extends Thread {
        public void run() {
            try {
                Thread.sleep(400);
            } catch (InterruptedException e) {
                System.out.println("sleeper interrupted");
            }
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Summer worker = new Summer();
        System.out.println("alive before start " + worker.isAlive());
        worker.join();  // never started: returns at once
        worker.start();
        System.out.println("alive after start " + worker.isAlive());
        worker.join();
        System.out.println("sum " + sum + " alive " + worker.isAlive());
        worker.join();  // ended: returns at once

        Sleeper sleeper = new Sleeper();
        sleeper.start();
        long start = System.currentTimeMillis();
        sleeper.join(50);
        long waited = System.currentTimeMillis() - start;
        System.out.println("timed join returned while alive " + sleeper.isAlive() + " early " + (waited < 350));
        sleeper.join();
        System.out.println("sleeper ended " + !sleeper.isAlive());

        final Thread main = Thread.currentThread();
        Sleeper longSleeper = new Sleeper();
        longSleeper.setDaemon(true);
        longSleeper.start();
        Thread interrupter = new Thread() {
            public void run() {
                try {
                    Thread.sleep(50);
                } catch (InterruptedException e) {
                    return;
                }
                main.interrupt();
            }
        };
        interrupter.start();
        try {
            longSleeper.join();
            System.out.println("join was not interrupted");
        } catch (InterruptedException e) {
            System.out.println("join interrupted, sleeper alive " + longSleeper.isAlive());
        }
        interrupter.join();
        longSleeper.interrupt();
        longSleeper.join();
        System.out.println("joins done");
    }
}
