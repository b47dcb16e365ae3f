import josx.platform.rcx.LCD;
import josx.platform.rcx.Sensor;

/**
 * Reads a sensor and shows the reading on every pass, without ever sleeping:
 * each read and each display refresh logs a line. It allocates nothing in
 * the loop (the brick has no garbage collector), so it runs until it is
 * stopped.
 */
public class BusyLogger {
    public static void main(String[] args) {
        for (;;) {
            LCD.showNumber(Sensor.S1.readValue());
        }
    }
}
