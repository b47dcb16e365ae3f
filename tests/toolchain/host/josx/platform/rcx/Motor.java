package josx.platform.rcx;

public class Motor {
    public static final Motor A = new Motor(0);
    public static final Motor B = new Motor(1);
    public static final Motor C = new Motor(2);

    private final int index;
    private int mode = 4;
    private int power = 3;

    private Motor(int index) {
        this.index = index;
    }

    public int getPower() {
        return power;
    }

    public void setPower(int aPower) {
        power = Math.max(0, Math.min(7, aPower));
        if (isMoving()) {
            Rom.motor(index, mode);
        }
    }

    private void setMode(int aMode) {
        mode = aMode;
        Rom.motor(index, mode);
    }

    public void forward() {
        setMode(1);
    }

    public void backward() {
        setMode(2);
    }

    public void reverseDirection() {
        if (mode == 1 || mode == 2) {
            setMode(3 - mode);
        }
    }

    public void stop() {
        setMode(3);
    }

    public void flt() {
        setMode(4);
    }

    public boolean isMoving() {
        return mode == 1 || mode == 2;
    }

    public boolean isFloating() {
        return mode == 4;
    }
}
