import josx.platform.rcx.Motor;
import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorConstants;

/**
 * Drives into what lies ahead until the right bumper is pressed and backs
 * off again, three times, while the brick counts the bumper's presses in
 * pulse mode.
 */
public class PressCounter {
    public static void main(String[] args) throws InterruptedException {
        Sensor right = Sensor.S1;
        right.setTypeAndMode(SensorConstants.SENSOR_TYPE_TOUCH, SensorConstants.SENSOR_MODE_PULSE);
        Motor.A.setPower(7);
        Motor.C.setPower(7);
        Thread.sleep(1000);  // the robot lands first
        for (int bump = 1; bump <= 3; bump++) {
            Motor.A.forward();
            Motor.C.forward();
            while (!right.readBooleanValue()) {
                Thread.sleep(10);
            }
            System.out.println("bump " + bump);
            Motor.A.backward();
            Motor.C.backward();
            Thread.sleep(1500);
        }
        Motor.A.stop();
        Motor.C.stop();
        Thread.sleep(500);
        System.out.println("pulses " + right.readValue());
    }
}
