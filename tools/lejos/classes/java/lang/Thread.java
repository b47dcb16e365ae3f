package java.lang;

/**
 * A thread of the program. The virtual machine keeps its own thread record in
 * the first bytes of every instance, so this class declares only what follows it.
 */
public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private Runnable target;
    private String name;

    public Thread() {
        this(null, null);
    }

    public Thread(Runnable target) {
        this(target, null);
    }

    public Thread(String name) {
        this(null, name);
    }

    public Thread(Runnable target, String name) {
        this.target = target;
        this.name = name;
        Thread parent = currentThread();
        if (parent != null) {
            setPriority(parent.getPriority());
            setDaemon(parent.isDaemon());
        } else {
            setPriority(NORM_PRIORITY);
        }
    }

    public void run() {
        if (target != null) {
            target.run();
        }
    }

    public String getName() {
        return name;
    }

    public void setName(String name) {
        this.name = name;
    }

    public native void start();

    public static native void yield();

    public static native void sleep(long millis) throws InterruptedException;

    public static native Thread currentThread();

    public final native int getPriority();

    public final native void setPriority(int priority);

    public native void interrupt();

    public static native boolean interrupted();

    public native boolean isInterrupted();

    public final native void setDaemon(boolean on);

    public final native boolean isDaemon();

    /** Waits until this thread has ended; at once when it never started. */
    public final native void join() throws InterruptedException;

    /** Waits at most millis ms (0 waits for good) until this thread has ended. */
    public final native void join(long millis) throws InterruptedException;

    public final native boolean isAlive();

    public String toString() {
        return name != null ? "Thread[" + name + "]" : "Thread";
    }
}
