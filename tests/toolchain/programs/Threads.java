/** Threads sharing a monitor, waiting, notifying and sleeping. */
public class Threads {
    static final Object lock = new Object();
    static int counter;
    static int finished;

    static class Adder extends Thread {
        private final int times;

        Adder(int times) {
            this.times = times;
        }

        public void run() {
            for (int i = 0; i < times; i++) {
                synchronized (lock) {
                    counter++;
                }
                if (i % 50 == 0) {
                    Thread.yield();
                }
            }
            synchronized (lock) {
                finished++;
                lock.notifyAll();
            }
        }
    }

    static class Flag {
        private boolean set;

        synchronized void await() throws InterruptedException {
            while (!set) {
                wait();
            }
        }

        synchronized void raise() {
            set = true;
            notify();
        }
    }

    public static void main(String[] args) throws InterruptedException {
        Adder a = new Adder(300);
        Adder b = new Adder(200);
        a.start();
        b.start();
        synchronized (lock) {
            while (finished < 2) {
                lock.wait();
            }
        }
        System.out.println("counter " + counter);

        final Flag flag = new Flag();
        Thread sleeper = new Thread(new Runnable() {
            public void run() {
                try {
                    Thread.sleep(100);
                } catch (InterruptedException e) {
                    return;
                }
                System.out.println("sleeper woke");
                flag.raise();
            }
        });
        long start = System.currentTimeMillis();
        sleeper.start();
        flag.await();
        int waited = (int) System.currentTimeMillis() - (int) start;
        System.out.println("flag raised after at least 100 ms: " + (waited >= 100));

        Thread daemon = new Thread() {
            public void run() {
                for (;;) {
                    try {
                        Thread.sleep(1000);
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
        };
        daemon.setDaemon(true);
        daemon.start();
        Thread.currentThread().setPriority(Thread.MAX_PRIORITY);
        System.out.println("priority " + Thread.currentThread().getPriority() + " daemon " + daemon.isDaemon());
        try {
            Thread.currentThread().setPriority(11);
        } catch (IllegalArgumentException e) {
            System.out.println("bad priority refused");
        }
        try {
            lock.notify();
        } catch (IllegalMonitorStateException e) {
            System.out.println("notify without the monitor refused");
        }
        System.out.println("main ends; the daemon does not keep the program alive");
    }
}
