package josx.platform.rcx;

/** The daemon thread that waits on the poller and calls sensor listeners. */
final class SensorListenerThread extends Thread {
    private static final Object LOCK = new Object();
    private static SensorListenerThread instance;

    private final Poller poller = new Poller();
    private int mask;

    private SensorListenerThread() {
        setDaemon(true);
    }

    // A block on LOCK: the brick takes no monitor for synchronized static methods.
    static void watch(Sensor sensor) {
        synchronized (LOCK) {
            if (instance == null) {
                instance = new SensorListenerThread();
                instance.mask = 1 << sensor.getId();
                instance.start();
            } else {
                instance.mask |= 1 << sensor.getId();
            }
        }
    }

    public void run() {
        for (;;) {
            int changed;
            try {
                changed = poller.poll(mask, 0);
            } catch (InterruptedException e) {
                return;
            }
            for (int i = 0; i < 3; i++) {
                if ((changed & (1 << i)) != 0) {
                    Sensor.SENSORS[i].callListeners();
                }
            }
        }
    }
}
