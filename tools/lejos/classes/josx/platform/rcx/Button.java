package josx.platform.rcx;

/**
 * The RCX's buttons. In the simulator they are pressed by clicking them in
 * the robot's RCX picture. A press is kept for the program until it reads the
 * buttons, so that a short click is not missed between two reads.
 */
public class Button {
    public static final Button RUN = new Button(0x01);
    public static final Button VIEW = new Button(0x02);
    public static final Button PRGM = new Button(0x04);
    public static final Button[] BUTTONS = {RUN, VIEW, PRGM};

    private static final short[] STATE = new short[1];

    private final int id;

    private Button(int id) {
        this.id = id;
    }

    public final int getId() {
        return id;
    }

    public final boolean isPressed() {
        return (readButtons() & id) != 0;
    }

    /** Waits until this button is pressed and then released again. */
    public final void waitForPressAndRelease() throws InterruptedException {
        while (!isPressed()) {
            Thread.sleep(10);
        }
        while (isPressed()) {
            Thread.sleep(10);
        }
    }

    /** Bit mask of the pressed buttons: 0x01 run, 0x02 view, 0x04 prgm. */
    public static int readButtons() {
        synchronized (STATE) {
            STATE[0] = 0;
            ROM.call((short) 0x1FB6, (short) 0x3000, (short) ROM.getDataAddress(STATE));
            return STATE[0];
        }
    }

    /** True when the On-Off key is held or was pressed since the last look. */
    public static boolean isOnOffPressed() {
        synchronized (STATE) {
            STATE[0] = 0;
            ROM.call((short) 0x29F2, (short) 0x4000, (short) ROM.getDataAddress(STATE));
            return STATE[0] != 0;
        }
    }
}
