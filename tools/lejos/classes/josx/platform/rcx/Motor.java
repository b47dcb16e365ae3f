package josx.platform.rcx;

/** One of the RCX's three outputs. Power is 0..7. */
public class Motor {
    public static final Motor A = new Motor('A');
    public static final Motor B = new Motor('B');
    public static final Motor C = new Motor('C');

    public static final int FORWARD = 1;
    public static final int BACKWARD = 2;
    public static final int STOP = 3;
    public static final int FLOAT = 4;

    private static final short MOTOR_CONTROL = 0x1A4E;

    private final char id;
    private int mode = FLOAT;
    private int power = 3;

    private Motor(char id) {
        this.id = id;
    }

    public char getId() {
        return id;
    }

    public int getMode() {
        return mode;
    }

    public int getPower() {
        return power;
    }

    /** Sets the power; a running motor takes it at once. */
    public void setPower(int aPower) {
        power = aPower < 0 ? 0 : (aPower > 7 ? 7 : aPower);
        if (isMoving()) {
            controlMotor(id, mode, power);
        }
    }

    public void forward() {
        setMode(FORWARD);
    }

    public void backward() {
        setMode(BACKWARD);
    }

    public void reverseDirection() {
        if (mode == FORWARD) {
            setMode(BACKWARD);
        } else if (mode == BACKWARD) {
            setMode(FORWARD);
        }
    }

    public void stop() {
        setMode(STOP);
    }

    public void flt() {
        setMode(FLOAT);
    }

    public boolean isMoving() {
        return mode == FORWARD || mode == BACKWARD;
    }

    public boolean isForward() {
        return mode == FORWARD;
    }

    public boolean isBackward() {
        return mode == BACKWARD;
    }

    public boolean isStopped() {
        return mode == STOP;
    }

    public boolean isFloating() {
        return mode == FLOAT;
    }

    private void setMode(int aMode) {
        mode = aMode;
        controlMotor(id, mode, power);
    }

    /** aMotor 'A', 'B' or 'C'; aMode 1 forward, 2 backward, 3 stop, 4 float; aPower 0..7. */
    public static void controlMotor(char aMotor, int aMode, int aPower) {
        ROM.callMotorRom(MOTOR_CONTROL, (short) (0x2000 + aMotor - 'A'), (short) aMode, (short) aPower);
    }
}
