package josx.platform.rcx;

/**
 * The infrared port. Bytes sent by one robot reach every other robot; the
 * receiver sees them as one stream, so a packet read takes what has arrived.
 */
public class Serial {
    private static final byte[] FLAG = new byte[1];
    private static final byte[] COUNT = new byte[1];

    private Serial() {
    }

    /** Sends aLen bytes of aBuffer from aOffset. */
    public static void sendPacket(byte[] aBuffer, int aOffset, int aLen) {
        if (aOffset < 0 || aLen < 0 || aOffset > aBuffer.length - aLen) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ROM.callSend((short) 0x343E, (short) 0x1775, (short) 0,
                     (short) (ROM.getDataAddress(aBuffer) + aOffset), (short) aLen);
    }

    // Blocks on the buffers, not synchronized static methods: the brick takes
    // no monitor for static methods.
    public static boolean isPacketAvailable() {
        synchronized (FLAG) {
            FLAG[0] = 0;
            ROM.callCheckForData((short) 0x3426, (short) ROM.getDataAddress(FLAG));
            return FLAG[0] != 0;
        }
    }

    /** Reads the bytes that have arrived, at most aBuffer.length; returns their number. */
    public static int readPacket(byte[] aBuffer) {
        synchronized (COUNT) {
            int count = 0;
            int address = ROM.getDataAddress(aBuffer);
            while (count < aBuffer.length && isPacketAvailable()) {
                ROM.callReceive((short) 0x33B0, (short) (address + count), (short) 1, (short) 0,
                                (short) ROM.getDataAddress(COUNT));
                count++;
            }
            return count;
        }
    }

    public static void setDataBuffer(byte[] aData) {
        ROM.call((short) 0x327C, (short) 0x1771, (short) ROM.getDataAddress(aData));
    }

    public static void resetSerial() {
        ROM.call((short) 0x3636);
        ROM.call((short) 0x30D0);
    }

    public static void setRangeLong() {
        ROM.call((short) 0x3250, (short) 0x1770);
    }

    public static void setRangeShort() {
        ROM.call((short) 0x3266, (short) 0x1770);
    }

    public static native boolean isSending();

    public static native boolean isSendError();
}
