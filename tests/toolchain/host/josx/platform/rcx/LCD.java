package josx.platform.rcx;

public class LCD {
    private LCD() {
    }

    public static void showNumber(int aValue) {
        Rom.log("Set LCD Number (unsigned) " + aValue);
        refresh();
    }

    public static void showProgramNumber(int aValue) {
        Rom.log("Set LCD Program-Number=" + aValue);
        refresh();
    }

    public static void refresh() {
        Rom.log("Refresh LCD Display");
    }
}
