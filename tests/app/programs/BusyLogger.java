import josx.platform.rcx.LCD;
import josx.platform.rcx.Sensor;

/** Reads a sensor, prints and shows the reading on every pass, without ever sleeping. */
public class BusyLogger {
    public static void main(String[] args) {
        for (int pass = 0;; pass++) {
            int reading = Sensor.S1.readValue();
            LCD.showNumber(reading);
            System.out.println("pass " + pass + " reading " + reading);
        }
    }
}
