import josx.platform.rcx.Motor;
import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorConstants;

/**
 * Drives two legs of 64 rotation counts (four turns of the counted wheel),
 * rebasing the count before each, and stops after each.
 */
public class RotationLegs {
    public static void main(String[] args) throws InterruptedException {
        Sensor counter = Sensor.S2;
        counter.setTypeAndMode(SensorConstants.SENSOR_TYPE_ROT, SensorConstants.SENSOR_MODE_ANGLE);
        counter.activate();
        Thread.sleep(1000);  // the robot lands first
        for (int leg = 1; leg <= 2; leg++) {
            counter.setPreviousValue(0);
            System.out.println("leg " + leg + " start");
            Motor.A.forward();
            Motor.C.forward();
            while (counter.readValue() < 64) {
                Thread.sleep(5);
            }
            Motor.A.stop();
            Motor.C.stop();
            System.out.println("leg " + leg + " done at " + counter.readValue());
            Thread.sleep(1500);
        }
    }
}
