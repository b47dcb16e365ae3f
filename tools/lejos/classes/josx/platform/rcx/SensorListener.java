package josx.platform.rcx;

public interface SensorListener {
    /** Called on the listener thread when the sensor's value changed. */
    void stateChanged(Sensor aSource, int aOldValue, int aNewValue);
}
