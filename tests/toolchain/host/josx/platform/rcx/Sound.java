package josx.platform.rcx;

public class Sound {
    private Sound() {
    }

    public static void beep() {
        Rom.log("Play system sound queued sound 0");
    }

    public static void playTone(int aFrequency, int aDuration) {
        Rom.log("Play sound or set data pointertone freq 0x" + Integer.toHexString(aFrequency) + ", duration 0x"
                + Integer.toHexString(aDuration));
    }
}
