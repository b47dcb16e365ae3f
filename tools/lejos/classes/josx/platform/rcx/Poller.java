package josx.platform.rcx;

/**
 * Waits for changes of the sensors, buttons or infrared input. The virtual
 * machine sets bits of the first field and wakes the threads waiting on the
 * poller; only the poller created last is served.
 */
public class Poller {
    public static final int ALL_SENSORS = 0x07;
    public static final int ALL_BUTTONS = 0x38;
    public static final int SERIAL = 0x40;

    private short changed;

    public Poller() {
        setPoller(this);
    }

    /**
     * Waits until one of the events in aMask happens, or aMillis ms passed
     * (0 waits without limit). Returns the bits of aMask that changed.
     */
    public synchronized int poll(int aMask, int aMillis) throws InterruptedException {
        int start = (int) System.currentTimeMillis();
        while ((changed & aMask) == 0) {
            if (aMillis == 0) {
                wait();
            } else {
                int left = aMillis - ((int) System.currentTimeMillis() - start);
                if (left <= 0) {
                    break;
                }
                wait(left);
            }
        }
        int result = changed & aMask;
        changed = (short) (changed & ~aMask);
        return result;
    }

    private static native void setPoller(Poller poller);
}
