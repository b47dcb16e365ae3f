import josx.platform.rcx.LCD;
import josx.platform.rcx.Serial;

/** Sends the numbers 1 to 5 over infrared, one every 300 ms, showing each. */
public class IrSender {
    public static void main(String[] args) throws InterruptedException {
        byte[] packet = new byte[1];
        Thread.sleep(300);
        for (int i = 1; i <= 5; i++) {
            packet[0] = (byte) i;
            Serial.sendPacket(packet, 0, 1);
            LCD.showNumber(i);
            Thread.sleep(300);
        }
        System.out.println("sent 5 numbers");
    }
}
