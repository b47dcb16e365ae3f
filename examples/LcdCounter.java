import josx.platform.rcx.LCD;

/** Counts from 0 to 20 on the display, five numbers a second. */
public class LcdCounter {
    public static void main(String[] args) throws InterruptedException {
        for (int i = 0; i <= 20; i++) {
            LCD.showNumber(i);
            Thread.sleep(200);
        }
        System.out.println("Counted to 20");
    }
}
