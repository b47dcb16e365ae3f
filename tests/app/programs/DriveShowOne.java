import josx.platform.rcx.LCD;
import josx.platform.rcx.Motor;

/** Drives forward on motors A and C and shows 101 on the display; logs each second. */
public class DriveShowOne {
    public static void main(String[] args) throws InterruptedException {
        Motor.A.setPower(7);
        Motor.C.setPower(7);
        Motor.A.forward();
        Motor.C.forward();
        for (int second = 1;; second++) {
            LCD.showNumber(101);
            System.out.println("program 101 second " + second);
            Thread.sleep(1000);
        }
    }
}
