import josx.platform.rcx.Sensor;
import josx.platform.rcx.SensorListener;
import josx.util.Timer;
import josx.util.TimerListener;

/** Waits for two changes of sensor 2 through a listener, then for three timer ticks. */
public class SensorWatch {
    static final Object done = new Object();
    static int changes;
    static int ticks;

    public static void main(String[] args) throws InterruptedException {
        Sensor.S2.addSensorListener(new SensorListener() {
            public void stateChanged(Sensor source, int oldValue, int newValue) {
                System.out.println("sensor " + source.getId() + " changed " + oldValue + " -> " + newValue);
                synchronized (done) {
                    changes++;
                    done.notifyAll();
                }
            }
        });
        System.out.println("listening");
        synchronized (done) {
            while (changes < 2) {
                done.wait();
            }
        }
        Timer timer = new Timer(50, new TimerListener() {
            public void timedOut() {
                synchronized (done) {
                    ticks++;
                    done.notifyAll();
                }
            }
        });
        timer.start();
        synchronized (done) {
            while (ticks < 3) {
                done.wait();
            }
        }
        timer.stop();
        System.out.println("timer ticked 3 times");
    }
}
