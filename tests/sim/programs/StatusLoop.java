import josx.platform.rcx.LCD;

/**
 * What a robot's program often does: print its status and show a number,
 * ten times a second, for ever. Every 6000 rounds it prints how many bytes
 * of memory went since round 10.
 */
public class StatusLoop {
    public static void main(String[] args) throws InterruptedException {
        Runtime runtime = Runtime.getRuntime();
        int freeAtRoundTen = 0;
        for (int round = 0; ; round++) {
            System.out.print("status ");
            System.out.println(round);
            System.out.println("running");
            LCD.showNumber(round % 10000);
            if (round == 10) {
                freeAtRoundTen = (int) runtime.freeMemory();
            }
            if (round > 10 && round % 6000 == 0) {
                System.out.print("memory used since round 10: ");
                System.out.println(freeAtRoundTen - (int) runtime.freeMemory());
            }
            Thread.sleep(100);
        }
    }
}
