package josx.util;

public interface TimerListener {
    void timedOut();
}
