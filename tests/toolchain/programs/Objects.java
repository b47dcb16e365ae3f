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
