package josx.platform.rcx;

/**
 * Calls into the RCX ROM. A routine is named by its address and takes up to
 * three 16-bit arguments; the virtual machine carries the call out.
 */
public final class ROM {
    private ROM() {
    }

    public static void call(short routine) {
        call(routine, (short) 0, (short) 0, (short) 0);
    }

    public static void call(short routine, short a1) {
        call(routine, a1, (short) 0, (short) 0);
    }

    public static void call(short routine, short a1, short a2) {
        call(routine, a1, a2, (short) 0);
    }

    public static native void call(short routine, short a1, short a2, short a3);

    /** Motor control (routine 0x1A4E); the virtual machine also drives the output. */
    static native void callMotorRom(short routine, short code, short mode, short power);

    /** Check for received data (0x3426): writes 0xFF at flagAddress when bytes wait. */
    static native void callCheckForData(short routine, short flagAddress);

    /** Receive data (0x33B0) into the buffer at bufferAddress. */
    static native void callReceive(short routine, short bufferAddress, short count, short unused,
                                   short countAddress);

    /** Send data (0x343E) from the buffer at bufferAddress. */
    static native void callSend(short routine, short code, short unused, short bufferAddress,
                                short count);

    public static native byte readMemoryByte(short address);

    public static native void writeMemoryByte(short address, byte value);

    public static native void setMemoryBit(short address, byte bit, boolean value);

    /** Address of the first byte after the object header (the first element of an array). */
    public static native int getDataAddress(Object object);

    public static native void resetRcx();
}
