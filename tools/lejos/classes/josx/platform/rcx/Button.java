package josx.platform.rcx;

/** The RCX's buttons. The simulated brick's buttons are never pressed. */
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

    /** Bit mask of the pressed buttons: 0x01 run, 0x02 view, 0x04 prgm. */
    public static int readButtons() {
        synchronized (STATE) {
            STATE[0] = 0;
            ROM.call((short) 0x1FB6, (short) 0x3000, (short) ROM.getDataAddress(STATE));
            return STATE[0];
        }
    }
}
