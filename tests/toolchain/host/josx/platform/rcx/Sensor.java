package josx.platform.rcx;

public class Sensor implements SensorConstants {
    public static final Sensor S1 = new Sensor(0);
    public static final Sensor S2 = new Sensor(1);
    public static final Sensor S3 = new Sensor(2);

    private final int id;

    private Sensor(int id) {
        this.id = id;
    }

    public int readValue() {
        return Rom.readSensor(id, 1);
    }

    public int readRawValue() {
        return Rom.readSensor(id, 0);
    }

    public boolean readBooleanValue() {
        return Rom.readSensor(id, 2) == 1;
    }

    public void setTypeAndMode(int aType, int aMode) {
        Rom.setSensor(id, aType, 1);
        Rom.setSensor(id, aMode, 0);
    }

    public void activate() {
        Rom.log("Set Sensor " + id + " Active");
    }

    public void passivate() {
        Rom.log("Set Sensor " + id + " Passive");
    }
}
