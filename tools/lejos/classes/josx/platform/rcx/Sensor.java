package josx.platform.rcx;

/** One of the RCX's three inputs. */
public class Sensor implements SensorConstants {
    public static final Sensor S1 = new Sensor(0);
    public static final Sensor S2 = new Sensor(1);
    public static final Sensor S3 = new Sensor(2);
    public static final Sensor[] SENSORS = {S1, S2, S3};

    private static final int MAX_LISTENERS = 4;

    private final int id;
    private int previousValue;
    private SensorListener[] listeners;
    private int listenerCount;

    private Sensor(int id) {
        this.id = id;
    }

    /** 0, 1 or 2 for S1, S2, S3. */
    public final int getId() {
        return id;
    }

    public final int readValue() {
        return readSensorValue(id, CANONICAL_VALUE);
    }

    public final int readRawValue() {
        return readSensorValue(id, RAW_VALUE);
    }

    public final boolean readBooleanValue() {
        return readSensorValue(id, BOOLEAN_VALUE) == 1;
    }

    public final void setTypeAndMode(int aType, int aMode) {
        setSensorValue(id, aType, 1);
        setSensorValue(id, aMode, 0);
    }

    /**
     * Sets the canonical value, e.g. to reset a rotation or press count; the
     * listeners' next old value is this one.
     */
    public final synchronized void setPreviousValue(int aValue) {
        setSensorValue(id, aValue, 2);
        previousValue = aValue;
    }

    public final void activate() {
        ROM.call((short) 0x1946, (short) (0x1000 + id));
    }

    public final void passivate() {
        ROM.call((short) 0x19C4, (short) (0x1000 + id));
    }

    /**
     * Adds a listener (at most four per sensor). Listeners run on one daemon
     * thread, which calls them whenever the sensor's value changes.
     */
    public synchronized void addSensorListener(SensorListener aListener) {
        if (listeners == null) {
            listeners = new SensorListener[MAX_LISTENERS];
            previousValue = readValue();
        }
        if (listenerCount < MAX_LISTENERS) {
            listeners[listenerCount++] = aListener;
        }
        SensorListenerThread.watch(this);
    }

    /** Tells this sensor's listeners about its current value. */
    void callListeners() {
        int newValue = readValue();
        int oldValue = previousValue;
        previousValue = newValue;
        for (int i = 0; i < listenerCount; i++) {
            listeners[i].stateChanged(this, oldValue, newValue);
        }
    }

    /** aRequestType 0 raw, 1 canonical, 2 boolean. */
    public static native int readSensorValue(int aSensorId, int aRequestType);

    /** aRequestType 0 mode, 1 type, 2 canonical value, 3 boolean value. */
    public static native void setSensorValue(int aSensorId, int aValue, int aRequestType);
}
