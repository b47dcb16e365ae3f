package java.lang;

public class Throwable {
    private String message;
    private Throwable cause;

    public Throwable() {
    }

    public Throwable(String message) {
        this.message = message;
    }

    public Throwable(String message, Throwable cause) {
        this.message = message;
        this.cause = cause;
    }

    public Throwable(Throwable cause) {
        this.cause = cause;
        if (cause != null) {
            this.message = cause.toString();
        }
    }

    public String getMessage() {
        return message;
    }

    public String getLocalizedMessage() {
        return getMessage();
    }

    public Throwable getCause() {
        return cause;
    }

    public Throwable initCause(Throwable cause) {
        this.cause = cause;
        return this;
    }

    /** Suppressed exceptions are not kept: the heap has no room for them. */
    public final void addSuppressed(Throwable exception) {
    }

    public void printStackTrace() {
        System.out.println(toString());
    }

    public String toString() {
        String text = getLocalizedMessage();
        return text != null ? "Throwable: " + text : "Throwable";
    }
}
