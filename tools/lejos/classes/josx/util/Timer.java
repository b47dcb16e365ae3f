package josx.util;

/** Calls its listener every delay milliseconds on a daemon thread of its own, once started. */
public class Timer {
    private final TimerListener listener;
    private int delay;
    private boolean running;
    private Thread thread;

    public Timer(int theDelay, TimerListener theListener) {
        delay = theDelay;
        listener = theListener;
    }

    public synchronized int getDelay() {
        return delay;
    }

    public synchronized void setDelay(int theDelay) {
        delay = theDelay;
    }

    public synchronized void start() {
        running = true;
        if (thread == null) {
            thread = new Thread() {
                public void run() {
                    tick();
                }
            };
            thread.setDaemon(true);
            thread.start();
        }
    }

    public synchronized void stop() {
        running = false;
    }

    // A block, not a synchronized private method: the brick takes no monitor
    // for methods called directly.
    private boolean isRunning() {
        synchronized (this) {
            return running;
        }
    }

    private void tick() {
        for (;;) {
            try {
                Thread.sleep(getDelay());
            } catch (InterruptedException e) {
                return;
            }
            if (isRunning()) {
                listener.timedOut();
            }
        }
    }
}
