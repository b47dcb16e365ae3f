import josx.platform.rcx.Motor;
import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorConstants;

/**
 * Drives forward on motors A and C; when the touch sensor on input 1 is
 * pressed, backs off, turns a little and drives on.
 */
public class BumperCar {
    public static void main(String[] args) throws InterruptedException {
        Sensor bumper = Sensor.S1;
        bumper.setTypeAndMode(SensorConstants.SENSOR_TYPE_TOUCH, SensorConstants.SENSOR_MODE_BOOL);
        bumper.activate();
        Motor.A.setPower(7);
        Motor.C.setPower(7);
        forward();
        for (;;) {
            if (bumper.readBooleanValue()) {
                System.out.println("Bump!");
                Motor.A.backward();
                Motor.C.backward();
                Thread.sleep(500);
                Motor.A.forward();
                Thread.sleep(300);
                forward();
            }
            Thread.sleep(50);
        }
    }

    private static void forward() {
        Motor.A.forward();
        Motor.C.forward();
    }
}
