import josx.platform.rcx.LCD;
import josx.platform.rcx.Serial;

/** Receives numbers over infrared, shows each one and adds them up. */
public class IrReceiver {
    public static void main(String[] args) throws InterruptedException {
        byte[] buffer = new byte[4];
        int received = 0;
        int sum = 0;
        for (int tries = 0; tries < 100 && received < 5; tries++) {
            if (Serial.isPacketAvailable()) {
                int n = Serial.readPacket(buffer);
                for (int i = 0; i < n; i++) {
                    System.out.println("got " + buffer[i]);
                    LCD.showNumber(buffer[i]);
                    sum += buffer[i];
                    received++;
                }
            }
            Thread.sleep(50);
        }
        System.out.println("received " + received + " numbers, sum " + sum);
    }
}
