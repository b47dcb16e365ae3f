import java.util.Vector;

/** Classes, interfaces, virtual calls, static initialisation, arrays and exceptions. */
public class Objects {
    interface Shape {
        int area();

        String name();
    }

    static abstract class Base implements Shape {
        static int created;

        Base() {
            created++;
        }

        public String name() {
            return "shape";
        }

        public String describe() {
            return name() + " of area " + area();
        }
    }

    static class Rect extends Base {
        final int w, h;

        Rect(int w, int h) {
            this.w = w;
            this.h = h;
        }

        public int area() {
            return w * h;
        }

        public String name() {
            return "rect";
        }
    }

    static class Square extends Rect {
        Square(int s) {
            super(s, s);
        }

        public String name() {
            return "square";
        }

        public String describe() {
            return "[" + super.describe() + "]";
        }
    }

    static class Circle extends Base {
        public int area() {
            return 3;
        }
    }

    static class Fault extends Exception {
        final int code;

        Fault(int code) {
            super("fault " + code);
            this.code = code;
        }
    }

    static final int[] TABLE;
    static String log = "init";

    static {
        TABLE = new int[5];
        for (int i = 0; i < TABLE.length; i++) {
            TABLE[i] = i * i;
        }
        log = log + "+static";
    }

    static int check(int x) throws Fault {
        if (x > 2) {
            throw new Fault(x);
        }
        return x;
    }

    static String attempt(int x) {
        StringBuilder trace = new StringBuilder();
        try {
            trace.append("try ").append(check(x));
        } catch (Fault f) {
            trace.append("caught ").append(f.getMessage()).append(" code ").append(f.code);
        } finally {
            trace.append(" finally");
        }
        return trace.toString();
    }

    static void thrower() {
        throw new IllegalStateException("outer");
    }

    // The call's return address is where the inner try block starts: the
    // exception must pass the inner handler and reach the outer one.
    static String boundary() {
        try {
            thrower();
            try {
                return "inner not reached";
            } catch (IllegalStateException e) {
                return "wrongly caught by the next try block";
            }
        } catch (IllegalStateException e) {
            return "caught outside: " + e.getMessage();
        }
    }

    static String join(int[] values) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < values.length; i++) {
            text.append(values[i]);
        }
        return text.toString();
    }

    // Copies between arrays and within one, both ways, and a copy past the end.
    static void copies() {
        int[] digits = {0, 1, 2, 3, 4, 5};
        int[] other = new int[6];
        System.arraycopy(digits, 1, other, 2, 3);
        int[] later = {0, 1, 2, 3, 4, 5};
        System.arraycopy(later, 0, later, 2, 4);
        int[] earlier = {0, 1, 2, 3, 4, 5};
        System.arraycopy(earlier, 2, earlier, 0, 4);
        char[] letters = {'a', 'b', 'c', 'd'};
        System.arraycopy(letters, 0, letters, 1, 3);
        String[] names = {"x", "y", "z"};
        Object[] held = new Object[3];
        System.arraycopy(names, 0, held, 1, 2);
        System.out.println("copies " + join(other) + " " + join(later) + " " + join(earlier) + " "
                + new String(letters) + " " + held[0] + held[1] + held[2]);
        try {
            System.arraycopy(digits, 4, other, 0, 3);
            System.out.println("not reached");
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("copy past the end caught, target kept " + join(other));
        }
    }

    public static void main(String[] args) {
        assert TABLE.length == 0 : "assertions are off, as on a JVM without -ea";
        System.out.println(log + " " + TABLE[4]);
        Vector<Shape> shapes = new Vector<Shape>();
        shapes.addElement(new Rect(2, 3));
        shapes.addElement(new Square(4));
        shapes.addElement(new Circle());
        int total = 0;
        for (Shape s : shapes) {
            total += s.area();
            System.out.println(s.name() + " " + ((Base) s).describe());
        }
        System.out.println("total " + total + " created " + Base.created + " size " + shapes.size());
        Shape first = shapes.elementAt(0);
        System.out.println((first instanceof Rect) + " " + (first instanceof Square) + " " + (first instanceof Shape));
        int[][] grid = new int[3][4];
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 4; j++) {
                grid[i][j] = i * 10 + j;
            }
        }
        System.out.println("grid " + grid[2][3] + " " + grid[1].length + " " + grid.length);
        String[] words = new String[2];
        words[0] = "one";
        System.out.println("words " + words[0] + " " + words[1]);
        System.out.println(attempt(1));
        System.out.println(attempt(5));
        System.out.println(boundary());
        copies();
        try {
            int[] small = new int[2];
            small[2] = 1;
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("index caught");
        }
        try {
            Shape none = null;
            none.area();
        } catch (NullPointerException e) {
            System.out.println("null caught");
        }
        try {
            Object o = new Circle();
            Rect r = (Rect) o;
            System.out.println("not reached " + r.w);
        } catch (ClassCastException e) {
            System.out.println("cast caught");
        }
        try {
            throw new IllegalStateException("custom");
        } catch (RuntimeException e) {
            System.out.println("runtime caught " + e.getMessage());
        }
    }
}
