import josx.platform.rcx.LCD;
import josx.platform.rcx.Motor;
import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorConstants;
import josx.platform.rcx.Sound;

/** The robot API: motors, display, sensors and sound. */
public class Robot {
    public static void main(String[] args) throws InterruptedException {
        Motor.A.forward();
        Motor.C.backward();
        Motor.A.setPower(5);
        System.out.println("A power " + Motor.A.getPower() + " moving " + Motor.A.isMoving());
        Motor.A.stop();
        Motor.C.flt();
        Motor.B.reverseDirection();
        System.out.println("C floating " + Motor.C.isFloating() + " B moving " + Motor.B.isMoving());

        LCD.showNumber(42);
        LCD.showProgramNumber(3);

        Sensor.S1.setTypeAndMode(SensorConstants.SENSOR_TYPE_TOUCH, SensorConstants.SENSOR_MODE_BOOL);
        Sensor.S1.activate();
        boolean pressed = Sensor.S1.readBooleanValue();
        int light = Sensor.S2.readValue();
        int raw = Sensor.S3.readRawValue();
        System.out.println("pressed " + pressed + " light " + light + " raw " + raw);
        Sensor.S1.passivate();

        Sound.beep();
        Sound.playTone(440, 50);
        Thread.sleep(20);
        Motor.A.forward();
        System.out.println("done");
    }
}
